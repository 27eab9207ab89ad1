#include "AdvStyleIF.h"

#include <algorithm>
#include <cmath>

#include "AdvColorMath.h"
#include "Forms.h"
#include "apxpvs.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// Colours

TColor DarkenColor(TColor Color, int32_t Percent) { return MoveColorBrightness(Color, Percent, {}); }

void MakeMetroTones(bool Light, TColor Accent, TColorTones& Tones) {
    constexpr TColor white = 0xFFFFFF, black = 0, silver = 0xC0C0C0, grey = 0x808080;
    TColor hover = DarkenColor(Accent, 20);
    Tones.Background = {Light ? white : black, Accent, Light ? black : white};
    Tones.Foreground = {silver, silver, black};
    Tones.Selected = {Accent, Accent, white};
    Tones.Hover = {hover, hover, white};
    Tones.Disabled = {silver, grey, black};
}

void MakeSystemTones(TColorTones& Tones) {
    constexpr TColor white = 0xFFFFFF, black = 0, silver = 0xC0C0C0, grey = 0x808080;
    Tones.Background = {clWindow, clHighlight, clWindowText};
    Tones.Foreground = {silver, silver, black};
    Tones.Selected = {clHighlight, clHighlight, clHighlightText};
    Tones.Hover = {grey, grey, white};
    Tones.Disabled = {clWindow, silver, silver};
}

void MakeEmptyTones(TColorTones& Tones) {
    TColorTone none{clNone, clNone, clNone};
    Tones = {none, none, none, none, none};
}

bool TonesAreEmpty(const TColorTones& Tones) {
    return Tones.Background.BrushColor == clNone && Tones.Background.TextColor == clNone &&
           Tones.Background.BorderColor == clNone;
}

void DefaultSystemFontName(String& Name) { Name = HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma"; }

// ---------------------------------------------------------------------------
// The running system

bool HasGetLocaleInfoEx() {
    HMODULE kernel = GetModuleHandleW(L"kernel32");
    return kernel && GetProcAddress(kernel, "GetLocaleInfoEx");
}

uint32_t GetFileVersionMS(const String& FileName) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(FileName.c_str(), &handle);
    if (size == 0) return 0xFFFFFFFF;
    std::vector<uint8_t> data(size);
    if (!GetFileVersionInfoW(FileName.c_str(), 0, size, data.data())) return 0xFFFFFFFF;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info ||
        info->dwSignature != 0xFEEF04BD)
        return 0xFFFFFFFF;
    return info->dwFileVersionMS;
}

bool IsComCtl6OrLater() { return ((GetFileVersionMS(L"COMCTL32.DLL") >> 16) & 0xFF) > 5; }

bool SystemVersionAbove(DWORD Major) {
    OSVERSIONINFOW vi{};
    vi.dwOSVersionInfoSize = sizeof vi;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&vi)) return false;
#pragma GCC diagnostic pop
    return vi.dwMajorVersion > Major || (vi.dwMajorVersion == Major && vi.dwMinorVersion > 0);
}

bool IsWinXPOrLater() { return SystemVersionAbove(5); }

String VersionNumberText(uint32_t Nr) {
    return std::to_wstring(Nr >> 24) + L"." + std::to_wstring((Nr >> 16) & 0xFF) + L"." +
           std::to_wstring((Nr >> 8) & 0xFF) + L"." + std::to_wstring(Nr & 0xFF);
}

// ---------------------------------------------------------------------------
// Office version and theme

namespace {

const wchar_t* const Office14Common = L"Software\\Microsoft\\Office\\14.0\\Common";
const wchar_t* const Office12Common = L"Software\\Microsoft\\Office\\12.0\\Common";

}  // namespace

uint8_t DetectOfficeVersion() {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (reg.KeyExists(String(Office14Common) + L"\\General")) return 2;
    if (reg.KeyExists(String(Office12Common) + L"\\General")) return 1;
    return 0;
}

