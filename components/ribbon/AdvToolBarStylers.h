// The office toolbar styler: named colour schemes for the toolbar styler's
// appearances, optionally following the machine's Office colour theme, and
// toolbar style files.
#pragma once

#include "AdvToolBarDraw.h"

#include "AdvToolBarStyler.h"

enum TToolBarStyle {
    bsOffice2003Blue, bsOffice2003Silver, bsOffice2003Olive, bsOffice2003Classic, bsOffice2007Luna,
    bsOffice2007Obsidian, bsWindowsXP, bsWhidbeyStyle, bsCustom, bsOffice2007Silver, bsOfficeXP, bsWindowsVista,
    bsWindows7, bsTerminal, bsOffice2010Blue, bsOffice2010Silver, bsOffice2010Black
};
T_ENUM_INFO(TToolBarStyle, bsOffice2003Blue, bsOffice2003Silver, bsOffice2003Olive, bsOffice2003Classic,
            bsOffice2007Luna, bsOffice2007Obsidian, bsWindowsXP, bsWhidbeyStyle, bsCustom, bsOffice2007Silver,
            bsOfficeXP, bsWindowsVista, bsWindows7, bsTerminal, bsOffice2010Blue, bsOffice2010Silver,
            bsOffice2010Black);

// Returns Value with its lowest and third-lowest bytes exchanged and the
// highest cleared: a 0x00RRGGBB colour as a 0x00BBGGRR TColor.
// When UseSystemFont is set, Font takes the system font's name.
void ApplySystemFontName(TFont* Font, bool UseSystemFont);

// A hidden window that only hears of theme changes: WM_THEMECHANGED and the
// theme notifier's WM_REGMONITORCHANGE fire OnThemeChange.
class TNotifierWindow : public TThemeFollowerWindow {
    T_PUBLISHED_CLASS(TNotifierWindow, TThemeFollowerWindow)
    T_PUBLISHED_ACCESS
public:
    explicit TNotifierWindow(TComponent* AOwner);
    void WndProc(TMessage& Message) override;
    TNotifyEvent OnThemeChange;
};

class TAdvToolBarOfficeStyler : public TCustomAdvToolBarStyler, public IKelmStyle {
    T_PUBLISHED_CLASS(TAdvToolBarOfficeStyler, TCustomAdvToolBarStyler)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvToolBarOfficeStyler(TComponent* AOwner);
    ~TAdvToolBarOfficeStyler() override;
    void Loaded() override;

    TToolBarStyle GetStyle() const { return FToolBarStyle; }
    // Applies the named scheme; an unchanged style does nothing.
    virtual void SetStyle(TToolBarStyle Value);
    // SetStyle that says whether the styler still lives: a handler of a
    // control told of a value on the way may free it, and the style stops
    // there.
    [[nodiscard]] bool ChangeStyle(TToolBarStyle Value);
    void SetAutoThemeAdapt(bool Value) override;
    // The style that stands for an Office colour theme.
    static TToolBarStyle StyleOfOfficeTheme(TOfficeTheme Theme);
    // The name a style file gives the style (bsWhidbeyStyle is "bsWhidbey").
    static String StyleFileName(TToolBarStyle Style);
    // Follows the machine's Office theme (OnThemeChange of the notifier
    // window): applies the theme's style when AutoThemeAdapt is on and the
    // theme differs from the last one seen.
    void AdaptToOfficeTheme(TObject* Sender);
    // The library-wide style: tsCustom does nothing, the others select the
    // named style of that family.
    void SetComponentStyle(TKelmStyle AStyle) override;

    // Writes the style name and the appearance body; "Cannot Create <name>"
    // when the file cannot be made.
    void SaveToFile(const String& FileName);
    // Reads a style file: "Cannot open file <name>" when it cannot be opened;
    // the body is parsed whole first, so a corrupt file changes nothing and
    // its "Corrupt file" error names the line.
    void LoadFromFile(const String& FileName);

    TNotifierWindow* GetNotifierWindow() const { return static_cast<TNotifierWindow*>(FTheme.Window()); }
    // The theme notifier the window is registered with, null when none.
    TThemeNotifier* GetThemeNotifier() const { return FTheme.Notifier(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The machine's Office theme (tests give their own).
    virtual TOfficeTheme CurrentOfficeTheme() { return DetectOfficeTheme(); }

private:
    void ApplyTable(const wchar_t* Path, int32_t Value);
    // False when a control's handler freed this styler on the way.
    [[nodiscard]] bool DeriveOffice2010GroupAppearance();

    TOfficeTheme FOldOfficeTheme = otUnknown;
    bool FDesignTime = false;
    TToolBarStyle FToolBarStyle = bsCustom;
    TThemeFollower FTheme{this};
};
