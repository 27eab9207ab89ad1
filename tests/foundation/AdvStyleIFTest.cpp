#include <gtest/gtest.h>

#include <atomic>

#include "AdvStyleIF.h"
#include "FaultingHeap.h"
#include "Forms.h"
#include "TestSupport.h"
#include "Timers.h"

namespace {

TEST(StyleColours, DarkenColorScalesEachChannelAndRoundsHalvesToEven) {
    struct Case {
        TColor color;
        int percent;
        TColor expected;
    } cases[] = {
        {clWhite, 20, 0xCCCCCC},
        {0x3264C8, 50, 0x193264},      // channels stay apart
        {0x070505, 50, 0x040202},      // 2.5 -> 2, 3.5 -> 4
        {0x808080, -100, 0xFFFFFF},    // brightening stops at white
        {0x123456, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color << " " << std::dec << c.percent);
        EXPECT_EQ(DarkenColor(c.color, c.percent), c.expected);
    }
    // A system colour is resolved before darkening.
    TColor window = ColorToRGB(clWindow);
    EXPECT_EQ(DarkenColor(clWindow, 0), window);
    EXPECT_EQ(DarkenColor(clBtnFace, 50), DarkenColor(ColorToRGB(clBtnFace), 50));
}

TEST(StyleColours, ToneSetsAndTheirEmptiness) {
    TColorTones tones;
    MakeMetroTones(true, 0x0000FF, tones);
    EXPECT_EQ(tones.Background.BrushColor, 0xFFFFFF);
    EXPECT_EQ(tones.Background.BorderColor, 0x0000FF);
    EXPECT_EQ(tones.Hover.BrushColor, 0x0000CC);
    EXPECT_EQ(tones.Hover.BorderColor, 0x0000CC);
    MakeMetroTones(false, 0x0000FF, tones);
    EXPECT_EQ(tones.Background.BrushColor, 0);
    EXPECT_EQ(tones.Background.TextColor, 0xFFFFFF);
    EXPECT_FALSE(TonesAreEmpty(tones));

    MakeSystemTones(tones);
    EXPECT_EQ(tones.Selected.TextColor, clHighlightText);
    EXPECT_FALSE(TonesAreEmpty(tones));

    // Only the background decides; one colour of it set makes the set count.
    MakeEmptyTones(tones);
    EXPECT_TRUE(TonesAreEmpty(tones));
    tones.Selected = {clRed, clRed, clRed};
    EXPECT_TRUE(TonesAreEmpty(tones));
    tones.Background.TextColor = clBlack;
    EXPECT_FALSE(TonesAreEmpty(tones));
}

TEST(StyleSystem, ColorSchemeNamesAndFontName) {
    struct Case {
        const wchar_t* name;
        uint8_t scheme;
    } cases[] = {
        {L"NormalColor", 1}, {L"HomeStead", 2}, {L"Metallic", 3}, {L"xNormalColorMetallic", 1},
        {L"normalcolor", 0}, {L"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(XPColorSchemeOf(c.name), c.scheme) << c.name;

    String font;
    DefaultSystemFontName(font);
    EXPECT_EQ(font, HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma");
    EXPECT_TRUE(IsWinXPOrLater());
}

// The office keys are fixed paths of HKEY_CURRENT_USER: the fixture writes
// them in the build's own prefix, marks them as its own, and deletes them
// afterwards (also those an interrupted run left behind). Keys it did not
// make are left alone and the test is skipped.
const wchar_t* const OfficeRoot = L"Software\\Microsoft\\Office";
const wchar_t* const Office14 = L"Software\\Microsoft\\Office\\14.0";
const wchar_t* const Office12 = L"Software\\Microsoft\\Office\\12.0";
const wchar_t* const Marker = L"WrittenByFoundationTests";

bool KeyExists(const wchar_t* path) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool IsOurs(const wchar_t* path) {
    return RegGetValueW(HKEY_CURRENT_USER, path, Marker, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

class OfficeKeys : public testing::Test {
protected:
    void SetUp() override {
        for (const wchar_t* path : {Office14, Office12}) {
            if (!KeyExists(path)) continue;
            if (!IsOurs(path)) GTEST_SKIP() << "this machine lacks free office keys: " << path
                                             << " holds keys these tests did not write, and they stay";
            RegDeleteTreeW(HKEY_CURRENT_USER, path);
        }
        FOfficeRootExisted = KeyExists(OfficeRoot);
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, Office14);
        RegDeleteTreeW(HKEY_CURRENT_USER, Office12);
        if (!FOfficeRootExisted) RegDeleteTreeW(HKEY_CURRENT_USER, OfficeRoot);
    }

    // Makes <version>\Common (and its General sub key when general).
    void MakeOffice(const wchar_t* versionKey, bool general) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, versionKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        DWORD one = 1;
        RegSetValueExW(key, Marker, 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), sizeof one);
        HKEY sub;
        ASSERT_EQ(RegCreateKeyExW(key, general ? L"Common\\General" : L"Common", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &sub, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(sub);
        RegCloseKey(key);
    }
    static void SetTheme(const wchar_t* versionKey, DWORD type, const void* data, DWORD size) {
        String common = String(versionKey) + L"\\Common";
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, common.c_str(), L"Theme", type, data, size), ERROR_SUCCESS);
    }
    static void SetTheme(const wchar_t* versionKey, DWORD value) {
        SetTheme(versionKey, REG_DWORD, &value, sizeof value);
    }

    static TOfficeTheme SchemeTheme() {
        static const TOfficeTheme bySchemes[] = {ot2003Classic, ot2003Blue, ot2003Olive, ot2003Silver};
        return bySchemes[DetectXPColorScheme()];
    }

    bool FOfficeRootExisted = false;
};

TEST_F(OfficeKeys, VersionAndThemeFollowTheKeys) {
    enum { None = -2, Absent = -1 };
    struct Case {
        bool general14;
        int theme14;  // None: no Common key; Absent: key without "Theme"
        bool general12;
        int theme12;
        uint8_t version;
        TOfficeTheme theme;  // otUnknown: the system's colour scheme decides
    } cases[] = {
        {false, None, false, None, 0, otUnknown},
        {true, 2, false, None, 2, ot2010Silver},
        {true, 1, true, 3, 2, ot2010Blue},
        {true, 3, false, None, 2, ot2010Black},
        {true, 0, true, 3, 2, ot2003Blue},  // 14.0 decides: 12.0 is not asked
        {true, Absent, true, 2, 2, ot2007Silver},
        {false, None, true, 3, 1, ot2007Black},
        {false, None, true, 7, 1, ot2003Blue},
        {false, Absent, true, Absent, 1, otUnknown},
        {false, None, true, 1, 1, ot2007Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.general14 << " " << c.theme14 << " " << c.general12 << " " << c.theme12);
        RegDeleteTreeW(HKEY_CURRENT_USER, Office14);
        RegDeleteTreeW(HKEY_CURRENT_USER, Office12);
        if (c.general14 || c.theme14 != None) MakeOffice(Office14, c.general14);
        if (c.theme14 >= 0) SetTheme(Office14, c.theme14);
        if (c.general12 || c.theme12 != None) MakeOffice(Office12, c.general12);
        if (c.theme12 >= 0) SetTheme(Office12, c.theme12);
        EXPECT_EQ(DetectOfficeVersion(), c.version);
        EXPECT_EQ(DetectOfficeTheme(), c.theme == otUnknown ? SchemeTheme() : c.theme);
    }
}

TEST_F(OfficeKeys, ThemeValueOfAnotherTypeCountsAsAbsent) {
    MakeOffice(Office14, true);
    const wchar_t text[] = L"2";
    SetTheme(Office14, REG_SZ, text, sizeof text);
    TRegistry reg(KEY_READ);
    EXPECT_EQ(ReadOfficeThemeValue(&reg, L"Software\\Microsoft\\Office\\14.0\\Common"), -1);
    EXPECT_EQ(ReadOfficeThemeValue(&reg, L"Software\\Microsoft\\Office\\13.0\\Common"), -1);
    EXPECT_EQ(DetectOfficeTheme(), SchemeTheme());
    SetTheme(Office14, 3);
    EXPECT_EQ(ReadOfficeThemeValue(&reg, L"Software\\Microsoft\\Office\\14.0\\Common"), 3);
    EXPECT_EQ(reg.GetCurrentKey(), nullptr);  // closed again
}

// A window that records the theme change messages it gets.
struct Receiver {
    Receiver() { Wnd = AllocateHWnd(TWndMethod(this, &Receiver::WndProc)); }
    ~Receiver() { DeallocateHWnd(Wnd); }
    void WndProc(TMessage& m) {
        if (m.Msg == WM_REGMONITORCHANGE) {
            ++Count;
            Root = m.WParam;
            Key = reinterpret_cast<const wchar_t*>(m.LParam);
            return;
        }
        m.Result = DefWindowProcW(Wnd, m.Msg, m.WParam, m.LParam);
    }
    HWND Wnd = nullptr;
    int Count = 0;
    WPARAM Root = 0;
    String Key;
};

struct EventCounter {
    void Changed(TObject* Sender) {
        ++Count;
        LastSender = Sender;
    }
    int Count = 0;
    TObject* LastSender = nullptr;
};

TEST_F(OfficeKeys, WithoutOfficeTheNotifierWatchesNothing) {
    TWinControl* host = TWinControl::CreateParented(nullptr);
    TThemeNotifier* notifier = new TThemeNotifier(host);
    EXPECT_EQ(notifier->RegMonitorThread, nullptr);
    EXPECT_EQ(notifier->GetNotifierWindow(), nullptr);
    Receiver receiver;
    notifier->RegisterWindow(receiver.Wnd);  // does nothing, does not fail
    notifier->UnRegisterWindow(receiver.Wnd);
    delete host;  // frees the notifier with it
}

TEST_F(OfficeKeys, NotifierTellsItsHandlerAndTheRegisteredWindows) {
    MakeOffice(Office14, true);
    TWinControl* host = TWinControl::CreateParented(nullptr);
    TThemeNotifier* notifier = new TThemeNotifier(host);
    ASSERT_NE(notifier->RegMonitorThread, nullptr);
    ASSERT_NE(notifier->GetNotifierWindow(), nullptr);
    EXPECT_EQ(notifier->GetNotifierWindow()->GetParent(), host);
    EXPECT_FALSE(IsWindowVisible(notifier->GetNotifierWindow()->GetHandle()));
    EXPECT_EQ(notifier->RegMonitorThread->GetKey(), L"Software\\Microsoft\\Office\\14.0\\Common");
    EXPECT_EQ(notifier->RegMonitorThread->GetFilter(), 4u);

    EventCounter events;
    notifier->SetOnOfficeThemeChange(TNotifyEvent(&events, &EventCounter::Changed));
    Receiver receiver, dropped;
    notifier->RegisterWindow(receiver.Wnd);
    notifier->RegisterWindow(receiver.Wnd);
    notifier->RegisterWindow(dropped.Wnd);
    EXPECT_EQ(notifier->RegMonitorThread->GetWinList()->Count(), 2);
    notifier->UnRegisterWindow(dropped.Wnd);
    notifier->UnRegisterWindow(reinterpret_cast<HWND>(0x1234));  // unknown: nothing
    EXPECT_EQ(notifier->RegMonitorThread->GetWinList()->Count(), 1);

    // The watch is armed by the thread some time after the start: change the
    // theme until the change is seen. A value of a sub key counts too.
    DWORD theme = 1;
    bool seen = testsupport::PumpUntil([&] {
        SetTheme(Office14, ++theme % 3 + 1);
        return receiver.Count > 0 && events.Count > 0;
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(events.LastSender, notifier);
    EXPECT_EQ(receiver.Root, reinterpret_cast<WPARAM>(HKEY_CURRENT_USER));
    EXPECT_EQ(receiver.Key, L"Software\\Microsoft\\Office\\14.0\\Common");
    EXPECT_EQ(dropped.Count, 0);
    int before = receiver.Count;
    String general = String(Office14) + L"\\Common\\General";
    DWORD v = 5;
    RegSetKeyValueW(HKEY_CURRENT_USER, general.c_str(), L"Other", REG_DWORD, &v, sizeof v);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return receiver.Count > before; }));

    // Freeing stops the thread and waits for it, while changes still come.
    SetTheme(Office14, 2);
    delete host;
}

// Each watch has an event of its own: two notifiers (in this process or in
// two) both hear every change, neither resets the other's.
TEST_F(OfficeKeys, TwoNotifiersBothHearTheChange) {
    MakeOffice(Office14, true);
    TWinControl* host = TWinControl::CreateParented(nullptr);
    TThemeNotifier* first = new TThemeNotifier(host);
    TThemeNotifier* second = new TThemeNotifier(host);
    EventCounter a, b;
    first->SetOnOfficeThemeChange(TNotifyEvent(&a, &EventCounter::Changed));
    second->SetOnOfficeThemeChange(TNotifyEvent(&b, &EventCounter::Changed));
    DWORD theme = 1;
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        SetTheme(Office14, ++theme % 3 + 1);
        return a.Count > 0 && b.Count > 0;
    }));
    EXPECT_EQ(a.LastSender, first);
    EXPECT_EQ(b.LastSender, second);
    delete host;
}

