// The ribbon as it is painted: the caption bar and its text colours, the
// active and hot tabs, the application button on the pager and the caption
// bar's glow buttons, probed on renders and driven with real mouse messages.
#include <gtest/gtest.h>

#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "RibbonClasses.h"
#include "Streaming.h"
#include "WindowTest.h"

#include <cstdlib>

using namespace testsupport;

class TRibbonPaintForm : public TAdvToolBarForm {
    T_CLASS(TRibbonPaintForm, TAdvToolBarForm)
public:
    TRibbonPaintForm() : TAdvToolBarForm(nullptr, 0) {}
    void CloseClick(TObject* Sender) {
        ++Closes;
        LastSender = Sender;
    }
    int Closes = 0;
    TObject* LastSender = nullptr;
};

T_PUBLISHED(TRibbonPaintForm) { P.Method(L"CloseClick", &C::CloseClick); }

namespace {

const wchar_t* const kPaintDescription =
    L"object RibbonPaintForm: TRibbonPaintForm\n"
    L"  Left = 480\n"
    L"  Top = 320\n"
    L"  ClientWidth = 520\n"
    L"  ClientHeight = 200\n"
    L"  object Styler: TAdvToolBarOfficeStyler\n"
    L"    Style = bsOffice2007Luna\n"
    L"  end\n"
    L"  object ToolBarPager: TAdvToolBarPager\n"
    L"    Left = 0\n"
    L"    Top = 0\n"
    L"    Width = 520\n"
    L"    Height = 130\n"
    L"    ActivePage = ScriptTools\n"
    L"    Caption.Caption = 'Ribbon paint'\n"
    L"    ToolBarStyler = Styler\n"
    L"    Persistence.Enabled = False\n"
    L"    ShowHelpButton = False\n"
    L"    OnCloseButtonClick = CloseClick\n"
    L"    object ScriptTools: TAdvPage\n"
    L"      Caption = 'Script'\n"
    L"    end\n"
    L"    object UnitsTools: TAdvPage\n"
    L"      Caption = 'Units'\n"
    L"    end\n"
    L"    object AppButton: TAdvShapeButton\n"
    L"      Left = 2\n"
    L"      Top = 2\n"
    L"      Width = 30\n"
    L"      Height = 30\n"
    L"      Appearance.Shape = bsOrb\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

bool Near(TColor A, TColor B, int Tol) {
    A = ColorToRGB(A);
    B = ColorToRGB(B);
    return std::abs(GetRValue(A) - GetRValue(B)) <= Tol && std::abs(GetGValue(A) - GetGValue(B)) <= Tol &&
           std::abs(GetBValue(A) - GetBValue(B)) <= Tol;
}

// Pixels near Color in R of a render.
int CountNear(const MemoryBitmap& B, TColor Color, const TRect& R, int Tol = 40) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (Near(B.Pixel(x, y), Color, Tol)) ++n;
    return n;
}

class RibbonPaint : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRibbonClasses();
        Form = new TRibbonPaintForm();
        ReadComponentText(kPaintDescription, Form);
        Pager = dynamic_cast<TAdvToolBarPager*>(Form->FindComponent(L"ToolBarPager"));
        Styler = dynamic_cast<TAdvToolBarOfficeStyler*>(Form->FindComponent(L"Styler"));
        ASSERT_NE(Pager, nullptr);
        Pager->SetAlign(alNone);
    }
    void TearDown() override { Free(Form); }
    TRibbonPaintForm* Form = nullptr;
    TAdvToolBarPager* Pager = nullptr;
    TAdvToolBarOfficeStyler* Styler = nullptr;
};

}  // namespace

TEST_F(RibbonPaint, CaptionTextTakesTheStylersCaptionColours) {
    TRect caption = Pager->GetCaptionRect();
    struct Case {
        const wchar_t* Text;
        TColor TextColor, Extended;
        bool ExtendedShown;
    } cases[] = {
        {L"Ribbon paint", RGB(255, 0, 0), RGB(0, 0, 255), false},
        {L"Ribbon paint", RGB(0, 160, 0), RGB(0, 0, 255), false},
        {L"Script.qvcmds - Cuebench", RGB(255, 0, 0), RGB(0, 0, 255), true},
    };
    for (const Case& c : cases) {
        Pager->GetCaption()->SetCaption(c.Text);
        Styler->GetPagerCaption()->SetTextColor(c.TextColor);
        Styler->GetPagerCaption()->SetTextColorExtended(c.Extended);
        auto bmp = RenderControl(Pager);
        EXPECT_GT(CountNear(*bmp, c.TextColor, caption), 10) << c.Text;
        EXPECT_EQ(CountNear(*bmp, c.Extended, caption, 30) > 10, c.ExtendedShown) << c.Text;
    }
    // The text lies centred on the bar when it fits there.
    Pager->GetCaption()->SetCaption(L"Ribbon paint");
    Styler->GetPagerCaption()->SetTextColor(RGB(255, 0, 0));
    auto bmp = RenderControl(Pager);
    int first = -1, last = -1;
    for (int x = 0; x < bmp->Width(); ++x)
        if (CountNear(*bmp, RGB(255, 0, 0), TRect(x, caption.Top, x + 1, caption.Bottom)) > 0) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    EXPECT_LT(std::abs((first + last) / 2 - Pager->GetWidth() / 2), 12);
}

