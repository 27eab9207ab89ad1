// Speed buttons with real mouse messages through their parent's window: a
// click on release over the button, groups where one button is down, and
// the glyph pictures of the states.
#include "Buttons.h"
#include "ControlHost.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace testsupport;

namespace {

class ButtonsTest : public ::testing::Test {
protected:
    TSpeedButton* Make(const wchar_t* Name, int Left, int Group = 0) {
        auto* b = Create<TSpeedButton>(host.Panel);
        b->SetName(Name);
        b->SetBounds(Left, 10, 25, 25);
        b->SetGroupIndex(Group);
        b->SetParent(host.Panel);
        b->OnClick = MakeEvent(this, &ButtonsTest::Clicked);
        return b;
    }
    // Press at From and release at To, both relative to the button.
    void Press(TSpeedButton* B, TPoint From, TPoint To) {
        SendMouse(host.Panel, WM_LBUTTONDOWN, B->GetLeft() + From.X, B->GetTop() + From.Y, MK_LBUTTON);
        SendMouse(host.Panel, WM_MOUSEMOVE, B->GetLeft() + To.X, B->GetTop() + To.Y, MK_LBUTTON);
        SendMouse(host.Panel, WM_LBUTTONUP, B->GetLeft() + To.X, B->GetTop() + To.Y);
        PumpPending();
    }
    void Click(TSpeedButton* B) { Press(B, TPoint(5, 5), TPoint(6, 6)); }
    std::vector<bool> Downs(std::initializer_list<TSpeedButton*> Buttons) {
        std::vector<bool> v;
        for (TSpeedButton* b : Buttons) v.push_back(b->GetDown());
        return v;
    }

public:
    void Clicked(TObject* Sender) { clicks.push_back(static_cast<TComponent*>(Sender)->GetName()); }

protected:
    ctltest::Host host;
    std::vector<String> clicks;
};

TEST_F(ButtonsTest, ClickComesOnReleaseOverTheButton) {
    TSpeedButton* b = Make(L"TopButton", 10);
    SendMouse(host.Panel, WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
    EXPECT_EQ(bsDown, b->GetButtonState());
    EXPECT_TRUE(clicks.empty()) << "nothing on the press";
    SendMouse(host.Panel, WM_MOUSEMOVE, 200, 15, MK_LBUTTON);
    EXPECT_EQ(bsUp, b->GetButtonState()) << "shows up while the mouse is away";
    SendMouse(host.Panel, WM_LBUTTONUP, 200, 15);
    EXPECT_TRUE(clicks.empty()) << "released elsewhere";

    Click(b);
    EXPECT_EQ((std::vector<String>{L"TopButton"}), clicks);
    EXPECT_EQ(bsUp, b->GetButtonState());
    b->SetDown(true);
    EXPECT_FALSE(b->GetDown()) << "only a button of a group stays down";
}

TEST_F(ButtonsTest, ButtonsOfAGroupKeepOneDown) {
    TSpeedButton* a = Make(L"A", 10, 1);
    TSpeedButton* b = Make(L"B", 40, 1);
    TSpeedButton* c = Make(L"C", 70, 1);
    TSpeedButton* other = Make(L"Other", 100, 2);
    other->SetDown(true);
    Click(a);
    EXPECT_EQ((std::vector<bool>{true, false, false}), Downs({a, b, c}));
    Click(b);
    EXPECT_EQ((std::vector<bool>{false, true, false}), Downs({a, b, c}));
    EXPECT_TRUE(other->GetDown()) << "another group";
    Click(b);
    EXPECT_TRUE(b->GetDown()) << "without AllowAllUp the down button stays down";
    EXPECT_EQ(bsExclusive, b->GetButtonState());
    EXPECT_EQ((std::vector<String>{L"A", L"B", L"B"}), clicks);

    // AllowAllUp set on one is shared by the group.
    c->SetAllowAllUp(true);
    EXPECT_TRUE(b->GetAllowAllUp());
    Click(b);
    EXPECT_EQ((std::vector<bool>{false, false, false}), Downs({a, b, c}));
    c->SetDown(true);
    EXPECT_EQ((std::vector<bool>{false, false, true}), Downs({a, b, c}));
}

TBitmap* TwoGlyphs() {  // red for up, blue for disabled, white around
    auto* bmp = new TBitmap(16, 8, pf24bit);
    TCanvas* c = bmp->GetCanvas();
    c->GetBrush()->SetColor(clRed);
    c->FillRect(TRect(2, 2, 6, 6));
    c->GetBrush()->SetColor(clBlue);
    c->FillRect(TRect(10, 2, 14, 6));
    return bmp;
}

TEST_F(ButtonsTest, GlyphPicturesFollowTheState) {
    TSpeedButton* b = Make(L"Glyph", 10);
    b->SetFlat(true);
    b->SetTransparent(false);
    b->SetColor(clYellow);
    std::unique_ptr<TBitmap> glyphs(TwoGlyphs());
    b->SetGlyph(glyphs.get());
    EXPECT_EQ(2, b->GetNumGlyphs()) << "taken from the bitmap's shape";
    // Centred: the 8 x 8 picture at 8, 8 of a 25 x 25 button (1 pixel of edge room).
    auto shot = RenderControl(b, clFuchsia);
    EXPECT_EQ(clRed, shot->Pixel(11, 11));
    EXPECT_EQ(clYellow, shot->Pixel(9, 9)) << "the bitmap's corner colour is left out";
    b->SetEnabled(false);
    shot = RenderControl(b, clFuchsia);
    EXPECT_EQ(clBlue, shot->Pixel(11, 11));

    // One picture: the disabled one is embossed from it.
    b->SetNumGlyphs(1);
    glyphs->SetWidth(8);
    b->SetGlyph(glyphs.get());
    shot = RenderControl(b, clFuchsia);
    EXPECT_EQ(ColorToRGB(clBtnShadow), shot->Pixel(11, 11));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), shot->Pixel(15, 15)) << "the highlight shows below and right";
}