TEST_F(OfficeKeys, WatchThreadEndsWithTheErrorWhenTheKeyIsMissing) {
    TRegMonitorThread* thread = new TRegMonitorThread();
    thread->SetKey(L"Software\\Microsoft\\Office\\14.0\\Common");
    thread->Start();
    thread->WaitFor();
    ASSERT_TRUE(thread->GetFatalException());
    EXPECT_EQ(testsupport::MessageOf<Exception>([&] { std::rethrow_exception(thread->GetFatalException()); }),
              L"Unable to open registry key Software\\Microsoft\\Office\\14.0\\Common");
    thread->Stop();  // harmless after the end
    delete thread;

    // Stopped before it ever waited: it still ends.
    MakeOffice(Office12, true);
    thread = new TRegMonitorThread();
    thread->SetKey(L"Software\\Microsoft\\Office\\12.0\\Common");
    thread->Stop();
    thread->Start();
    thread->WaitFor();
    EXPECT_FALSE(thread->GetFatalException());
    delete thread;
}

// Ends a watch thread that is still alive when ms pass, so that a test
// whose main thread waits for it fails on Fired() instead of hanging.
class TThreadWatchdog {
public:
    TThreadWatchdog(HANDLE Thread, DWORD Ms) : FMs(Ms), FCancel(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        DuplicateHandle(GetCurrentProcess(), Thread, GetCurrentProcess(), &FTarget, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        FThread = CreateThread(nullptr, 0, &Watch, this, 0, nullptr);
    }
    ~TThreadWatchdog() {
        SetEvent(FCancel);
        WaitForSingleObject(FThread, INFINITE);
        CloseHandle(FThread);
        CloseHandle(FCancel);
        CloseHandle(FTarget);
    }
    bool Fired() const { return FFired.load(); }

private:
    static DWORD WINAPI Watch(LPVOID Self) {
        auto* d = static_cast<TThreadWatchdog*>(Self);
        if (WaitForSingleObject(d->FCancel, d->FMs) == WAIT_TIMEOUT &&
            WaitForSingleObject(d->FTarget, 0) == WAIT_TIMEOUT) {
            d->FFired = true;
            TerminateThread(d->FTarget, 1);
        }
        return 0;
    }
    DWORD FMs;
    std::atomic<bool> FFired{false};
    HANDLE FCancel, FTarget = nullptr, FThread = nullptr;
};

// A receiver of the change, the notifier's own handler or a registered
// window, frees the form that owns the notifier while the watch thread still
// waits for that handling.
TEST_F(OfficeKeys, NotifierFreedFromItsOwnChangeDoesNotHang) {
    MakeOffice(Office14, true);
    struct Freer {
        void Changed(TObject*) { Free(); }
        void WndProc(TMessage& m) {
            if (m.Msg == WM_REGMONITORCHANGE) return Free();
            m.Result = DefWindowProcW(Wnd, m.Msg, m.WParam, m.LParam);
        }
        void Free() {
            delete Host;
            Host = nullptr;
        }
        TWinControl* Host = nullptr;
        HWND Wnd = nullptr;
    };
    for (bool fromHandler : {true, false}) {
        SCOPED_TRACE(fromHandler ? "from OnOfficeThemeChange" : "from a registered window");
        Freer freer;
        freer.Host = TWinControl::CreateParented(nullptr);
        TThemeNotifier* notifier = new TThemeNotifier(freer.Host);
        ASSERT_NE(notifier->RegMonitorThread, nullptr);
        freer.Wnd = AllocateHWnd(TWndMethod(&freer, &Freer::WndProc));
        TScopeExit release([&] { DeallocateHWnd(freer.Wnd); });
        if (fromHandler)
            notifier->SetOnOfficeThemeChange(TNotifyEvent(&freer, &Freer::Changed));
        else
            notifier->RegisterWindow(freer.Wnd);
        TThreadWatchdog watchdog(notifier->RegMonitorThread->GetHandle(), 30000);
        DWORD theme = 1;
        EXPECT_TRUE(testsupport::PumpUntil([&] {
            if (freer.Host) SetTheme(Office14, ++theme % 3 + 1);
            return freer.Host == nullptr;
        }, 60000));
        EXPECT_FALSE(watchdog.Fired()) << "freeing the notifier waited for a thread that waited for it";
        delete freer.Host;
    }
}

TEST_F(OfficeKeys, OneNotifierPerProcessUntilItIsFreed) {
    MakeOffice(Office12, true);
    TWinControl* host = TWinControl::CreateParented(nullptr);
    TThemeNotifier* first = ThemeNotifierInstance(host);
    EXPECT_EQ(ThemeNotifierInstance(host), first);
    ASSERT_NE(first->RegMonitorThread, nullptr);
    EXPECT_EQ(first->RegMonitorThread->GetKey(), L"Software\\Microsoft\\Office\\12.0\\Common");
    TThemeNotifier* other = new TThemeNotifier(nullptr);  // not the process one: freeing it forgets nothing
    delete other;
    EXPECT_EQ(ThemeNotifierInstance(host), first);
    delete first;
    TThemeNotifier* second = ThemeNotifierInstance(host);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(second->Owner(), host);
    delete host;
    TThemeNotifier* third = ThemeNotifierInstance(nullptr);  // freed with its owner: made anew
    EXPECT_EQ(third->Owner(), nullptr);
    delete third;
}

// A styler in miniature: what every styler that follows the theme holds.
class TFollowingWindow : public TWinControl {
public:
    using TWinControl::TWinControl;
    TNotifyEvent OnThemeChange;

protected:
    void WndProc(TMessage& Message) override {
        if (!FireThemeChange(this, Message, OnThemeChange, true)) return;
        TWinControl::WndProc(Message);
    }
};

class TFollowingStyler : public TComponent {
public:
    explicit TFollowingStyler(TComponent* AOwner) : TComponent(AOwner) {
        FTheme.MakeWindow<TFollowingWindow>(AOwner, TNotifyEvent(this, &TFollowingStyler::Changed));
    }
    void Changed(TObject*) { ++Changes; }
    int Changes = 0;
    TThemeFollower FTheme{this};

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        FTheme.Notification(AComponent, Operation);
    }
};