TEST_F(RibbonPaint, ActiveAndHotTabsShowTheirFaces) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    TTabAppearance* ta = Styler->GetTabAppearance();
    ta->SetColorSelected(RGB(250, 200, 40));
    ta->SetColorSelectedTo(RGB(250, 200, 40));
    ta->SetColorHot(RGB(40, 200, 250));
    ta->SetColorHotTo(RGB(40, 200, 250));
    TRect active = Pager->GetTabRect(0), other = Pager->GetTabRect(1);
    auto before = RenderControl(Pager);
    EXPECT_TRUE(Near(before->Pixel(active.Left + active.Width() / 2, active.Top + 5), RGB(250, 200, 40), 12));
    // A tab that is neither active nor hot shows the row behind it.
    EXPECT_FALSE(Near(before->Pixel(other.Left + other.Width() / 2, other.Top + 5), RGB(40, 200, 250), 40));
    SendMouse(Pager, WM_MOUSEMOVE, other.Left + other.Width() / 2, other.Top + 5);
    EXPECT_EQ(Pager->GetHotPageIndex(), 1);
    auto hot = RenderControl(Pager);
    EXPECT_TRUE(Near(hot->Pixel(other.Left + other.Width() / 2, other.Top + 5), RGB(40, 200, 250), 12));
    EXPECT_TRUE(Near(hot->Pixel(active.Left + active.Width() / 2, active.Top + 5), RGB(250, 200, 40), 12));
}

TEST_F(RibbonPaint, ApplicationButtonIsThePagersChildAndDrawsItsOrb) {
    TControl* button = Pager->GetShapeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), Pager);
    EXPECT_EQ(button, Form->FindComponent(L"AppButton"));
    // The pager gives it its style: the orb over caption bar and tab row.
    EXPECT_EQ(button->GetBoundsRect(), TRect(5, 6, 50, 51));
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    auto bmp = RenderControl(Pager);
    TColor centre = bmp->Pixel(27, 28);
    TColor captionBack = bmp->Pixel(300, 3);
    EXPECT_FALSE(Near(centre, captionBack, 20)) << std::hex << centre;
    EXPECT_NE(centre, static_cast<TColor>(clFuchsia));
}

TEST_F(RibbonPaint, CaptionButtonsAreGlowButtonsThatActOnTheForm) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    TAdvGlowButton* close = Pager->GetCaptionButton(cbClose);
    TAdvGlowButton* max = Pager->GetCaptionButton(cbMaximize);
    TAdvGlowButton* min = Pager->GetCaptionButton(cbMinimize);
    ASSERT_TRUE(close && max && min);
    int inset = Pager->PageInset();
    struct Case {
        TAdvGlowButton* Button;
        int Left;
    } places[] = {{close, Pager->GetWidth() - inset - 16 - 2},
                  {max, Pager->GetWidth() - inset - 16 - 2 - 18},
                  {min, Pager->GetWidth() - inset - 16 - 2 - 36}};
    for (const Case& c : places) {
        EXPECT_EQ(c.Button->GetLeft(), c.Left);
        EXPECT_EQ(c.Button->GetTop(), inset);
        EXPECT_EQ(c.Button->GetWidth(), 16);
        EXPECT_TRUE(c.Button->GetVisible());
        EXPECT_FALSE(c.Button->GetPicture()->GetEmpty());
        EXPECT_EQ(c.Button->GetAppearance()->GetColorHot(), Styler->GetGlowButtonAppearance()->GetColorHot());
    }
    EXPECT_EQ(Pager->GetCaptionButtonsRect(), TRect(min->GetLeft(), inset, close->GetLeft() + 16, inset + 16));
    // A real click on the close button reaches the pager's event with the button.
    SendMouse(close, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    SendMouse(close, WM_LBUTTONUP, 8, 8);
    PumpPending();
    EXPECT_EQ(Form->Closes, 1);
    EXPECT_EQ(Form->LastSender, close);
    // Only minimize: maximize stays (disabled), close goes.
    Pager->SetCaptionButtons(TCaptionButtons{cbMinimize});
    EXPECT_FALSE(close->GetVisible());
    EXPECT_TRUE(min->GetVisible() && min->GetEnabled());
    EXPECT_TRUE(max->GetVisible());
    EXPECT_FALSE(max->GetEnabled());
    // None: the buttons go and the caption's right indent comes back.
    Pager->SetCaptionButtons(TCaptionButtons{});
    EXPECT_EQ(Pager->GetCaptionButton(cbClose), nullptr);
    EXPECT_EQ(Pager->GetCaption()->FRightIndent, 0);
    Pager->SetCaptionButtons(TCaptionButtons{cbClose, cbMinimize, cbMaximize});
    ASSERT_NE(Pager->GetCaptionButton(cbMaximize), nullptr);
    // Maximize: the form maximizes and back.
    max = Pager->GetCaptionButton(cbMaximize);
    SendMouse(max, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    SendMouse(max, WM_LBUTTONUP, 8, 8);
    PumpPending();
    EXPECT_EQ(Form->GetWindowState(), wsMaximized);
    max = Pager->GetCaptionButton(cbMaximize);
    SendMouse(max, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    SendMouse(max, WM_LBUTTONUP, 8, 8);
    PumpPending();
    EXPECT_EQ(Form->GetWindowState(), wsNormal);
}
