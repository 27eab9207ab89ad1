// TScreen and TMonitor: the forms, the focus, cursors, monitors and fonts of the screen.
#include "FormsInternal.h"

using namespace formsinternal;

// ---------------------------------------------------------------------------
// TMonitor and TScreen

TRect TMonitor::GetBoundsRect() const {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(FHandle, &mi);
    return mi.rcMonitor;
}

TRect TMonitor::GetWorkareaRect() const {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(FHandle, &mi);
    return mi.rcWork;
}

bool TMonitor::GetPrimary() const {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(FHandle, &mi);
    return (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
    FMenuFont = new TFont();
    FHintFont = new TFont();
    FIconFont = new TFont();
    LoadSystemFonts();
}

TScreen::~TScreen() {
    for (TMonitor* m : FMonitors) delete m;
    delete FMenuFont;
    delete FHintFont;
    delete FIconFont;
    delete FFonts;
}

void TScreen::LoadSystemFonts() {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        AssignLogFont(FMenuFont, ncm.lfMenuFont);
        AssignLogFont(FHintFont, ncm.lfStatusFont);
    }
    FHintFont->SetColor(clInfoText);
    LOGFONTW lf{};
    if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0)) AssignLogFont(FIconFont, lf);
}

void TScreen::AddForm(TCustomForm* Form) { FCustomForms.push_back(Form); }

int TScreen::GetFormCount() const {
    int n = 0;
    for (TCustomForm* f : FCustomForms)
        if (dynamic_cast<TForm*>(f)) ++n;
    return n;
}

TForm* TScreen::GetForm(int Index) const {
    int n = 0;
    for (TCustomForm* f : FCustomForms)
        if (auto* form = dynamic_cast<TForm*>(f))
            if (n++ == Index) return form;
    throw EListError(L"List index out of bounds (" + IntToStr(Index) + L")");
}

void TScreen::RemoveForm(TCustomForm* Form) {
    EraseValue(FCustomForms, Form);
    EraseValue(FSaveFocusedList, Form);
    if (FFocusedForm == Form) FFocusedForm = nullptr;
    if (FActiveCustomForm == Form) {
        FActiveCustomForm = nullptr;
        FActiveForm = nullptr;
        FActiveControl = nullptr;
    }
    if (FActiveControl && Form->ContainsControl(FActiveControl)) FActiveControl = nullptr;
}

void TScreen::SetActiveFocus(TCustomForm* Form, TWinControl* Control) {
    bool formChanged = FActiveCustomForm != Form;
    FActiveControl = Control;
    FActiveCustomForm = Form;
    EraseValue(FCustomForms, Form);
    FCustomForms.insert(FCustomForms.begin(), Form);
    FActiveForm = dynamic_cast<TForm*>(Form);
    if (OnActiveControlChange) OnActiveControlChange(this);
    if (formChanged && OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    if (Value == crDefault) {
        // The window under the mouse sets its own cursor again.
        POINT p;
        GetCursorPos(&p);
        HWND h = WindowFromPoint(p);
        if (h && GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId()) {
            LRESULT code = SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
            SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(code, WM_MOUSEMOVE));
            return;
        }
    }
    ::SetCursor(GetCursors(Value));
}

HCURSOR TScreen::GetCursors(int Index) {
    for (auto& c : FCursors)
        if (c.first == Index) return c.second;
    const wchar_t* id = IDC_ARROW;
    switch (Index) {
    case crNone: return nullptr;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS:
    case crVSplit: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE:
    case crHSplit: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass:
    case crSQLWait: id = IDC_WAIT; break;
    case crNoDrop:
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: break;
    }
    return LoadCursorW(nullptr, id);
}

void TScreen::SetCursors(int Index, HCURSOR Handle) {
    for (auto& c : FCursors)
        if (c.first == Index) {
            c.second = Handle;
            return;
        }
    FCursors.emplace_back(Index, Handle);
}