TEST(ThemeFollower, HearsThroughItsWindowRegistersOnceAndLeavesTheNotifierWhenItGoes) {
    TWinControl* host = TWinControl::CreateParented(nullptr);
    auto* between = new TComponent(host);  // not windowed: the window looks further up
    TThemeNotifier* notifier = ThemeNotifierInstance(host);
    auto* styler = new TFollowingStyler(between);
    TWinControl* window = styler->FTheme.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), host);
    EXPECT_FALSE(window->GetVisible());
    for (UINT msg : {UINT(WM_THEMECHANGED), WM_REGMONITORCHANGE, UINT(WM_USER)})
        SendMessage(window->GetHandle(), msg, 0, 0);
    EXPECT_EQ(styler->Changes, 2);

    styler->FTheme.Register(true);
    styler->FTheme.Register(true);
    EXPECT_EQ(styler->FTheme.Notifier(), notifier);
    HWND wnd = window->GetHandle();
    EXPECT_TRUE(notifier->IsWindowRegistered(wnd));
    styler->FTheme.Register(false);
    EXPECT_FALSE(notifier->IsWindowRegistered(wnd));
    styler->FTheme.Register(true);

    // A window freed on its own is forgotten, not silenced after it went.
    auto* second = new TFollowingStyler(between);
    delete second->FTheme.Window();
    EXPECT_EQ(second->FTheme.Window(), nullptr);
    delete second;

    delete styler;
    EXPECT_FALSE(notifier->IsWindowRegistered(wnd));
    delete host;
}