int32_t ReadOfficeThemeValue(TRegistry* Registry, const String& KeyPath) {
    if (!Registry->KeyExists(KeyPath) || !Registry->OpenKeyReadOnly(KeyPath)) return -1;
    int32_t result = -1;
    // A "Theme" of another type is as good as none (reading it would raise).
    if (Registry->ValueExists(L"Theme") && Registry->GetDataType(L"Theme") == rdInteger &&
        Registry->GetDataSize(L"Theme") == 4)
        result = Registry->ReadInteger(L"Theme");
    Registry->CloseKey();
    return result;
}

uint8_t XPColorSchemeOf(const String& ColorName) {
    if (ColorName.find(L"NormalColor") != String::npos) return 1;
    if (ColorName.find(L"HomeStead") != String::npos) return 2;
    if (ColorName.find(L"Metallic") != String::npos) return 3;
    return 0;
}

uint8_t DetectXPColorScheme() {
    if (!IsWinXPOrLater()) return 0;
    if (!apxpvs::ThemeLibraryBound()) return 0;
    uint8_t result = 0;
    if (apxpvs::IsThemeActive() && IsComCtl6OrLater()) {
        wchar_t file[256] = {}, color[256] = {}, size[256] = {};
        if (SUCCEEDED(apxpvs::GetCurrentThemeName(file, 255, color, 255, size, 255))) result = XPColorSchemeOf(color);
    }
    return result;
}

TOfficeTheme DetectOfficeTheme() {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    switch (ReadOfficeThemeValue(&reg, Office14Common)) {
        case -1: break;
        case 1: return ot2010Blue;
        case 2: return ot2010Silver;
        case 3: return ot2010Black;
        default: return ot2003Blue;
    }
    switch (ReadOfficeThemeValue(&reg, Office12Common)) {
        case -1: break;
        case 1: return ot2007Blue;
        case 2: return ot2007Silver;
        case 3: return ot2007Black;
        default: return ot2003Blue;
    }
    switch (DetectXPColorScheme()) {
        case 1: return ot2003Blue;
        case 2: return ot2003Olive;
        case 3: return ot2003Silver;
        default: return ot2003Classic;
    }
}

// ---------------------------------------------------------------------------
// THandleList

void THandleList::DeleteValue(HWND Value) {
    int32_t i = IndexOf(Value);
    if (i >= 0) Delete(i);
}

// ---------------------------------------------------------------------------
// TRegMonitorThread

TRegMonitorThread::TRegMonitorThread()
    : TThread(true),
      FReg(new TRegistry(KEY_READ)),
      // Made here, unnamed: Stop must be able to wake a thread that has not
      // reached its wait yet, and an event shared by name would let another
      // watcher (of this process or another) wake or reset this one.
      FEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      FWinList(new THandleList) {}

TRegMonitorThread::~TRegMonitorThread() {
    delete FReg;
    delete FWinList;
    if (FEvent) CloseHandle(FEvent);
}

uint32_t TRegMonitorThread::GetFilter() {
    if (FFilter == 0) FFilter = 15;
    return FFilter;
}

void TRegMonitorThread::Stop() {
    Terminate();
    if (FEvent) SetEvent(FEvent);
}

void TRegMonitorThread::AddWindow(HWND Value) {
    FWinListLock.Enter();
    if (!FWinList->HasValue(Value)) FWinList->Add(Value);
    FWinListLock.Leave();
}

void TRegMonitorThread::RemoveWindow(HWND Value) {
    FWinListLock.Enter();
    FWinList->DeleteValue(Value);
    FWinListLock.Leave();
}

void TRegMonitorThread::Arm() {
    // The subtree is always watched.
    RegNotifyChangeKeyValue(FReg->GetCurrentKey(), TRUE, GetFilter(), FEvent, TRUE);
}

void TRegMonitorThread::StartWatch() {
    FReg->SetRootKey(FRootKey);
    if (!FEvent || !FReg->OpenKeyReadOnly(FKey)) throw Exception(L"Unable to open registry key " + FKey);
    Arm();
}

void TRegMonitorThread::SendChange(HWND Wnd, const String& Key, HKEY Root) {
    FSending = true;
    TScopeExit sent([this] { FSending = false; });
    SendMessageW(Wnd, WM_REGMONITORCHANGE, reinterpret_cast<WPARAM>(Root), reinterpret_cast<LPARAM>(Key.c_str()));
}