// A font given to a speed button in a form description is the font its
// caption is drawn in, and the form's own font does not take it back. (A
// face the system lacks is replaced by the system's font mapper, which is
// why the test probes the font's height rather than its face.)
TEST_F(ButtonsTest, AFontFromTheFormDescriptionDrawsTheCaption) {
    TForm* form = Create<TForm>(nullptr, 0);
    TScopeExit freeForm([&] { Free(form); });
    ReadComponentText(
        L"object FontForm: TForm\r\n"
        L"  object Glyphs: TSpeedButton\r\n"
        L"    Width = 80\r\n"
        L"    Height = 40\r\n"
        L"    Caption = 'HHHH'\r\n"
        L"    Font.Height = -28\r\n"
        L"    Font.Name = 'Marlett'\r\n"
        L"  end\r\n"
        L"end\r\n",
        form);
    auto* b = dynamic_cast<TSpeedButton*>(form->FindComponent(L"Glyphs"));
    ASSERT_TRUE(b);
    form->GetFont()->SetHeight(-11);
    EXPECT_EQ(L"Marlett", b->GetFont()->GetName());
    EXPECT_FALSE(b->GetParentFont());
    auto inkRows = [](const MemoryBitmap& m) {
        int rows = 0;
        for (int y = 3; y < m.Height() - 3; ++y)
            if (m.Count(ColorToRGB(clBtnFace), TRect(3, y, m.Width() - 3, y + 1)) < m.Width() - 6) ++rows;
        return rows;
    };
    auto shot = RenderControl(b);
    EXPECT_GE(inkRows(*shot), 15) << "the caption is drawn in the 28-pixel font";
}

TEST_F(ButtonsTest, ADownButtonOfAGroupShowsTheCheckeredFace) {
    TSpeedButton* b = Make(L"Down", 10, 1);
    b->SetDown(true);
    auto shot = RenderControl(b, clFuchsia);
    TColor face = ColorToRGB(clBtnFace), hl = ColorToRGB(clBtnHighlight);
    TColor p1 = shot->Pixel(12, 12), p2 = shot->Pixel(13, 12);
    EXPECT_TRUE((p1 == face && p2 == hl) || (p1 == hl && p2 == face)) << std::hex << p1 << " " << p2;
}

}  // namespace

// A control draws disabled whenever a parent is disabled, not only when it
// is disabled itself; enabled again, it looks as before.
TEST_F(ButtonsTest, AButtonOfADisabledContainerDrawsDisabled) {
    auto* box = Create<ctltest::THostPanel>(host.Panel);
    box->SetParent(host.Panel);
    box->SetBounds(10, 10, 150, 60);
    auto* b = Create<TSpeedButton>(box);
    b->SetParent(box);
    b->SetBounds(10, 10, 90, 30);
    b->SetCaption(L"Stop");
    auto same = [](const MemoryBitmap& x, const MemoryBitmap& y) {
        for (int yy = 0; yy < x.Height(); ++yy)
            for (int xx = 0; xx < x.Width(); ++xx)
                if (x.Pixel(xx, yy) != y.Pixel(xx, yy)) return false;
        return true;
    };
    auto enabled = RenderControl(b);
    box->SetEnabled(false);
    EXPECT_FALSE(b->EffectivelyEnabled());
    auto underDisabled = RenderControl(b);
    box->SetEnabled(true);
    b->SetEnabled(false);
    auto ownDisabled = RenderControl(b);
    EXPECT_TRUE(same(*underDisabled, *ownDisabled));
    EXPECT_FALSE(same(*underDisabled, *enabled));
    b->SetEnabled(true);
    EXPECT_TRUE(same(*RenderControl(b), *enabled));
}