// A follower's notifier and its styler freed in either order: on the
// faulting heap a side that kept a pointer to the other stops the test at
// its first use (the styler unregisters on the way out; the notifier
// messages the windows registered with it).
TEST(ThemeFollower, ItsNotifierAndItsStylerForgetEachOtherWhicheverGoesFirst) {
    struct Row {
        const char* Name;
        bool NotifierFirst;
    };
    for (const Row& row : {Row{"the notifier freed first", true}, Row{"the styler freed first", false}}) {
        SCOPED_TRACE(row.Name);
        testsupport::TFaultingHeapScope faulting(row.Name);
        TWinControl* host = TWinControl::CreateParented(nullptr);
        TThemeNotifier* notifier = ThemeNotifierInstance(host);
        auto* between = new TComponent(host);  // the styler and the notifier have different owners
        auto* styler = new TFollowingStyler(between);
        styler->FTheme.Register(true);
        ASSERT_EQ(styler->FTheme.Notifier(), notifier);
        HWND wnd = styler->FTheme.Window()->GetHandle();
        if (row.NotifierFirst) {
            delete notifier;
            EXPECT_EQ(styler->FTheme.Notifier(), nullptr);
            styler->FTheme.Register(false);
            delete styler;
        } else {
            delete styler;
            EXPECT_FALSE(notifier->IsWindowRegistered(wnd));
            delete notifier;
        }
        delete host;
    }
}

}  // namespace
