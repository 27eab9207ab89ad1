// The office application-menu styler: named office colour tables for the
// application menu's frame, columns and items.
#pragma once

#include "AdvPreviewMenu.h"

namespace AdvPreviewMenuStylers {
enum TPreviewMenuStyle {
    psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic, psOffice2007Luna,
    psOffice2007Obsidian, psWindowsXP, psWhidbeyStyle, psCustom, psOfficeXP, psOffice2007Silver, psWindowsVista,
    psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver, psOffice2010Black
};
T_ENUM_INFO(TPreviewMenuStyle, psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic,
            psOffice2007Luna, psOffice2007Obsidian, psWindowsXP, psWhidbeyStyle, psCustom, psOfficeXP,
            psOffice2007Silver, psWindowsVista, psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver,
            psOffice2010Black);
}  // namespace AdvPreviewMenuStylers
using AdvPreviewMenuStylers::TPreviewMenuStyle;

class TAdvPreviewMenuOfficeStyler : public TAdvCustomPreviewMenuStyler, public IKelmStyle, public IWinStyle {
    T_CLASS(TAdvPreviewMenuOfficeStyler, TAdvCustomPreviewMenuStyler)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPreviewMenuOfficeStyler(TComponent* AOwner);
    TPreviewMenuStyle GetStyle() const { return FStyle; }
    void SetStyle(TPreviewMenuStyle Value);
    // The library-wide style: tsCustom does nothing, the others select the
    // menu style of the same name.
    void SetComponentStyle(TKelmStyle AStyle) override;
    // IWinStyle: the application button passes the ribbon's look on.
    void ChangeStyle(bool AWin7, int32_t AStyle) override;
    void ColorChanged(TColor) override {}
    void ParentResized() override {}
    void HideFrame() override {}
    void ShowShortCutHints() override {}
    void MenuHidden() override {}

private:
    TPreviewMenuStyle FStyle = AdvPreviewMenuStylers::psOffice2003Blue;
};