void TRegMonitorThread::Execute() {
    StartWatch();
    while (!GetTerminated()) {
        DWORD wait = WaitForSingleObject(FEvent, INFINITE);
        if (wait == WAIT_FAILED) break;  // would spin otherwise
        if (wait != WAIT_OBJECT_0) continue;
        if (GetTerminated()) break;
        if (FWnd) SendChange(FWnd, FKey, FRootKey);
        // A copy taken under the lock: the main thread may register or
        // unregister while the receivers handle the change.
        std::vector<HWND> receivers;
        FWinListLock.Enter();
        for (int32_t i = 0, n = FWinList->Count(); i < n; ++i) receivers.push_back(FWinList->GetInteger(i));
        FWinListLock.Leave();
        for (HWND wnd : receivers) SendChange(wnd, FKey, FRootKey);
        ResetEvent(FEvent);
        Arm();
    }
}

// ---------------------------------------------------------------------------
// TThemeNotifierWindow

T_PUBLISHED(TThemeNotifierWindow) {
    P.Unit(L"AdvStyleIF");
    P.Prop(L"OnOfficeThemeChange", &C::GetOnOfficeThemeChange, &C::SetOnOfficeThemeChange);
}

TThemeNotifierWindow::TThemeNotifierWindow(TComponent* AOwner) : TWinControl(AOwner) { SetVisible(false); }

void TThemeNotifierWindow::WndProc(TMessage& Message) {
    if (Message.Msg == WM_REGMONITORCHANGE && Assigned(FOnOfficeThemeChange)) {
        TFreeGuard guard(this);  // the handler may free the notifier and its window
        FOnOfficeThemeChange(this);
        if (guard.Freed()) return;
    }
    TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// TThemeNotifier

namespace {

TThemeNotifier* themeNotifier = nullptr;

}  // namespace

T_PUBLISHED(TThemeNotifier) {
    P.Unit(L"AdvStyleIF");
    P.Prop(L"OnOfficeThemeChange", &C::GetOnOfficeThemeChange, &C::SetOnOfficeThemeChange);
}

TThemeNotifier::TThemeNotifier(TComponent* AOwner) : TComponent(AOwner) {
    if (ComponentState().Contains(csDesigning)) return;
    uint8_t version = DetectOfficeVersion();
    if (version != 1 && version != 2) return;

    FNotifier = Create<TThemeNotifierWindow>(this);
    // Without a windowed owner the hidden window still works, unparented.
    if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) FNotifier->SetParent(parent);
    FNotifier->SetOnOfficeThemeChange(TNotifyEvent(this, &TThemeNotifier::DoOfficeThemeChange));

    RegMonitorThread = new TRegMonitorThread();
    // The notifier keeps the thread and waits for its end, so that a thread
    // that ended early (the key could not be opened) is never touched freed.
    RegMonitorThread->SetWnd(FNotifier->GetHandle());
    RegMonitorThread->SetFilter(REG_NOTIFY_CHANGE_LAST_SET);
    RegMonitorThread->SetKey(version == 2 ? Office14Common : Office12Common);
    RegMonitorThread->SetRootKey(HKEY_CURRENT_USER);
    RegMonitorThread->SetWatchSub(true);
    RegMonitorThread->Start();
}

TThemeNotifier::~TThemeNotifier() {
    // A change may still arrive while the thread ends; nobody hears it now.
    FOnOfficeThemeChange = nullptr;
    if (RegMonitorThread) {
        RegMonitorThread->Stop();
        // Freed from the handling of a change the thread sent (a handler
        // freeing the notifier or its form): the thread waits for that
        // handling to return while this waits for the thread. Answering the
        // message now lets the thread go on to its end.
        if (RegMonitorThread->Sending() && InSendMessage()) ReplyMessage(0);
        delete RegMonitorThread;  // waits, handling what the thread sends meanwhile
        RegMonitorThread = nullptr;
    }
    if (themeNotifier == this) themeNotifier = nullptr;
}

void TThemeNotifier::RegisterWindow(HWND Value) {
    if (!IsWindowRegistered(Value)) FWindows.push_back(Value);
    if (RegMonitorThread) RegMonitorThread->AddWindow(Value);
}

