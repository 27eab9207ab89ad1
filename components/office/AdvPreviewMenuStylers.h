// The office application-menu styler: named office colour tables for the
// application menu's frame, columns, items and bottom buttons.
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

// A hidden window that hears Windows' theme changes for its styler.
class TNotifierWindow : public TThemeFollowerWindow {
    T_CLASS(TNotifierWindow, TThemeFollowerWindow)
public:
    using TThemeFollowerWindow::TThemeFollowerWindow;
    void WndProc(TMessage& Message) override;
    TNotifyEvent OnThemeChange;
};
}  // namespace AdvPreviewMenuStylers
using AdvPreviewMenuStylers::TPreviewMenuStyle;

class TAdvPreviewMenuOfficeStyler : public TAdvCustomPreviewMenuStyler, public IKelmStyle, public IWinStyle {
    T_PUBLISHED_CLASS(TAdvPreviewMenuOfficeStyler, TAdvCustomPreviewMenuStyler)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPreviewMenuOfficeStyler(TComponent* AOwner);
    void Loaded() override;
    TPreviewMenuStyle GetStyle() const { return FStyle; }
    // Fills the appearances from the style's table (psCustom keeps them).
    void SetStyle(TPreviewMenuStyle Value);
    // The library-wide style: tsCustom does nothing, the others select the
    // menu style of the same name.
    void SetComponentStyle(TKelmStyle AStyle) override;
    // IWinStyle: the Windows 7 look, else Office 2007 Luna; AWin7 is the
    // ribbon's scenic look, which Windows 7 follows from then on.
    void ChangeStyle(bool AWin7, int32_t AStyle) override;
    void ColorChanged(TColor) override {}
    void ParentResized() override {}
    void HideFrame() override {}
    void ShowShortCutHints() override {}
    void MenuHidden() override {}
    AdvPreviewMenuStylers::TNotifierWindow* GetNotifierWindow() const {
        return static_cast<AdvPreviewMenuStylers::TNotifierWindow*>(FTheme.Window());
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The scenic look of the ribbon whose menu this styles.
    // Windows' theme changes leave the menu's colours as they are.
    void ThemeChanged(TObject*) {}
    TThemeFollower FTheme{this};
    TPreviewMenuStyle FStyle = AdvPreviewMenuStylers::psOffice2003Blue;
};
