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
}  // namespace AdvOfficeStatusBarStylers
using AdvOfficeStatusBarStylers::TOfficeStatusBarStyle;

class TAdvOfficeStatusBarOfficeStyler : public TCustomAdvOfficeStatusBarStyler, public IKelmStyle {
    T_CLASS(TAdvOfficeStatusBarOfficeStyler, TCustomAdvOfficeStatusBarStyler)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficeStatusBarOfficeStyler(TComponent* AOwner);
    void Loaded() override;
    TOfficeStatusBarStyle GetStyle() const { return FOfficeStatusBarStyle; }
    void SetStyle(TOfficeStatusBarStyle Value);
    void SetAutoThemeAdapt(bool Value) override;
    void AdaptToOfficeTheme();
    // The library-wide style selects the style of the same ordinal.
    void SetComponentStyle(TKelmStyle AStyle) override { SetStyle(static_cast<TOfficeStatusBarStyle>(AStyle)); }

private:
    TOfficeStatusBarStyle FOfficeStatusBarStyle = AdvOfficeStatusBarStylers::psOffice2003Blue;
    TOfficeTheme FOldOfficeTheme = otUnknown;
};
