// What the files of the Forms unit share (one file per class); not for
// other units.
#pragma once

#include "Forms.h"

#include "StdActns.h"
#include "Streaming.h"
#include "SysUtils.h"
#include "Timers.h"
#include "WindowObjects.h"

#include <windowsx.h>
#include <algorithm>
#include <exception>

namespace formsinternal {
// Counts focus changes, so a focus message whose handler moved the focus
// elsewhere stops the chain of enter and exit messages (Forms.cpp).
int& FocusCount();

inline bool SendFocusMessage(HWND Window, UINT Msg) {
    int count = FocusCount();
    SendMessageW(Window, Msg, 0, 0);
    return FocusCount() == count;
}

inline void DefaultShowException(Exception& E) {
    String msg = E.Message;
    if (!msg.empty() && msg.back() > L'.') msg += L'.';
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, msg.c_str(), Application ? Application->GetTitle().c_str() : L"Error",
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

enum { htmShow = 1, htmHide = 2 };

// The descriptions of a form's or frame's class and its ancestors.
inline bool ReadDescription(TComponent* Instance, TClass RootAncestor) {
    return InitInheritedComponent(Instance, RootAncestor);
}
}  // namespace formsinternal

namespace formsinternal {
// The other enabled, visible top-level windows of this thread, disabled
// while a modal form runs.
struct TaskWindows {
    HWND Active;
    std::vector<HWND> Windows;
};

inline BOOL CALLBACK DisableTaskWindow(HWND Wnd, LPARAM Data) {
    auto* t = reinterpret_cast<TaskWindows*>(Data);
    if (Wnd != t->Active && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd)) {
        t->Windows.push_back(Wnd);
        EnableWindow(Wnd, FALSE);
    }
    return TRUE;
}
}  // namespace formsinternal

namespace formsinternal {
// Offers Action to the control: through ExecuteAction or UpdateAction.
inline bool OfferAction(TControl* Control, TBasicAction* Action, bool Execute) {
    if (!Control) return false;
    return Execute ? Control->ExecuteAction(Action) : Control->UpdateAction(Action);
}

inline bool OfferToChildren(TWinControl* Container, TBasicAction* Action, bool Execute) {
    if (!Container->GetShowing()) return false;
    for (int i = 0; i < Container->GetControlCount(); ++i) {
        TControl* c = Container->GetControl(i);
        if (c->GetVisible() && OfferAction(c, Action, Execute)) return true;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && OfferToChildren(w, Action, Execute)) return true;
    }
    return false;
}
}  // namespace formsinternal

namespace formsinternal {
inline void AssignLogFont(TFont* Font, const LOGFONTW& lf) {
    HFONT h = CreateFontIndirectW(&lf);
    if (!h) return;
    Font->SetHandle(h);
    DeleteObject(h);
}
}  // namespace formsinternal

namespace formsinternal {
inline BOOL CALLBACK CollectMonitor(HMONITOR Monitor, HDC, LPRECT, LPARAM Data) {
    reinterpret_cast<std::vector<HMONITOR>*>(Data)->push_back(Monitor);
    return TRUE;
}
}  // namespace formsinternal

namespace formsinternal {
inline DWORD MonitorFlag(TMonitorDefaultTo d) {
    switch (d) {
    case mdNull: return MONITOR_DEFAULTTONULL;
    case mdPrimary: return MONITOR_DEFAULTTOPRIMARY;
    default: return MONITOR_DEFAULTTONEAREST;
    }
}
}  // namespace formsinternal

namespace formsinternal {
inline int CALLBACK CollectFont(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM Data) {
    auto* list = reinterpret_cast<TStringList*>(Data);
    if (lf->lfFaceName[0] != L'@' && list->IndexOf(lf->lfFaceName) < 0) list->Add(lf->lfFaceName);
    return 1;
}
}  // namespace formsinternal

