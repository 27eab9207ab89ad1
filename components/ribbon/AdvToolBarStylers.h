// The office toolbar styler: named colour schemes for the toolbar styler's
// appearances, optionally following the machine's Office colour theme.
#pragma once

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

class TAdvToolBarOfficeStyler : public TCustomAdvToolBarStyler, public IKelmStyle {
    T_CLASS(TAdvToolBarOfficeStyler, TCustomAdvToolBarStyler)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvToolBarOfficeStyler(TComponent* AOwner);
    void Loaded() override;

    TToolBarStyle GetStyle() const { return FToolBarStyle; }
    // Applies the named scheme to every appearance (bsCustom keeps them).
    virtual void SetStyle(TToolBarStyle Value);
    void SetAutoThemeAdapt(bool Value) override;
    // The style that stands for an Office colour theme.
    static TToolBarStyle StyleOfOfficeTheme(TOfficeTheme Theme);
    // Follows the machine's Office theme now (when AutoThemeAdapt).
    void ThemeChanged();
    // The library-wide style: tsCustom does nothing, the others select the
    // named style of the same name.
    void SetComponentStyle(TKelmStyle AStyle) override;

private:
    void ApplyLuna();
    void ApplyOffice2003Blue();

    TOfficeTheme FOldOfficeTheme = otUnknown;
    TToolBarStyle FToolBarStyle = bsCustom;
};
