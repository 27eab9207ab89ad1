// The office status bar styler: named office colour tables for the status
// bar's panels, optionally following the machine's Office theme.
#pragma once

#include "AdvOfficeStatusBar.h"

namespace AdvOfficeStatusBarStylers {
enum TOfficeStatusBarStyle {
    psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic, psOffice2007Luna,
    psOffice2007Obsidian, psWindowsXP, psWhidbey, psCustom, psOffice2007Silver, psWindowsVista, psWindows7,
    psTerminal, psOffice2010Blue, psOffice2010Silver, psOffice2010Black
};
T_ENUM_INFO(TOfficeStatusBarStyle, psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic,
            psOffice2007Luna, psOffice2007Obsidian, psWindowsXP, psWhidbey, psCustom, psOffice2007Silver,
            psWindowsVista, psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver, psOffice2010Black);

// The styler's hidden window: reports the system's theme changes and the
// office theme notifier's message.
class TNotifierWindow : public TThemeFollowerWindow {
    T_CLASS(TNotifierWindow, TThemeFollowerWindow)
public:
    explicit TNotifierWindow(TComponent* AOwner);
    TNotifyEvent OnThemeChange;

protected:
    void WndProc(TMessage& Message) override;
};

// The message the office theme notifier sends its registered windows.
constexpr UINT WM_OFFICETHEMECHANGED = 2993;

}  // namespace AdvOfficeStatusBarStylers
using AdvOfficeStatusBarStylers::TOfficeStatusBarStyle;

class TAdvOfficeStatusBarOfficeStyler : public TCustomAdvOfficeStatusBarStyler, public IKelmStyle {
    T_PUBLISHED_CLASS(TAdvOfficeStatusBarOfficeStyler, TCustomAdvOfficeStatusBarStyler)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficeStatusBarOfficeStyler(TComponent* AOwner);
    ~TAdvOfficeStatusBarOfficeStyler() override;
    void Loaded() override;
    TOfficeStatusBarStyle GetStyle() const { return FOfficeStatusBarStyle; }
    void SetStyle(TOfficeStatusBarStyle Value);
    void SetAutoThemeAdapt(bool Value) override;
    void AdaptToOfficeTheme();
    // The library-wide style selects the style of the same ordinal.
    void SetComponentStyle(TKelmStyle AStyle) override { SetStyle(static_cast<TOfficeStatusBarStyle>(AStyle)); }

    AdvOfficeStatusBarStylers::TNotifierWindow* GetNotifierWindow() const {
        return static_cast<AdvOfficeStatusBarStylers::TNotifierWindow*>(FTheme.Window());
    }
    // The theme notifier the window is registered with, null when none.
    TThemeNotifier* GetThemeNotifier() const { return FTheme.Notifier(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The machine's office theme; a test gives its own.
    virtual TOfficeTheme CurrentOfficeTheme() { return DetectOfficeTheme(); }

private:
    void ThemeChanged(TObject*) { AdaptToOfficeTheme(); }
    TOfficeStatusBarStyle FOfficeStatusBarStyle = AdvOfficeStatusBarStylers::psOffice2003Blue;
    TOfficeTheme FOldOfficeTheme = otUnknown;
    // Keeps the registered handle, so the window leaves the notifier even
    // when its handle went first (with its parent's).
    TThemeFollower FTheme{this};
};
