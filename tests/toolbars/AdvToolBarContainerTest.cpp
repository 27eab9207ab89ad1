// The toolbar container: linked to the toolbar it is streamed into, keeping
// its children inside its margins, and drawing its frame in its own or the
// toolbar styler's line style over its parent's background.
#include <gtest/gtest.h>

#include "AdvGlowButton.h"
#include "AdvToolBarContainer.h"
#include "Forms.h"
#include "Streaming.h"
#include "StyleFamilyProbes.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

const wchar_t* const kForm =
    L"object F: TForm\n"
    L"  ClientWidth = 300\n"
    L"  ClientHeight = 100\n"
    L"  object Styler: TCustomAdvToolBarStyler\n"
    L"  end\n"
    L"  object Bar: TAdvToolBar\n"
    L"    Left = 4\n"
    L"    Top = 4\n"
    L"    Height = 60\n"
    L"    AutoSize = False\n"
    L"    Width = 280\n"
    L"    ToolBarStyler = Styler\n"
    L"    object Box: TAdvToolBarContainer\n"
    L"      Left = 20\n"
    L"      Top = 4\n"
    L"      Width = 160\n"
    L"      Height = 50\n"
    L"      Caption = 'Find'\n"
    L"      object Go: TAdvGlowButton\n"
    L"        Left = 0\n"
    L"        Top = 0\n"
    L"        Width = 40\n"
    L"        Height = 20\n"
    L"      end\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

struct ContainerFixture {
    ContainerFixture() {
        RegisterToolbarClasses();
        Form = Create<TForm>(nullptr, 0);
        ReadComponentText(kForm, Form);
        Bar = dynamic_cast<TAdvToolBar*>(Form->FindComponent(L"Bar"));
        Box = dynamic_cast<TAdvToolBarContainer*>(Form->FindComponent(L"Box"));
        Go = dynamic_cast<TAdvGlowButton*>(Form->FindComponent(L"Go"));
        Styler = dynamic_cast<TCustomAdvToolBarStyler*>(Form->FindComponent(L"Styler"));
        Form->SetBounds(500, 400, 316, 140);
        Form->Show();
        PumpPending();
    }
    ~ContainerFixture() { delete Form; }
    TForm* Form;
    TAdvToolBar* Bar;
    TAdvToolBarContainer* Box;
    TAdvGlowButton* Go;
    TCustomAdvToolBarStyler* Styler;
};

}  // namespace

TEST(ToolBarContainer, StreamedIntoAToolBarItIsLinkedAndKeepsChildrenInsideItsMargins) {
    ContainerFixture f;
    ASSERT_TRUE(f.Bar && f.Box && f.Go);
    EXPECT_EQ(f.Box->GetAdvToolBar(), f.Bar);
    EXPECT_EQ(f.Box->GetCaption(), L"Find");
    EXPECT_EQ(f.Box->GetMargins(), 0);
    f.Box->SetMargins(15);
    f.Box->SetMargins(-1);
    EXPECT_EQ(f.Box->GetMargins(), 0);
    f.Box->SetMargins(5);
    EXPECT_EQ(f.Go->GetLeft(), 5);
    EXPECT_EQ(f.Go->GetTop(), 5);
    // A child past the right edge ends at the right margin.
    f.Go->SetLeft(150);
    f.Box->Realign();
    EXPECT_EQ(f.Go->GetLeft() + f.Go->GetWidth(), f.Box->GetWidth() - 5);
}

TEST(ToolBarContainer, FrameTakesItsLineStyleFromTheStylerOrItsOwn) {
    ContainerFixture f;
    ASSERT_TRUE(f.Box && f.Styler);
    int h = f.Box->GetHeight();
    int w = f.Box->GetWidth();
    f.Go->SetBounds(60, 20, 40, 20);
    f.Styler->GetContainerAppearance()->SetLineColor(clRed);
    f.Styler->GetContainerAppearance()->SetLine3D(true);
    auto bmp = RenderControl(f.Box, clFuchsia);
    EXPECT_EQ(bmp->Pixel(0, h / 2), clRed);
    EXPECT_EQ(bmp->Pixel(1, h / 2), clWhite);
    EXPECT_EQ(bmp->Pixel(w - 2, h / 2), clRed);
    EXPECT_EQ(bmp->Pixel(w / 2, h - 2), clRed);
    // The caption interrupts the top line; the line resumes right of it.
    EXPECT_EQ(bmp->Pixel(5, 4), clRed);
    EXPECT_EQ(bmp->Pixel(5, 5), clWhite);
    EXPECT_EQ(bmp->Pixel(w - 5, 4), clRed);
    int red = 0;
    for (int x = 10; x < 16; ++x) red += bmp->Pixel(x, 4) == clRed;
    EXPECT_EQ(red, 0);

    // Not following the styler, the container's own colour and flat line.
    f.Box->SetParentStyler(false);
    f.Box->SetLineColor(clBlue);
    f.Box->SetLine3D(false);
    bmp = RenderControl(f.Box, clFuchsia);
    EXPECT_EQ(bmp->Pixel(0, h / 2), clBlue);
    // A flat line has no highlight beside it: the background goes on there.
    EXPECT_EQ(bmp->Pixel(1, h / 2), bmp->Pixel(3, h / 2));

    // No line colour: only the parent's background shows.
    f.Box->SetParentStyler(true);
    f.Styler->GetContainerAppearance()->SetLineColor(clNone);
    bmp = RenderControl(f.Box, clFuchsia);
    EXPECT_NE(bmp->Pixel(0, h / 2), clRed);
    EXPECT_NE(bmp->Pixel(0, h / 2), clBlue);
    EXPECT_NE(bmp->Pixel(0, h / 2), clFuchsia);
}

