// The office pager styler: named office colour schemes for the pager's tab
// and page appearances, optionally following the machine's Office theme.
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
}  // namespace AdvOfficePagerStylers
using AdvOfficePagerStylers::TOfficePagerStyle;

class TAdvOfficePagerOfficeStyler : public TCustomAdvOfficePagerStyler, public IKelmStyle {
    T_CLASS(TAdvOfficePagerOfficeStyler, TCustomAdvOfficePagerStyler)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficePagerOfficeStyler(TComponent* AOwner);
    void Loaded() override;

    TOfficePagerStyle GetStyle() const { return FOfficePagerStyle; }
    void SetStyle(TOfficePagerStyle Value);
    void SetAutoThemeAdapt(bool Value) override;
    void ThemeChanged();
    // The library-wide style selects the style of the same ordinal.
    void SetComponentStyle(TKelmStyle AStyle) override { SetStyle(static_cast<TOfficePagerStyle>(AStyle)); }

private:
    void ApplyLuna();
    void ApplyOffice2003Blue();
    TOfficePagerStyle FOfficePagerStyle = AdvOfficePagerStylers::psOffice2007Luna;
    TOfficeTheme FOldOfficeTheme = otUnknown;
};