void TThemeNotifier::UnRegisterWindow(HWND Hwnd) {
    std::erase(FWindows, Hwnd);
    if (RegMonitorThread) RegMonitorThread->RemoveWindow(Hwnd);
}

bool TThemeNotifier::IsWindowRegistered(HWND Wnd) const {
    return std::find(FWindows.begin(), FWindows.end(), Wnd) != FWindows.end();
}

void TThemeNotifier::DoOfficeThemeChange(TObject*) {
    if (Assigned(FOnOfficeThemeChange)) FOnOfficeThemeChange(this);
}

bool FireThemeChange(TWinControl* Window, const TMessage& Message, const TNotifyEvent& Handler,
                     bool HearsOfficeTheme) {
    if (Message.Msg != WM_THEMECHANGED && !(HearsOfficeTheme && Message.Msg == WM_REGMONITORCHANGE)) return true;
    if (!Handler) return true;
    TFreeGuard guard(Window);
    TNotifyEvent handler = Handler;  // the handler may free the window that holds it
    handler(Window);
    return !guard.Freed();
}

// ---------------------------------------------------------------------------
// TThemeFollower

void TThemeFollowerWindow::CreateWnd() {
    // The new window's size reaches resize handlers, which may free it.
    TFreeGuard createGuard(this);
    TWinControl::CreateWnd();
    if (createGuard.Freed()) return;
    if (FFollower) FFollower->WindowMade();
}

TThemeFollower::~TThemeFollower() {
    if (auto* window = dynamic_cast<TThemeFollowerWindow*>(FWindow)) window->FFollower = nullptr;
    Register(false);
    if (FHandler) *FHandler = TNotifyEvent();
    SetWatched(FStyler, FNotifier, nullptr);
}

void TThemeFollower::Place(TWinControl* Window, TComponent* AOwner) {
    FWindow = Window;
    Window->SetVisible(false);
    for (TComponent* c = AOwner; c; c = c->Owner())
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            Window->SetParent(w);
            break;
        }
}

void TThemeFollower::Register(bool On) {
    if (On) {
        if (!FWindow || FRegisteredWnd) return;
        if (!FNotifier) SetWatched(FStyler, FNotifier, ThemeNotifierInstance(FWindow));
        if (!FWindow->HandleAllocated() && dynamic_cast<TThemeFollowerWindow*>(FWindow)) {
            const TWinControl* top = FWindow;
            while (top->GetParent()) top = top->GetParent();
            if (top != FWindow && !top->HandleAllocated() && !top->GetParentWindow()) {
                // Made now, the window would need a hidden parking window of
                // its own until the form's is made.
                FRegisterWhenMade = true;
                FWindow->ControlState.Include(csWindowWithParent);
                return;
            }
        }
        HWND wnd = FWindow->GetHandle();
        FNotifier->RegisterWindow(wnd);
        FRegisteredWnd = wnd;
        return;
    }
    FRegisterWhenMade = false;
    if (FWindow) FWindow->ControlState.Exclude(csWindowWithParent);
    if (FNotifier && FRegisteredWnd) FNotifier->UnRegisterWindow(FRegisteredWnd);
    FRegisteredWnd = nullptr;
}

void TThemeFollower::WindowMade() {
    if (!FRegisterWhenMade || !FWindow) return;
    FRegisterWhenMade = false;
    FWindow->ControlState.Exclude(csWindowWithParent);
    Register(true);
}

void TThemeFollower::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation != opRemove) return;
    if (ClearWatched(FNotifier, AComponent)) FRegisteredWnd = nullptr;
    if (ClearWatched(FWindow, AComponent)) {
        FHandler = nullptr;
        FRegisterWhenMade = false;
    }
}

TThemeNotifier* ThemeNotifierInstance(TComponent* AOwner) {
    if (!themeNotifier) {
        TComponent* owner = AOwner;
        TForm* mainForm = Application ? Application->GetMainForm() : nullptr;
        if (mainForm && mainForm->HandleAllocated()) owner = mainForm;
        themeNotifier = Create<TThemeNotifier>(owner);
    }
    return themeNotifier;
}