TEST(ToolBarContainer, ArrowKeysOnItsGlowButtonsWalkTheToolBar) {
    ContainerFixture f;
    ASSERT_TRUE(f.Go);
    const TKeyEvent toolBarKeys(static_cast<TAdvCustomToolBar*>(f.Bar), &TAdvCustomToolBar::GlowButtonKeyDown);
    // Linked when the form was read, and when a glow button joins later.
    EXPECT_TRUE(f.Go->FOnInternalKeyDown == toolBarKeys);
    auto* next = Create<TAdvGlowButton>(f.Form);
    next->SetBounds(60, 10, 40, 20);
    next->SetParent(f.Box);
    EXPECT_TRUE(next->FOnInternalKeyDown == toolBarKeys);
    // An unlinked container leaves the key-down of a new glow button alone.
    auto* loose = Create<TAdvToolBarContainer>(f.Form);
    loose->SetParent(f.Form);
    auto* stray = Create<TAdvGlowButton>(f.Form);
    stray->SetParent(loose);
    EXPECT_FALSE(stray->FOnInternalKeyDown);
    loose->SetAdvToolBar(f.Bar);
    EXPECT_TRUE(stray->FOnInternalKeyDown == toolBarKeys);

    PumpPending();
    f.Go->SetFocus();
    ASSERT_EQ(GetFocus(), f.Go->GetHandle());
    SendMessageW(f.Go->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(GetFocus(), next->GetHandle());
    SendMessageW(next->GetHandle(), WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(GetFocus(), f.Go->GetHandle());
    // Right of the last control there is nothing to go to.
    next->SetFocus();
    SendMessageW(next->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(GetFocus(), next->GetHandle());
}

TEST(ToolBarContainer, LoadingPassesTheStylersGlowLookAndLibraryStyleOn) {
    ContainerFixture f;
    auto* styler = Create<TStyleFamilyStyler>(f.Form);
    styler->GetGlowButtonAppearance()->SetColor(clLime);
    f.Bar->SetToolBarStyler(styler);
    auto* follower = Create<TStyleFollower>(f.Form);
    follower->SetParent(f.Box);

    // User-defined colours stand for no library style: nothing is passed.
    styler->SetStyleValue(L"KelmStyle", tsCustom);
    f.Box->UpdateStyle();
    EXPECT_EQ(f.Go->GetAppearance()->GetColor(), clLime);
    EXPECT_EQ(follower->Told, 0);

    styler->SetStyleValue(L"KelmStyle", tsOffice2007Luna);
    f.Box->UpdateStyle();
    EXPECT_EQ(follower->Told, 1);
    EXPECT_EQ(follower->Style, tsOffice2007Luna);

    // A styler that stands for no library style passes none.
    f.Bar->SetToolBarStyler(f.Styler);
    f.Styler->SetStyleValue(L"KelmStyle", tsOffice2007Luna);
    f.Box->UpdateStyle();
    EXPECT_EQ(follower->Told, 1);
}

TEST(ToolBarContainer, OutlivingItsToolBarItForgetsItAndItsButtonsKeys) {
    ContainerFixture f;
    // Moved out onto the form, the container outlives the toolbar.
    f.Box->SetParent(f.Form);
    ASSERT_EQ(f.Box->GetAdvToolBar(), f.Bar);
    ASSERT_TRUE(f.Go->FOnInternalKeyDown);
    delete f.Bar;
    EXPECT_EQ(f.Box->GetAdvToolBar(), nullptr);
    EXPECT_FALSE(f.Go->FOnInternalKeyDown);
    // It paints in its own line style now.
    f.Box->SetLineColor(clBlue);
    auto bmp = RenderControl(f.Box, clFuchsia);
    EXPECT_EQ(bmp->Pixel(0, f.Box->GetHeight() / 2), clBlue);
    // An arrow on its button reaches no freed toolbar.
    f.Go->Perform(WM_KEYDOWN, VK_RIGHT, 0);
}

// Setting the container's colour object takes the colour over as a change
// of the object would.
TEST(ToolBarContainer, ColourSetFromAnotherBackgroundIsTakenOver) {
    ContainerFixture f;
    ASSERT_TRUE(f.Box);
    TGradientBackground source;
    source.SetColor(clYellow);
    source.SetColorTo(clAqua);
    f.Box->SetColor(&source);
    EXPECT_EQ(f.Box->GetColor()->GetColorTo(), clAqua);
    EXPECT_EQ(static_cast<TControl*>(f.Box)->GetColor(), clYellow);
}

// Typed key-tip letters narrow the glow buttons inside a container as they do
// the toolbar's own: the ones that still match are counted.
TEST(ToolBarContainer, KeyTipLettersNarrowAndCountItsGlowButtons) {
    ContainerFixture f;
    ASSERT_TRUE(f.Box && f.Go);
    f.Go->SetShortCutHint(L"GO");
    auto* stop = Create<TAdvGlowButton>(f.Form);
    stop->SetBounds(50, 0, 40, 20);
    stop->SetParent(f.Box);
    stop->SetShortCutHint(L"GS");
    auto* other = Create<TAdvGlowButton>(f.Form);
    other->SetBounds(100, 0, 40, 20);
    other->SetParent(f.Box);
    other->SetShortCutHint(L"X");
    struct Case {
        const wchar_t* typed;
        int count;
    };
    for (const Case& c : {Case{L"G", 2}, Case{L"g", 2}, Case{L"X2", 0}, Case{L"Q", 0}}) {
        int count = 0;
        EXPECT_FALSE(f.Bar->SelectByShortCutHint(c.typed, count)) << c.typed;
        EXPECT_EQ(count, c.count) << c.typed;
    }
}

// A container's toolbar items learn the toolbar they belong to, not its
// side: on a left-docked toolbar they keep laying out as they were.
TEST(ToolBarContainer, ItsItemsTakeTheToolBarButNotItsPosition) {
    ContainerFixture f;
    auto* sep = Create<TAdvToolBarSeparator>(f.Form);
    sep->SetParent(f.Box);
    auto* side = Create<TAdvToolBar>(f.Form);
    side->SetParent(f.Form);
    side->SetPosition(daLeft);
    ASSERT_EQ(side->GetPosition(), daLeft);
    f.Box->SetAdvToolBar(side);
    EXPECT_EQ(sep->GetAdvToolBar(), side);
    EXPECT_EQ(sep->GetPosition(), daTop);
    f.Box->SetAdvToolBar(nullptr);
    EXPECT_EQ(sep->GetAdvToolBar(), nullptr);
}

namespace {

// A graphic control that fills itself with one colour.
class TFilledBox : public TGraphicControl {
public:
    TFilledBox(TComponent* AOwner, TColor Color) : TGraphicControl(AOwner), FFill(Color) {}

protected:
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(FFill);
        GetCanvas()->FillRect(TRect(0, 0, GetWidth(), GetHeight()));
    }

private:
    TColor FFill;
};

}  // namespace

// TWinCtrl paints a windowed control's graphic children onto a device
// context, from a given child on, each at its place; windowed children not.
TEST(ToolBarContainer, WinCtrlPaintsTheGraphicChildrenFromAGivenOne) {
    ShownForm form(200, 100);
    auto* host = Create<TAdvToolBarContainer>(form.Form);
    host->SetBounds(0, 0, 160, 60);
    host->SetParent(form.Form);
    auto* red = new TFilledBox(host, clRed);
    red->SetBounds(10, 10, 20, 20);
    red->SetParent(host);
    auto* blue = new TFilledBox(host, clBlue);
    blue->SetBounds(50, 10, 20, 20);
    blue->SetParent(host);
    MemoryBitmap all(160, 60, clWhite);
    TWinCtrl::PaintCtrls(host, all.DC(), nullptr);
    EXPECT_EQ(all.Pixel(20, 20), clRed);
    EXPECT_EQ(all.Pixel(60, 20), clBlue);
    EXPECT_EQ(all.Pixel(40, 20), clWhite);
    MemoryBitmap fromBlue(160, 60, clWhite);
    TWinCtrl::PaintCtrls(host, fromBlue.DC(), blue);
    EXPECT_EQ(fromBlue.Pixel(20, 20), clWhite);
    EXPECT_EQ(fromBlue.Pixel(60, 20), clBlue);
}
