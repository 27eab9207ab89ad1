// The office pager styler: sixteen named colour styles for the pager's tab,
// page and glow-button appearances, following the machine's office colour
// theme when asked, or handing its pagers Metro colour tones.
#pragma once

#include "AdvOfficePager.h"

namespace AdvOfficePagerStylers {
enum TOfficePagerStyle {
    psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic, psOffice2007Luna,
    psOffice2007Obsidian, psWindowsXP, psWhidbey, psCustom, psOffice2007Silver, psWindowsVista, psWindows7,
    psTerminal, psOffice2010Blue, psOffice2010Silver, psOffice2010Black
};
T_ENUM_INFO(TOfficePagerStyle, psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic,
            psOffice2007Luna, psOffice2007Obsidian, psWindowsXP, psWhidbey, psCustom, psOffice2007Silver,
            psWindowsVista, psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver, psOffice2010Black);

// The hidden window that hears of theme changes: the office theme
// notifier's message 2993 and the system's WM_THEMECHANGED.
class TNotifierWindow : public TThemeFollowerWindow {
    T_PUBLISHED_CLASS(TNotifierWindow, TThemeFollowerWindow)
    T_PUBLISHED_ACCESS
public:
    explicit TNotifierWindow(TComponent* AOwner) : TThemeFollowerWindow(AOwner) {}
    void WndProc(TMessage& Message) override;
    TNotifyEvent OnThemeChange;
};
}  // namespace AdvOfficePagerStylers
using AdvOfficePagerStylers::TOfficePagerStyle;

// The office theme notifier's message to the windows registered with it.
constexpr UINT WM_OFFICETHEMECHANGED = 2993;

class TAdvOfficePagerOfficeStyler : public TCustomAdvOfficePagerStyler, public IKelmStyle {
    T_PUBLISHED_CLASS(TAdvOfficePagerOfficeStyler, TCustomAdvOfficePagerStyler)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficePagerOfficeStyler(TComponent* AOwner);
    ~TAdvOfficePagerOfficeStyler() override;
    void Loaded() override;

    TOfficePagerStyle GetStyle() const { return FOfficePagerStyle; }
    void SetStyle(TOfficePagerStyle Value);
    void SetAutoThemeAdapt(bool Value) override;
    // The notifier window's handler: the style that fits the machine's
    // office theme, when the theme changed since the last time.
    void AdaptToOfficeTheme(TObject* Sender = nullptr);
    void SetComponentStyle(TKelmStyle AStyle) override { SetStyle(static_cast<TOfficePagerStyle>(AStyle)); }

    bool GetMetro() const { return FMetro; }
    void SetMetro(bool Value);
    TColor GetMetroColor() const { return FMetroColor; }
    void SetMetroColor(TColor Value);
    TColor GetMetroTextColor() const { return FMetroTextColor; }
    void SetMetroTextColor(TColor Value);
    TMetroStyle GetMetroStyle() const { return FMetroStyle; }
    void SetMetroStyle(TMetroStyle Value);
    const TColorTones& GetTones() const { return FTones; }
    void UpdateTones() override { ChangeTones(); }
    virtual void ChangeTones();
    AdvOfficePagerStylers::TNotifierWindow* GetNotifierWindow() const {
        return static_cast<AdvOfficePagerStylers::TNotifierWindow*>(FTheme.Window());
    }
    TOfficeTheme GetOldOfficeTheme() const { return FOldOfficeTheme; }
    // The theme notifier the window is registered with, null when none.
    TThemeNotifier* GetThemeNotifier() const { return FTheme.Notifier(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The machine's office theme; a test gives its own.
    virtual TOfficeTheme CurrentOfficeTheme() { return DetectOfficeTheme(); }

private:
    void ApplyRow(TOfficePagerStyle Style);
    TThemeFollower FTheme{this};
    TColorTones FTones{};
    TOfficeTheme FOldOfficeTheme = otUnknown;
    TOfficePagerStyle FOfficePagerStyle = AdvOfficePagerStylers::psCustom;
    TMetroStyle FMetroStyle = msLight;
    bool FMetro = false;
    TColor FMetroTextColor = clBlack;
    TColor FMetroColor = clHighlight;
};