// The monitor objects stay: one per monitor handle ever seen, listed in the
// system's current order.
void TScreen::UpdateMonitors() {
    std::vector<HMONITOR> handles;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&handles));
    std::vector<TMonitor*> list;
    for (size_t i = 0; i < handles.size(); ++i) {
        TMonitor* m = nullptr;
        for (TMonitor* old : FMonitors)
            if (old->FHandle == handles[i]) m = old;
        if (!m) {
            m = new TMonitor();
            m->FHandle = handles[i];
        }
        m->FMonitorNum = static_cast<int>(i);
        list.push_back(m);
    }
    for (TMonitor* old : FMonitors)
        if (std::find(list.begin(), list.end(), old) == list.end()) list.push_back(old);  // kept alive
    FMonitors = list;
    FMonitorCount = static_cast<int>(handles.size());
}

int TScreen::GetMonitorCount() {
    UpdateMonitors();
    return FMonitorCount;
}

TMonitor* TScreen::GetMonitor(int Index) {
    UpdateMonitors();
    if (Index < 0 || Index >= FMonitorCount) throw EListError(L"List index out of bounds (" + IntToStr(Index) + L")");
    return FMonitors[static_cast<size_t>(Index)];
}

TMonitor* TScreen::MonitorFromPoint(const TPoint& Point, TMonitorDefaultTo MonitorDefault) {
    HMONITOR h = ::MonitorFromPoint(Point, MonitorFlag(MonitorDefault));
    if (!h) return nullptr;
    UpdateMonitors();
    for (int i = 0; i < FMonitorCount; ++i)
        if (FMonitors[static_cast<size_t>(i)]->FHandle == h) return FMonitors[static_cast<size_t>(i)];
    return FMonitorCount ? FMonitors[0] : nullptr;
}

TMonitor* TScreen::MonitorFromWindow(HWND Handle, TMonitorDefaultTo MonitorDefault) {
    HMONITOR h = ::MonitorFromWindow(Handle, MonitorFlag(MonitorDefault));
    if (!h) return nullptr;
    UpdateMonitors();
    for (int i = 0; i < FMonitorCount; ++i)
        if (FMonitors[static_cast<size_t>(i)]->FHandle == h) return FMonitors[static_cast<size_t>(i)];
    return FMonitorCount ? FMonitors[0] : nullptr;
}

TMonitor* TScreen::MonitorFromRect(const TRect& Rect, TMonitorDefaultTo MonitorDefault) {
    RECT r = Rect;
    HMONITOR h = ::MonitorFromRect(&r, MonitorFlag(MonitorDefault));
    if (!h) return nullptr;
    UpdateMonitors();
    for (int i = 0; i < FMonitorCount; ++i)
        if (FMonitors[static_cast<size_t>(i)]->FHandle == h) return FMonitors[static_cast<size_t>(i)];
    return FMonitorCount ? FMonitors[0] : nullptr;
}

TMonitor* TScreen::GetPrimaryMonitor() {
    UpdateMonitors();
    for (int i = 0; i < FMonitorCount; ++i)
        if (FMonitors[static_cast<size_t>(i)]->GetPrimary()) return FMonitors[static_cast<size_t>(i)];
    return FMonitorCount ? FMonitors[0] : nullptr;
}

TRect TScreen::GetDesktopRect() const {
    return Bounds(GetDesktopLeft(), GetDesktopTop(), GetDesktopWidth(), GetDesktopHeight());
}

TRect TScreen::GetWorkAreaRect() const {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

TStrings* TScreen::GetFonts() {
    if (!FFonts) {
        FFonts = new TStringList();
        HDC dc = GetDC(nullptr);
        LOGFONTW lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(dc, &lf, CollectFont, reinterpret_cast<LPARAM>(FFonts), 0);
        ReleaseDC(nullptr, dc);
        FFonts->Sort();
    }
    return FFonts;
}
