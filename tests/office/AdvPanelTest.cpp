// The gradient panel, its styler, the panel group and the panel image:
// collapse and expand with their events, caption buttons and links through
// real mouse messages, moving and sizing, stored positions, the styler's
// rows, the group's layout, and the picture class.
#include <gtest/gtest.h>

#include "AdvImage.h"
#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "AdvPanel.h"
#include "IniFiles.h"
#include "OfficeClasses.h"
#include "Registry.h"
#include "Streaming.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace testsupport;
using namespace AdvPanel;

namespace {

// Counts what a panel reports.
struct PanelEvents : TObject {
    void Minimize(TObject*) { Log.push_back(L"min"); }
    void Maximize(TObject*) { Log.push_back(L"max"); }
    void End(TObject*) { Log.push_back(L"end"); }
    void Close(TObject*) { Log.push_back(L"close"); }
    void CaptionClick(TObject*) { Log.push_back(L"caption"); }
    void CaptionDblClick(TObject*) { Log.push_back(L"dblcaption"); }
    void AnchorClick(TObject*, String A) { Log.push_back(L"anchor:" + A); }
    void EndMoveSize(TObject*) { Log.push_back(L"endmovesize"); }
    void AnchorHint(TObject*, String& A) { A = L"Step: " + A; }
    void Wire(TCustomAdvPanel* P) {
        P->OnMinimize = TNotifyEvent(this, &PanelEvents::Minimize);
        P->OnMaximize = TNotifyEvent(this, &PanelEvents::Maximize);
        P->OnEndCollapsExpand = TNotifyEvent(this, &PanelEvents::End);
        P->OnClose = TNotifyEvent(this, &PanelEvents::Close);
        P->OnCaptionClick = TNotifyEvent(this, &PanelEvents::CaptionClick);
        P->OnCaptionDBlClick = TNotifyEvent(this, &PanelEvents::CaptionDblClick);
        P->OnAnchorClick = TAnchorEvent(this, &PanelEvents::AnchorClick);
        P->OnEndMoveSize = TNotifyEvent(this, &PanelEvents::EndMoveSize);
    }
    std::vector<String> Log;
};

std::vector<String> gLinks;
void RecordLink(const String& Link) { gLinks.push_back(Link); }

// Where a panel's render shows Color, in client coordinates (empty when
// nowhere).
TRect DrawnIn(TCustomAdvPanel* P, TColor Color) {
    auto bmp = RenderControl(P);
    const int o = (P->GetWidth() - P->GetClientWidth()) / 2;
    TRect drawn(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < P->GetClientHeight(); ++y)
        for (int x = 0; x < P->GetClientWidth(); ++x)
            if (bmp->Pixel(o + x, o + y) == Color)
                drawn = TRect(std::min(drawn.Left, x), std::min(drawn.Top, y), std::max(drawn.Right, x + 1),
                              std::max(drawn.Bottom, y + 1));
    return drawn;
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOfficeClasses();
        Shown = std::make_unique<ShownForm>(500, 400, 100, 100);
        Links.emplace(RecordLink);
        gLinks.clear();
    }
    void TearDown() override {
        Links.reset();
        Shown.reset();
    }
    TCustomAdvPanel* MakePanel(int L = 10, int T = 10, int W = 200, int H = 150) {
        auto* p = Create<TAdvPanel>(Shown->Form);
        p->SetParent(Shown->Form);
        p->SetBounds(L, T, W, H);
        p->SetCollapsDelay(0);
        p->GetPanelCaption()->SetVisible(true);
        Events.Wire(p);
        PumpPending();
        return p;
    }
    void Click(TWinControl* C, int X, int Y) {
        SendMouse(C, WM_MOUSEMOVE, X, Y);
        SendMouse(C, WM_LBUTTONDOWN, X, Y, MK_LBUTTON);
        SendMouse(C, WM_LBUTTONUP, X, Y);
    }
    std::unique_ptr<ShownForm> Shown;
    std::optional<TOpenLinkStandIn> Links;
    PanelEvents Events;
};

TEST_F(PanelTest, CollapseAndExpandByCaptionPositionWithTheirEvents) {
    struct Case {
        TCaptionPosition Position;
        bool StatusBar;
        int BorderWidth;
        bool Shadow;
        int Steps;
        int CollapsedExtent;  // height (caption at the top) or width
    } cases[] = {
        {cpTop, false, 0, false, 0, 18},  {cpTop, true, 0, false, 0, 36}, {cpTop, false, 1, true, 0, 21},
        {cpTop, false, 0, false, 7, 18},  {cpLeft, false, 0, false, 0, 20}, {cpRight, false, 0, false, 3, 20},
    };
    for (const Case& k : cases) {
        TCustomAdvPanel* p = MakePanel(50, 20, 203, 157);
        p->GetPanelCaption()->SetPosition(k.Position);
        p->GetStatusBar()->SetVisible(k.StatusBar);
        p->SetBorderWidth(k.BorderWidth);
        p->SetBorderShadow(k.Shadow);
        p->SetCollapsSteps(k.Steps);
        p->SetCollapsColor(clRed);
        const TColor color = p->GetColor();
        const bool top = k.Position == cpTop;
        const int right = p->GetLeft() + p->GetWidth();
        Events.Log.clear();
        p->SetCollaps(true);
        EXPECT_EQ(top ? p->GetHeight() : p->GetWidth(), k.CollapsedExtent) << k.Position << "/" << k.Steps;
        EXPECT_EQ(p->GetFullHeight(), top ? 157 : 203);
        EXPECT_EQ(Events.Log, (std::vector<String>{L"min", L"end"}));
        // The collapse colour only with an animation.
        EXPECT_EQ(p->GetColor(), k.Steps > 0 ? clRed : color);
        if (k.Position == cpRight) {
            EXPECT_EQ(p->GetLeft() + p->GetWidth(), right) << "the right edge stays";
        }
        Events.Log.clear();
        p->SetCollaps(false);
        EXPECT_EQ(p->GetHeight(), 157);
        EXPECT_EQ(p->GetWidth(), 203);
        EXPECT_EQ(p->GetColor(), color);
        if (k.Position == cpRight) {
            EXPECT_EQ(p->GetLeft() + p->GetWidth(), right);
        }
        EXPECT_EQ(Events.Log, (std::vector<String>{L"max", L"end"}));
        // The same value again: only the end of the change.
        Events.Log.clear();
        p->SetCollaps(false);
        EXPECT_EQ(Events.Log, (std::vector<String>{L"end"}));
        delete p;
    }
}

TEST_F(PanelTest, CollapsingHidesChildrenBelowTheCaptionOnly) {
    TCustomAdvPanel* p = MakePanel();
    auto child = [&](int top, bool visible) {
        auto* c = Create<TPanel>(Shown->Form);
        c->SetParent(p);
        c->SetBounds(5, top, 30, 10);
        c->SetVisible(visible);
        return c;
    };
    TPanel* onCaption = child(2, true);
    TPanel* body = child(40, true);
    TPanel* hidden = child(60, false);
    p->SetCollaps(true);
    EXPECT_TRUE(onCaption->GetVisible());
    EXPECT_FALSE(body->GetVisible());
    p->SetCollaps(false);
    EXPECT_TRUE(body->GetVisible());
    EXPECT_FALSE(hidden->GetVisible()) << "a child hidden before stays hidden";
}

// A child hidden before the collapse that leaves the panel while it is
// collapsed is forgotten: a hidden child the panel gets later, even one made
// where the freed child was, is shown by the expand like any other.
TEST_F(PanelTest, AHiddenChildThatLeavesTheCollapsedPanelIsForgotten) {
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "freed" : "moved away and back");
        TCustomAdvPanel* p = MakePanel();
        // A heap hands a freed block out again; here the block stays the
        // test's, so the next child is made exactly where the freed one was.
        void* place = ::operator new(sizeof(TPanel));
        auto child = [&] {
            auto* c = ::new (place) TPanel(Shown->Form);
            c->AfterConstruction();
            c->SetVisible(false);
            c->SetParent(p);
            c->SetBounds(5, 60, 30, 10);
            return c;
        };
        TPanel* hidden = child();
        p->SetCollaps(true);
        TPanel* later = hidden;
        if (freed) {
            hidden->BeforeDestruction();
            hidden->~TPanel();
            later = child();
        } else {
            hidden->SetParent(Shown->Form);
            hidden->SetParent(p);
        }
        p->SetCollaps(false);
        EXPECT_TRUE(later->GetVisible());
        delete later;
        delete p;
    }
}

TEST_F(PanelTest, CaptionButtonsAreDrawnAndWorkThroughRealClicks) {
    TCustomAdvPanel* p = MakePanel();
    TPanelCaption* c = p->GetPanelCaption();
    c->SetCloseButton(true);
    c->SetMinMaxButton(true);
    c->SetColor(clNavy);
    c->SetCloseButtonColor(clYellow);
    c->SetMinMaxButtonColor(clLime);
    auto bmp = RenderControl(p);
    EXPECT_GT(bmp->Count(clYellow, TRect(p->GetWidth() - 20, 0, p->GetWidth(), 20)), 5) << "the close cross";
    EXPECT_GT(bmp->Count(clLime, TRect(p->GetWidth() - 40, 0, p->GetWidth() - 12, 20)), 5) << "the min/max triangle";
    // Min/max: toggles once even with MinMaxCaption; a click on the bar toggles too.
    c->SetMinMaxCaption(true);
    TRect mm = p->MinMaxClickRect();
    Events.Log.clear();
    Click(p, (mm.Left + mm.Right) / 2, (mm.Top + mm.Bottom) / 2);
    EXPECT_TRUE(p->GetCollaps());
    EXPECT_EQ(Events.Log, (std::vector<String>{L"min", L"end", L"caption"}));
    Events.Log.clear();
    Click(p, 30, 8);
    EXPECT_FALSE(p->GetCollaps());
    EXPECT_EQ(Events.Log, (std::vector<String>{L"max", L"end", L"caption"}));
    // Double click on the caption bar.
    Events.Log.clear();
    SendMouse(p, WM_LBUTTONDBLCLK, 30, 8, MK_LBUTTON);
    EXPECT_EQ(Events.Log.back(), L"dblcaption");
    // Close hides; with FreeOnClose the panel frees itself, no caption click.
    TRect close = p->CloseButtonRect();
    Events.Log.clear();
    Click(p, (close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2);
    EXPECT_FALSE(p->GetVisible());
    EXPECT_EQ(Events.Log, (std::vector<String>{L"close"}));
    TCustomAdvPanel* q = MakePanel(220, 10);
    q->SetName(L"FreesItself");
    q->GetPanelCaption()->SetCloseButton(true);
    q->SetFreeOnClose(true);
    close = q->CloseButtonRect();
    Events.Log.clear();
    Click(q, (close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2);
    EXPECT_EQ(Shown->Form->FindComponent(L"FreesItself"), nullptr);
    EXPECT_EQ(Events.Log, (std::vector<String>{L"close"}));
}

TEST_F(PanelTest, LinksOpenThroughTheShellOrReachOnAnchorClick) {
    TCustomAdvPanel* p = MakePanel();
    p->GetPanelCaption()->SetVisible(false);
    p->SetPanelText(L"<a href=\"mailto:unit@example.org\">MMMMMM</a><br><a href=\"step3\">SSSSSS</a>");
    std::vector<TPoint> at;
    std::set<String> seen;
    TRect link;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; x += 2) {
            String a = p->HitTestAnchor(x, y, link);
            if (!a.empty() && seen.insert(a).second) at.push_back(TPoint(x + 2, y + 2));
        }
    ASSERT_EQ(at.size(), 2u);
    for (const TPoint& pt : at) Click(p, pt.X, pt.Y);
    EXPECT_EQ(gLinks, (std::vector<String>{L"mailto:unit@example.org"}));
    EXPECT_EQ(Events.Log, (std::vector<String>{L"anchor:step3"}));
    // Hover: the link under the mouse takes the hover font colour.
    p->SetHover(true);
    p->SetHoverFontColor(clRed);
    SendMouse(p, WM_MOUSEMOVE, at[1].X, at[1].Y);
    EXPECT_EQ(p->GetCursor(), crHandPoint);
    EXPECT_GT(RenderControl(p)->Count(clRed, TRect(0, 0, 100, 60)), 5);
    SendMouse(p, WM_MOUSEMOVE, 150, 120);
    EXPECT_EQ(p->GetCursor(), crDefault);
    EXPECT_EQ(RenderControl(p)->Count(clRed, TRect(0, 0, 100, 60)), 0);
    // AnchorHint: the hint is the anchor, as OnAnchorHint leaves it.
    p->SetAnchorHint(true);
    p->OnAnchorHint = TAnchorHintEvent(&Events, &PanelEvents::AnchorHint);
    THintInfo info;
    info.CursorPos = at[1];
    EXPECT_EQ(SendMessage(p->GetHandle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.HintStr, L"Step: step3");
}

// Under a border width the body text lies on the client rectangle, and its
// links are found there: a bottom-aligned link where it is drawn.
TEST_F(PanelTest, ALinkUnderABorderWidthIsFoundWhereItIsDrawn) {
    TCustomAdvPanel* p = MakePanel(10, 10, 200, 150);
    p->GetPanelCaption()->SetVisible(false);
    p->SetBorderWidth(4);
    p->SetURLColor(clRed);
    p->SetTextVAlign(tvaBottom);
    p->SetPanelText(L"<a href=\"step3\">SSSSSS</a>");
    const int o = (p->GetWidth() - p->GetClientWidth()) / 2;
    ASSERT_EQ(o, 4);
    auto bmp = RenderControl(p);
    int drawnTop = INT_MAX, drawnBottom = INT_MIN, column = -1;
    for (int y = 0; y < p->GetClientHeight(); ++y)
        for (int x = 0; x < p->GetClientWidth(); ++x)
            if (bmp->Pixel(o + x, o + y) == clRed) {
                drawnTop = std::min(drawnTop, y), drawnBottom = std::max(drawnBottom, y);
                if (column < 0) column = x;
            }
    ASSERT_GE(column, 0);
    int foundTop = INT_MAX, foundBottom = INT_MIN;
    TRect link;
    for (int y = 0; y < p->GetClientHeight(); ++y)
        if (p->HitTestAnchor(column + 1, y, link) == L"step3")
            foundTop = std::min(foundTop, y), foundBottom = std::max(foundBottom, y);
    ASSERT_LE(foundTop, foundBottom);
    EXPECT_LE(std::abs(foundTop - drawnTop), 3) << foundTop << " against " << drawnTop;
    EXPECT_LE(std::abs(foundBottom - drawnBottom), 3) << foundBottom << " against " << drawnBottom;
}

// A caption link answers where the caption draws it: beside the caption
// buttons and by the caption's own indent, whatever the body text's indents;
// a click on a caption button opens no link.
TEST_F(PanelTest, ACaptionLinkIsFoundWhereTheCaptionDrawsIt) {
    struct Case {
        TCaptionButtonPosition Buttons;
        bool MinMax;
        int Indent, TopIndent, CaptionIndent;
    } cases[] = {
        {cbpLeft, false, 0, 0, 0},   // the close button on the left
        {cbpLeft, true, 0, 0, 6},    // both buttons on the left, a caption indent
        {cbpRight, false, 40, 0, 0}, // a body indent
        {cbpRight, false, 0, 12, 0}, // a body top indent
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << k.Buttons << " minmax " << k.MinMax << " indent " << k.Indent
                                        << " top " << k.TopIndent << " caption indent " << k.CaptionIndent);
        TCustomAdvPanel* p = MakePanel();
        TPanelCaption* c = p->GetPanelCaption();
        c->SetHeight(24);
        c->SetColor(clNavy);
        c->SetCloseButton(true);
        c->SetCloseButtonColor(clYellow);
        c->SetMinMaxButton(k.MinMax);
        c->SetButtonPosition(k.Buttons);
        c->SetIndent(k.CaptionIndent);
        c->SetText(L"<a href=\"step3\">SSSSSS</a>");
        p->SetURLColor(clRed);
        p->SetIndent(k.Indent);
        p->SetTopIndent(k.TopIndent);
        auto bmp = RenderControl(p);
        TRect drawn(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < p->GetClientWidth(); ++x)
                if (bmp->Pixel(x, y) == clRed)
                    drawn = TRect(std::min(drawn.Left, x), std::min(drawn.Top, y), std::max(drawn.Right, x + 1),
                                  std::max(drawn.Bottom, y + 1));
        ASSERT_LT(drawn.Left, drawn.Right) << "the link is drawn in the caption";
        TRect link;
        const TPoint mid((drawn.Left + drawn.Right) / 2, (drawn.Top + drawn.Bottom) / 2);
        EXPECT_EQ(p->HitTestAnchor(drawn.Left + 1, mid.Y, link), L"step3");
        EXPECT_EQ(p->HitTestAnchor(drawn.Right - 2, mid.Y, link), L"step3");
        const TRect close = p->CloseButtonRect();
        const TPoint onClose((close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2);
        EXPECT_EQ(p->HitTestAnchor(onClose.X, onClose.Y, link), L"");
        // Through the mouse: the drawn link opens, the close button closes.
        Events.Log.clear();
        Click(p, mid.X, mid.Y);
        EXPECT_EQ(std::count(Events.Log.begin(), Events.Log.end(), L"anchor:step3"), 1);
        Events.Log.clear();
        Click(p, onClose.X, onClose.Y);
        EXPECT_EQ(Events.Log, (std::vector<String>{L"close"}));
        EXPECT_TRUE(gLinks.empty());
    }
}

// A body link answers where the body text draws it, wherever the vertical
// alignment, a status bar or an ellipsis puts it: found by its
// colour, it answers at its middle (and a click there reaches OnAnchorClick)
// and nowhere away from its pixels; a link the ellipsis leaves undrawn
// answers nowhere.
TEST_F(PanelTest, ABodyLinkIsFoundWhereTheBodyDrawsIt) {
    const String words = L"Plain words that fill a line ";
    const String link = L"<a href=\"step3\">SSSSSS</a>";
    struct Case {
        const wchar_t* Name;
        String Text;
        TTextVAlignment Align;
        int StatusBar;  // its height; 0 hides it
        bool Ellipsis;
    } cases[] = {
        {L"centred", link, tvaCenter, 0, false},
        {L"bottom, above a status bar", link, tvaBottom, 30, false},
        {L"ellipsis", link + L" " + words + words + L"<a href=\"past\">TTTTTT</a>", tvaTop, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TCustomAdvPanel* p = MakePanel();
        ASSERT_NE(p->GetBevelOuter(), bvNone);
        p->GetPanelCaption()->SetHeight(24);
        p->SetURLColor(clRed);
        p->SetTextVAlign(k.Align);
        p->SetEllipsis(k.Ellipsis);
        p->GetStatusBar()->SetVisible(k.StatusBar > 0);
        if (k.StatusBar > 0) p->GetStatusBar()->SetHeight(k.StatusBar);
        p->SetPanelText(k.Text);
        const TRect drawn = DrawnIn(p, clRed);
        ASSERT_LT(drawn.Left, drawn.Right) << "the link is drawn";
        const TPoint mid((drawn.Left + drawn.Right) / 2, (drawn.Top + drawn.Bottom) / 2);
        TRect r;
        EXPECT_EQ(p->HitTestAnchor(mid.X, mid.Y, r), L"step3") << "at " << mid.X << "," << mid.Y;
        // Away from the link nothing answers: down the column and along the
        // row through its middle, and (past the ellipsis) anywhere. The
        // answer covers the link's line box, a little more than its ink.
        std::vector<TPoint> probes;
        for (int y = 0; y < p->GetClientHeight(); ++y) probes.push_back(TPoint(mid.X, y));
        for (int x = 0; x < p->GetClientWidth(); x += 2) probes.push_back(TPoint(x, mid.Y));
        if (k.Ellipsis)
            for (int y = 0; y < p->GetClientHeight(); y += 4)
                for (int x = 0; x < p->GetClientWidth(); x += 4) probes.push_back(TPoint(x, y));
        const TRect around(drawn.Left - 3, drawn.Top - 5, drawn.Right + 3, drawn.Bottom + 5);
        int stray = 0;
        String first;
        for (const TPoint& at : probes) {
            const String a = p->HitTestAnchor(at.X, at.Y, r);
            if (a.empty() || (a == L"step3" && at.X >= around.Left && at.X < around.Right && at.Y >= around.Top &&
                              at.Y < around.Bottom))
                continue;
            if (stray++ == 0) first = a + L" at " + IntToStr(at.X) + L"," + IntToStr(at.Y);
        }
        EXPECT_EQ(stray, 0) << "first: " << first << "; drawn at " << drawn.Left << "," << drawn.Top << "-"
                            << drawn.Right << "," << drawn.Bottom;
        Events.Log.clear();
        Click(p, mid.X, mid.Y);
        EXPECT_EQ(Events.Log, (std::vector<String>{L"anchor:step3"}));
        delete p;
    }
}

// With an ellipsis, a link that starts too near the line's end to be drawn
// answers nowhere: at each width just short of the one that first shows it,
// no point of the panel answers with it.
TEST_F(PanelTest, AnEllipsisLinkLeftUndrawnAnswersNowhere) {
    TCustomAdvPanel* p = MakePanel();
    p->GetPanelCaption()->SetHeight(24);
    p->SetURLColor(clRed);
    p->SetEllipsis(true);
    p->SetPanelText(L"Plain words <a href=\"near\">TTTTTT</a>");
    auto shown = [&] {
        const TRect drawn = DrawnIn(p, clRed);
        return drawn.Left < drawn.Right;
    };
    int w = 200;
    ASSERT_TRUE(shown());
    while (w > 20 && shown()) p->SetWidth(--w);
    ASSERT_FALSE(shown()) << "no width leaves the link undrawn";
    int stray = 0;
    String first;
    for (int k = 0; k < 12; ++k, p->SetWidth(--w)) {
        ASSERT_FALSE(shown()) << "width " << w;
        TRect r;
        for (int y = 24; y < std::min(p->GetClientHeight(), 84); y += 2)
            for (int x = 0; x < p->GetClientWidth(); ++x)
                if (p->HitTestAnchor(x, y, r) == L"near" && stray++ == 0)
                    first = L"width " + IntToStr(w) + L" at " + IntToStr(x) + L"," + IntToStr(y);
    }
    EXPECT_EQ(stray, 0) << "first: " << first;
}

// A wrapped link answers on the line it is drawn on at every width, also
// where a line breaks a pixel or two from the panel's edge: the painter and
// the hit test lay the text out in one room.
TEST_F(PanelTest, AWrappedBodyLinkAnswersOnTheLineItIsDrawnOn) {
    TCustomAdvPanel* p = MakePanel();
    p->GetPanelCaption()->SetHeight(24);
    p->SetURLColor(clRed);
    p->SetPanelText(L"Plain words that fill a line and wrap <a href=\"step3\">SSSSSS</a>");
    int missed = 0;
    String first;
    for (int w = 100; w <= 200; ++w) {
        p->SetWidth(w);
        const TRect drawn = DrawnIn(p, clRed);
        ASSERT_LT(drawn.Left, drawn.Right) << "width " << w;
        TRect r;
        const TPoint mid((drawn.Left + drawn.Right) / 2, (drawn.Top + drawn.Bottom) / 2);
        if (p->HitTestAnchor(mid.X, mid.Y, r) != L"step3" && missed++ == 0)
            first = L"width " + IntToStr(w) + L" at " + IntToStr(mid.X) + L"," + IntToStr(mid.Y);
    }
    EXPECT_EQ(missed, 0) << "first: " << first;
}

// A hovered link is drawn in the hover colours: when the mouse leaves it for
// plain caption or plain text, the link is repainted, so no hover look stays
// behind on the screen.
TEST_F(PanelTest, LeavingAHoveredLinkRepaintsIt) {
    struct Case {
        const wchar_t* Name;
        bool InCaption;
    } cases[] = {{L"caption", true}, {L"body", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TCustomAdvPanel* p = MakePanel();
        p->SetHover(true);
        TPanelCaption* c = p->GetPanelCaption();
        c->SetHeight(24);
        const String text = L"<a href=\"step3\">SSSSSS</a>";
        if (k.InCaption)
            c->SetText(text);
        else
            p->SetPanelText(text);
        TPoint on(-1, -1), off(-1, -1);
        TRect link;
        const int top = k.InCaption ? 0 : 24, bottom = k.InCaption ? 24 : p->GetClientHeight();
        for (int y = top; y < bottom && on.X < 0; ++y)
            for (int x = 0; x < p->GetClientWidth() && on.X < 0; ++x)
                if (p->HitTestAnchor(x, y, link) == L"step3") on = TPoint(x + 2, y + 2);
        ASSERT_GE(on.X, 0);
        off = TPoint(on.X, k.InCaption ? on.Y : bottom - 10);
        off.X = k.InCaption ? p->GetClientWidth() / 2 + 40 : on.X;
        ASSERT_EQ(p->HitTestAnchor(off.X, off.Y, link), L"");
        SendMouse(p, WM_MOUSEMOVE, on.X, on.Y);
        ASSERT_EQ(p->GetCursor(), crHandPoint);
        ValidateRect(p->GetHandle(), nullptr);
        SendMouse(p, WM_MOUSEMOVE, off.X, off.Y);
        EXPECT_EQ(p->GetCursor(), crDefault);
        RECT update;
        EXPECT_TRUE(GetUpdateRect(p->GetHandle(), &update, FALSE)) << "the link left is repainted";
        delete p;
    }
}

TEST_F(PanelTest, CanMoveAndCanSizeAnswerTheHitTestAndMoveWithTheMouse) {
    TCustomAdvPanel* p = MakePanel(40, 40, 200, 150);
    auto hit = [&](int x, int y) {
        TPoint s = p->ClientToScreen(TPoint(x, y));
        return SendMessage(p->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y));
    };
    EXPECT_EQ(hit(50, 8), HTCLIENT);
    EXPECT_EQ(hit(198, 148), HTCLIENT);
    p->SetCanMove(true);
    p->SetCanSize(true);
    EXPECT_EQ(hit(50, 8), HTCAPTION);
    EXPECT_EQ(hit(198, 148), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(100, 148), HTBOTTOM);
    EXPECT_EQ(hit(198, 80), HTRIGHT);
    p->SetFixedHeight(true);
    EXPECT_EQ(hit(100, 148), HTCLIENT);
    p->SetFixedHeight(false);
    // A real drag of the caption moves the panel; a drag of the corner
    // sizes it. The whole gesture is queued before the system's move loop
    // runs, so the loop finds the release waiting.
    Shown->Raise();
    auto drag = [&](TPoint from, int dx, int dy) {
        const int sw = GetSystemMetrics(SM_CXSCREEN) - 1, sh = GetSystemMetrics(SM_CYSCREEN) - 1;
        auto at = [&](int x, int y, DWORD flags) {
            INPUT in{};
            in.type = INPUT_MOUSE;
            in.mi.dx = MulDiv(x, 65535, sw);
            in.mi.dy = MulDiv(y, 65535, sh);
            in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
            return in;
        };
        std::vector<INPUT> gesture{at(from.X, from.Y, 0), at(from.X, from.Y, MOUSEEVENTF_LEFTDOWN)};
        for (int i = 1; i <= 5; ++i) gesture.push_back(at(from.X + dx * i / 5, from.Y + dy * i / 5, 0));
        gesture.push_back(at(from.X + dx, from.Y + dy, MOUSEEVENTF_LEFTUP));
        SendInput(UINT(gesture.size()), gesture.data(), sizeof(INPUT));
    };
    drag(p->ClientToScreen(TPoint(60, 8)), 30, 24);
    EXPECT_TRUE(PumpAppUntil([&] { return p->GetLeft() == 70 && p->GetTop() == 64; }, 3000))
        << p->GetLeft() << "," << p->GetTop();
    PumpPending();
    drag(p->ClientToScreen(TPoint(198, 148)), 20, 10);
    EXPECT_TRUE(PumpAppUntil([&] { return p->GetWidth() == 220 && p->GetHeight() == 160; }, 3000))
        << p->GetWidth() << "x" << p->GetHeight();
    EXPECT_EQ(p->GetFullHeight(), 160) << "user sizing sets the expanded extent";
    EXPECT_EQ(std::count(Events.Log.begin(), Events.Log.end(), String(L"endmovesize")), 2);
}

// The caption bar that moves the panel ends where the caption buttons begin
// on the client rectangle, under a border width or a single border too:
// past that line a press is the button's click, not a window move.
TEST_F(PanelTest, TheMovingCaptionBarStopsAtTheButtonsInsideAnyBorder) {
    struct Row {
        TCaptionPosition Position;
        TCaptionButtonPosition Buttons;
        int BorderWidth;
        TBorderStyle Border;
    };
    std::vector<Row> rows;
    for (auto [pos, bp] : {std::pair{cpTop, cbpRight}, std::pair{cpLeft, cbpLeft}, std::pair{cpRight, cbpRight}})
        for (auto [bw, bs] : {std::pair{4, bsNone}, std::pair{0, bsSingle}, std::pair{3, bsSingle}})
            rows.push_back({pos, bp, bw, bs});
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "caption " << row.Position << " buttons " << row.Buttons << " border width "
                                        << row.BorderWidth << " style " << row.Border);
        TCustomAdvPanel* p = MakePanel(40, 40, 200, 150);
        TPanelCaption* c = p->GetPanelCaption();
        c->SetPosition(row.Position);
        c->SetButtonPosition(row.Buttons);
        c->SetCloseButton(true);
        c->SetMinMaxButton(true);
        p->SetBorderWidth(row.BorderWidth);
        p->SetBorderStyle(row.Border);
        p->SetCanMove(true);
        PumpPending();
        const int cw = p->GetClientWidth(), ch = p->GetClientHeight(), bar = c->GetHeight();
        ASSERT_LT(cw, p->GetWidth());
        const int edge = (row.Position == cpTop ? cw : ch) - 2 * p->CaptionButtonSize(true);
        // Along the bar, from well before the buttons to the client's end.
        for (int along = edge - 20; along < (row.Position == cpTop ? cw : ch); ++along) {
            TPoint at = row.Position == cpTop ? TPoint(along, bar / 2)
                        : row.Position == cpLeft ? TPoint(bar / 2, along)
                                                 : TPoint(cw - 3, along);
            TPoint s = p->ClientToScreen(at);
            LRESULT hit = SendMessage(p->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y));
            EXPECT_EQ(hit, along < edge ? HTCAPTION : HTCLIENT) << at.X << "," << at.Y;
        }
        // The middle of each button, where a person presses it.
        TRect mm = p->MinMaxClickRect();
        TPoint s = p->ClientToScreen(TPoint((mm.Left + mm.Right) / 2, (mm.Top + mm.Bottom) / 2));
        ASSERT_EQ(SendMessage(p->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y)), HTCLIENT);
        TRect close = p->CloseButtonRect();
        s = p->ClientToScreen(TPoint((close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2));
        ASSERT_EQ(SendMessage(p->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y)), HTCLIENT);
        delete p;
    }
}

TEST_F(PanelTest, PositionIsStoredAndLoaded) {
    TempDir dir;
    TCustomAdvPanel* p = MakePanel(30, 40, 220, 170);
    p->GetPosition()->SetLocation(clInifile);
    p->GetPosition()->SetKey(dir.File(L"panels.ini"));
    p->GetPosition()->SetSection(L"Steps");
    p->SetCollaps(true);
    p->SavePosition();
    {
        TIniFile ini(dir.File(L"panels.ini"));
        EXPECT_EQ(ini.ReadInteger(L"Steps", L"FullHeight", 0), 170);
        EXPECT_EQ(ini.ReadInteger(L"Steps", L"Collaps", 0), 1);
        EXPECT_EQ(ini.ReadInteger(L"Steps", L"Left", 0), 30);
    }
    p->SetCollaps(false);
    p->SetBounds(0, 0, 100, 100);
    p->LoadPosition();
    EXPECT_EQ(p->GetLeft(), 30);
    EXPECT_EQ(p->GetTop(), 40);
    EXPECT_TRUE(p->GetCollaps());
    EXPECT_EQ(p->GetFullHeight(), 170);
    p->SetCollaps(false);
    EXPECT_EQ(p->GetHeight(), 170);
    // Position.Save: saved when the panel goes, loaded when one is read.
    p->GetPosition()->SetSave(true);
    p->SetBounds(55, 65, 210, 160);
    delete p;
    {
        TIniFile ini(dir.File(L"panels.ini"));
        EXPECT_EQ(ini.ReadInteger(L"Steps", L"Left", 0), 55);
        EXPECT_EQ(ini.ReadInteger(L"Steps", L"Collaps", 1), 0);
    }
    p = MakePanel(0, 0, 100, 100);
    p->GetPosition()->SetLocation(clInifile);
    p->GetPosition()->SetKey(dir.File(L"panels.ini"));
    p->GetPosition()->SetSection(L"Steps");
    // A missing section keeps position and size and expands.
    p->LoadPosition();
    EXPECT_EQ(p->GetLeft(), 55);
    EXPECT_EQ(p->GetWidth(), 210);
    p->GetPosition()->SetSection(L"Nowhere");
    p->SetCollaps(true);
    p->LoadPosition();
    EXPECT_FALSE(p->GetCollaps());
    EXPECT_EQ(p->GetLeft(), 55);
}

// A place that cannot be saved as the panel goes (its ini file is a folder)
// is said through the application's exception handling; the panel goes and
// the program with it.
TEST_F(PanelTest, APlaceThatCannotBeSavedAsThePanelGoesIsSaid) {
    TempDir dir;
    static std::vector<String> shown;
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    const String folder = dir.File(L"folder.ini");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    TCustomAdvPanel* p = MakePanel(30, 40, 220, 170);
    ASSERT_TRUE(p->HandleAllocated());
    p->GetPosition()->SetLocation(clInifile);
    p->GetPosition()->SetKey(folder);
    p->GetPosition()->SetSection(L"Steps");
    p->GetPosition()->SetSave(true);
    shown.clear();
    delete p;
    EXPECT_EQ(shown, std::vector<String>{L"Unable to write to " + folder});
}

// A panel that counts the styler's pushes.
class TCountingPanel : public TAdvPanel {
    T_CLASS(TCountingPanel, TAdvPanel)
public:
    using TAdvPanel::TAdvPanel;
    void ApplySettings(TAdvPanelSettings* Settings) override {
        ++Applied;
        TAdvPanel::ApplySettings(Settings);
    }
    int Applied = 0;
};

TEST_F(PanelTest, TheStylerPushesEachStyleRowOnceAndKeepsCaptionButtons) {
    auto* styler = Create<TAdvPanelStyler>(Shown->Form);
    auto* p = Create<TCountingPanel>(Shown->Form);
    p->SetParent(Shown->Form);
    p->GetPanelCaption()->SetCloseButton(true);
    p->SetStyler(styler);
    // A panel of another owner is never updated.
    TCountingPanel stranger(nullptr);
    stranger.SetStyler(styler);
    struct Row {
        TAdvPanelStyle Style;
        TColor Color, ColorTo, ColorMirror, BorderColor, CaptionColor, CaptionColorTo, StatusColor;
        TCaptionShape Shape;
        TShadeType Shade;
    } rows[] = {
        {psOffice2007Luna, 0xFAF1E9, 0xEDD8C7, 0xEDD8C7, 0xFFD2AF, 0xFFEFE3, 0xFFD2AF, 0xF7E3D3, csRectangle, stNormal},
        {psOffice2003Blue, 0xFDEADA, 0xE4AE88, clNone, 0x808080, 0xD68759, 0x933803, 0xE08F65, csRectangle, stNormal},
        {psXP, 0xFFFFFF, 0xE3F0F2, clNone, 0x808080, clHighlight, 0xFF0000, 0xE3F0F2, csRectangle, stNormal},
        {psKelm, 0xFFFFFF, 0xE4E4E4, clNone, 0x808080, 0xFFFFFF, clNone, 0xDEDEDE, csRectangle, stRMetal},
        {psClassic, clBtnFace, clNone, clNone, 0x808080, 0xFFFFFF, clNone, clBtnFace, csRectangle, stNormal},
    };
    for (const Row& r : rows) {
        p->Applied = 0;
        styler->SetStyle(r.Style);
        EXPECT_EQ(p->Applied, 1) << "one push per style";
        EXPECT_EQ(p->GetColor(), r.Color) << r.Style;
        EXPECT_EQ(p->GetColorTo(), r.ColorTo) << r.Style;
        EXPECT_EQ(p->GetColorMirror(), r.ColorMirror) << r.Style;
        EXPECT_EQ(p->GetBorderColor(), r.BorderColor) << r.Style;
        EXPECT_EQ(p->GetPanelCaption()->GetColor(), r.CaptionColor) << r.Style;
        EXPECT_EQ(p->GetPanelCaption()->GetColorTo(), r.CaptionColorTo) << r.Style;
        EXPECT_EQ(p->GetPanelCaption()->GetShadeType(), r.Shade) << r.Style;
        EXPECT_EQ(p->GetStatusBar()->GetColor(), r.StatusColor) << r.Style;
        EXPECT_TRUE(p->GetPanelCaption()->GetCloseButton()) << "caption buttons stay the panel's";
        EXPECT_FALSE(p->GetPanelCaption()->GetMinMaxButton());
    }
    EXPECT_EQ(stranger.Applied, 1) << "only its own SetStyler";
    // Following the system: the Office 2003 style of the colour scheme.
    styler->SetStyle(psOffice2007Luna);
    styler->SetAutoThemeAdapt(true);
    SendMessage(styler->GetNotifierWindow()->GetHandle(), WM_THEMECHANGED, 0, 0);
    const TAdvPanelStyle expected[] = {psOffice2003Classic, psOffice2003Blue, psOffice2003Olive, psOffice2003Silver};
    EXPECT_EQ(styler->GetStyle(), expected[GetXPColorScheme()]);
    // Tones: custom style, flat caption in the selected colour.
    TColorTones tones;
    MakeMetroTones(false, RGB(0, 114, 198), tones);
    styler->SetColorTones(tones);
    EXPECT_EQ(styler->GetStyle(), psCustom);
    EXPECT_EQ(p->GetPanelCaption()->GetColor(), tones.Selected.BrushColor);
    EXPECT_TRUE(p->GetPanelCaption()->GetFlat());
    EXPECT_EQ(p->GetColor(), tones.Background.BrushColor);
    stranger.SetStyler(nullptr);
    // The styler streams with its settings.
    String text = WriteComponentText(styler);
    EXPECT_NE(text.find(L"Style = psCustom"), String::npos);
    EXPECT_NE(text.find(L"Settings.Caption.Flat = True"), String::npos) << text;
}

TEST_F(PanelTest, PaintingRoutinesAndShading) {
    // Gradients draw at most 32 bands.
    {
        MemoryBitmap bmp(200, 10);
        TCanvas c;
        c.SetHandle(bmp.DC());
        DrawPanelGradient(&c, clBlack, clWhite, true, TRect(0, 0, 200, 10), 64);
        std::set<TColor> colours;
        for (int x = 0; x < 200; ++x) colours.insert(bmp.Pixel(x, 5));
        EXPECT_EQ(colours.size(), 32u);
        c.SetHandle(nullptr);
    }
    EXPECT_EQ(BlendPanelColors(clBtnFace, clWhite, 100), clBtnFace);
    EXPECT_EQ(BlendPanelColors(0x000000, 0xC8C8C8, 50), 0x646464);
    struct Html {
        const wchar_t* In;
        const wchar_t* Out;
    } html[] = {
        {L"a<br>b<HR>c", L"a\r\nb\r\nc"},
        {L"<b>bold</b> <z>hidden</z>plain", L"bold plain"},
        {L"<font color=\"clRed\">red</font>", L"red"},
    };
    for (const Html& h : html) EXPECT_EQ(HtmlToPlainText(h.In), h.Out) << h.In;
    // Every shade type builds without failing, also on a square caption.
    TCustomAdvPanel* p = MakePanel(10, 10, 20, 150);
    p->GetPanelCaption()->SetColor(clRed);
    for (int st = stNormal; st <= stBitmapLStretch; ++st) {
        p->GetPanelCaption()->SetShadeType(static_cast<TShadeType>(st));
        p->GetPanelCaption()->SetHeight(20);
        RenderControl(p);
    }
    p->GetPanelCaption()->SetShadeType(stNormal);
    EXPECT_EQ(p->GetShadedHeader()->GetCanvas()->GetPixels(5, 5), clRed);
    // The Luna face: the upper half runs Color -> ColorTo, the lower half
    // ColorMirror -> ColorMirrorTo.
    p->SetBounds(10, 10, 200, 100);
    p->GetPanelCaption()->SetVisible(false);
    p->SetBorderColor(clNone);
    p->SetBevelOuter(bvNone);
    p->SetColor(0xFAF1E9);
    p->SetColorTo(0xEDD8C7);
    p->SetColorMirror(0xEDD8C7);
    p->SetColorMirrorTo(0xFFF2E7);
    auto bmp = RenderControl(p);
    EXPECT_EQ(bmp->Pixel(100, 1), 0xFAF1E9);
    EXPECT_EQ(bmp->Pixel(100, 51), 0xEDD8C7);
    // A mirror end of clNone reads as white: the lower half still runs.
    p->SetColorMirrorTo(clNone);
    bmp = RenderControl(p);
    EXPECT_EQ(bmp->Pixel(100, 51), 0xEDD8C7);
    const TColor bottom = bmp->Pixel(100, 98);
    for (int c = 0; c < 3; ++c) EXPECT_GE((bottom >> (8 * c)) & 0xFF, 0xF8) << std::hex << bottom;
}

TEST_F(PanelTest, CaptionStatusBarAndGripLieByTheCaptionPosition) {
    TCustomAdvPanel* p = MakePanel(10, 10, 200, 120);
    p->SetBevelOuter(bvNone);
    p->SetBorderColor(clNone);
    p->SetColor(clWhite);
    p->GetPanelCaption()->SetColor(clNavy);
    p->GetPanelCaption()->SetFlat(true);
    p->GetStatusBar()->SetVisible(true);
    p->GetStatusBar()->SetColor(clMaroon);
    p->GetStatusBar()->SetColorTo(clNone);
    p->SetCanSize(true);
    struct Case {
        TCaptionPosition Position;
        TPoint Caption, StatusBar, Body, Grip;
    } cases[] = {
        {cpTop, TPoint(100, 5), TPoint(100, 110), TPoint(100, 60), TPoint(196, 115)},
        {cpLeft, TPoint(5, 60), TPoint(190, 60), TPoint(100, 60), TPoint(196, 115)},
        {cpRight, TPoint(195, 60), TPoint(10, 60), TPoint(100, 60), TPoint(4, 115)},
    };
    for (const Case& k : cases) {
        p->GetPanelCaption()->SetPosition(k.Position);
        auto bmp = RenderControl(p);
        EXPECT_EQ(bmp->Pixel(k.Caption.X, k.Caption.Y), clNavy) << k.Position;
        EXPECT_EQ(bmp->Pixel(k.StatusBar.X, k.StatusBar.Y), clMaroon) << k.Position;
        EXPECT_EQ(bmp->Pixel(k.Body.X, k.Body.Y), clWhite) << k.Position;
        TRect grip(k.Grip.X - 8, k.Grip.Y - 8, k.Grip.X + 4, k.Grip.Y + 4);
        EXPECT_GT(bmp->Count(0x808080, grip), 4) << "size grip " << k.Position;
    }
    // No grip while collapsed or without CanSize.
    p->GetPanelCaption()->SetPosition(cpTop);
    p->SetCanSize(false);
    EXPECT_EQ(RenderControl(p)->Count(0x808080, TRect(185, 105, 200, 120)), 0);
}

// The bevels are drawn inside the border, on the rectangle its shadow
// lines have already been taken from.
TEST_F(PanelTest, BevelsLieInsideTheBorderAndItsShadow) {
    TCustomAdvPanel* p = MakePanel(10, 10, 200, 150);
    p->GetPanelCaption()->SetVisible(false);
    p->SetColor(clWhite);
    p->SetColorTo(clNone);
    p->SetBorderColor(clNavy);
    p->SetBorderWidth(1);
    p->SetBorderShadow(true);
    p->SetBevelInner(bvNone);
    p->SetBevelOuter(bvLowered);
    p->SetBevelWidth(1);
    auto bmp = RenderControl(p);
    // The face lies inside the border width, on the client rectangle.
    const int o = (p->GetWidth() - p->GetClientWidth()) / 2;
    ASSERT_GT(o, 0);
    const int right = o + p->GetClientWidth() - 3, bottom = o + p->GetClientHeight() - 3;
    // The lowered bevel's light edges lie on the border's right and bottom
    // lines (the shadow's room left out), its dark ones on the left and top.
    EXPECT_EQ(bmp->Pixel(right, o + 70), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(bmp->Pixel(o + 100, bottom), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(bmp->Pixel(o, o + 70), ColorToRGB(clBtnShadow));
    EXPECT_EQ(bmp->Pixel(o + 100, o), ColorToRGB(clBtnShadow));
    // Both shadow lines show, right and below.
    const TColor inner = ColorToRGB(BlendPanelColors(clNavy, clBtnFace, 50)),
                 outer = ColorToRGB(BlendPanelColors(clNavy, clBtnFace, 20));
    EXPECT_EQ(bmp->Pixel(right + 1, o + 70), inner);
    EXPECT_EQ(bmp->Pixel(right + 2, o + 70), outer);
    EXPECT_EQ(bmp->Pixel(o + 100, bottom + 1), inner);
    EXPECT_EQ(bmp->Pixel(o + 100, bottom + 2), outer);
}

// Vertically centred body text first moves below the caption's height for a
// caption on any side.
TEST_F(PanelTest, CentredTextMovesDownByASideCaptionToo) {
    TCustomAdvPanel* p = MakePanel(10, 10, 200, 150);
    p->SetColor(clWhite);
    p->SetColorTo(clNone);
    p->SetBorderColor(clNone);
    p->SetBevelOuter(bvNone);
    p->SetBevelInner(bvNone);
    p->GetFont()->SetColor(clBlack);
    p->SetPanelText(L"Body");
    p->SetTextVAlign(tvaCenter);
    p->GetPanelCaption()->SetPosition(cpLeft);
    p->GetPanelCaption()->SetHeight(40);
    p->GetPanelCaption()->SetText(L"");
    auto inkTop = [&] {
        auto bmp = RenderControl(p);
        for (int y = 0; y < p->GetHeight(); ++y)
            for (int x = 0; x < p->GetWidth(); ++x)
                if (bmp->Pixel(x, y) == clBlack) return y;
        return -1;
    };
    p->GetPanelCaption()->SetVisible(false);
    const int without = inkTop();
    p->GetPanelCaption()->SetVisible(true);
    const int with = inkTop();
    ASSERT_GE(without, 0);
    const int shift = (40 - 2 * p->GetBevelWidth()) / 2;
    EXPECT_GE(with, without + shift - 1);
    EXPECT_LE(with, without + shift + 1);
}

TEST_F(PanelTest, BackgroundPictureAndAutoSize) {
    TCustomAdvPanel* p = MakePanel(10, 10, 200, 120);
    p->GetPanelCaption()->SetVisible(false);
    p->SetBevelOuter(bvNone);
    p->SetColor(clWhite);
    TBitmap red(20, 10);
    red.GetCanvas()->GetBrush()->SetColor(clRed);
    red.GetCanvas()->FillRect(TRect(0, 0, 20, 10));
    p->GetBackground()->Assign(&red);
    ASSERT_EQ(p->GetBackground()->GetWidth(), 20);
    struct Case {
        TBackGroundPosition Position;
        TPoint Inside, Outside;
    } cases[] = {
        {bpTopLeft, TPoint(5, 5), TPoint(30, 5)},
        {bpTopRight, TPoint(200 - 1 - 20 + 5, 5), TPoint(5, 5)},
        {bpBottomLeft, TPoint(5, 120 - 1 - 10 + 3), TPoint(5, 5)},
        {bpTiled, TPoint(125, 65), TPoint(-1, -1)},
    };
    for (const Case& k : cases) {
        p->SetBackgroundPosition(k.Position);
        auto bmp = RenderControl(p);
        EXPECT_EQ(bmp->Pixel(k.Inside.X, k.Inside.Y), clRed) << k.Position;
        if (k.Outside.X >= 0) {
            EXPECT_NE(bmp->Pixel(k.Outside.X, k.Outside.Y), clRed) << k.Position;
        }
    }
    // Auto size: the text's extent plus the bevels and indents.
    p->SetPanelText(L"WWWW");
    p->GetAutoSizeSettings()->SetEnabled(true);
    const int w = p->GetWidth(), h = p->GetHeight();
    EXPECT_LT(w, 100);
    EXPECT_LT(h, 40);
    p->SetPanelText(L"WWWWWWWW<br>WWWWWWWW");
    EXPECT_GT(p->GetWidth(), w);
    EXPECT_GT(p->GetHeight(), h);

    // Settings assigned from another panel's size it by their own switches:
    // with Width off the width stays as it is.
    p->GetAutoSizeSettings()->SetEnabled(false);
    p->SetWidth(300);
    TCustomAdvPanel* source = MakePanel(10, 140, 50, 50);
    source->GetAutoSizeSettings()->SetWidth(false);
    source->GetAutoSizeSettings()->SetEnabled(true);
    p->GetAutoSizeSettings()->Assign(source->GetAutoSizeSettings());
    EXPECT_EQ(p->GetWidth(), 300);
    EXPECT_FALSE(p->GetAutoSizeSettings()->GetWidth());
    EXPECT_TRUE(p->GetAutoSizeSettings()->GetEnabled());
}

// ---------------------------------------------------------------------------
// Panel group

TEST_F(PanelTest, APanelGroupStacksItsPanelsByTheLayoutRules) {
    auto* group = Create<TAdvPanelGroup>(Shown->Form);
    group->SetParent(Shown->Form);
    group->SetBounds(0, 0, 300, 380);
    group->GetPanelCaption()->SetVisible(false);
    std::vector<TCustomAdvPanel*> panels;
    for (int h : {50, 60, 70}) {
        TCustomAdvPanel* p = group->AddPanel();
        p->SetHeight(h);
        panels.push_back(p);
    }
    group->ArrangePanels();
    struct Case {
        int Columns;
        bool HideMiddle;
        int Tops[3];
        int Lefts[3];
        int Width;
    } cases[] = {
        {1, false, {8, 66, 134}, {8, 8, 8}, 284},
        {1, true, {8, 66, 66}, {8, 8, 8}, 284},
        // Two columns: panels 0 and 1 share a row that advances by panel 1.
        {2, false, {8, 8, 76}, {8, 154, 8}, 142},
    };
    for (const Case& k : cases) {
        panels[1]->SetVisible(!k.HideMiddle);
        group->SetColumns(k.Columns);
        group->ArrangePanels();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(panels[i]->GetTop(), k.Tops[i]) << k.Columns << "/" << i;
            EXPECT_EQ(panels[i]->GetLeft(), k.Lefts[i]) << k.Columns << "/" << i;
            EXPECT_EQ(panels[i]->GetWidth(), k.Width);
        }
    }
    group->SetColumns(0);
    EXPECT_EQ(group->GetColumns(), 2) << "no column count below 1";
    group->SetColumns(1);
    panels[1]->SetVisible(true);
    // Collapsing a panel re-arranges the group.
    panels[0]->SetCollaps(true);
    EXPECT_EQ(panels[1]->GetTop(), 8 + panels[0]->GetHeight() + 8);
    group->OpenAllPanels();
    EXPECT_FALSE(panels[0]->GetCollaps());
    // The scroll bar shows exactly when the panels do not fit.
    EXPECT_FALSE(group->GetScrollBar()->GetVisible());
    panels[2]->SetHeight(300);
    EXPECT_TRUE(group->GetScrollBar()->GetVisible());
    panels[2]->SetHeight(70);
    EXPECT_FALSE(group->GetScrollBar()->GetVisible());
    // A panel that frees itself on close, or is removed, leaves the list.
    panels[1]->GetPanelCaption()->SetVisible(true);
    panels[1]->GetPanelCaption()->SetCloseButton(true);
    panels[1]->SetFreeOnClose(true);
    TRect close = panels[1]->CloseButtonRect();
    Click(panels[1], (close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2);
    EXPECT_EQ(group->PanelCount(), 2);
    group->RemovePanel(0);
    EXPECT_EQ(group->PanelCount(), 1);
    EXPECT_EQ(group->GetPanel(0), panels[2]);
    group->RemovePanel(7);
    EXPECT_EQ(group->PanelCount(), 1);
    // AppendPanel puts the new panel last in the Index order.
    TCustomAdvPanel* added = group->AppendPanel();
    EXPECT_GT(added->GetTop(), panels[2]->GetTop());
    delete group;  // frees the rest once
}

TEST_F(PanelTest, AGroupLaysPanelsSideBySideInsertsMovesAndKeepsTheirPositions) {
    auto* group = Create<TAdvPanelGroup>(Shown->Form);
    TScopeExit freeGroup([&] { delete group; });
    group->SetParent(Shown->Form);
    group->SetBounds(0, 0, 300, 200);
    group->GetPanelCaption()->SetVisible(false);
    std::vector<TCustomAdvPanel*> panels;
    for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma"}) {
        TCustomAdvPanel* p = group->AddPanel();
        p->SetName(name);
        p->SetHeight(50);
        panels.push_back(p);
    }
    // Side by side: each as high as the group less its paddings.
    group->SetGroupStyle(gsHorizontal);
    // Sizes set in code reach the group when it is told to update.
    for (TCustomAdvPanel* p : panels) p->SetWidth(80);
    group->UpdateGroup();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panels[i]->GetLeft(), 8 + i * 88) << i;
        EXPECT_EQ(panels[i]->GetTop(), 8);
        EXPECT_EQ(panels[i]->GetHeight(), 184);
    }
    EXPECT_FALSE(group->GetScrollBar()->GetVisible());
    // Too wide: a horizontal scroll bar along the bottom takes its height.
    for (TCustomAdvPanel* p : panels) p->SetWidth(120);
    group->UpdateGroup();
    EXPECT_TRUE(group->GetScrollBar()->GetVisible());
    EXPECT_EQ(group->GetScrollBar()->GetKind(), sbHorizontal);
    EXPECT_EQ(group->GetScrollBar()->GetAlign(), alBottom);
    EXPECT_EQ(panels[1]->GetLeft(), 8 + 128);
    EXPECT_EQ(panels[0]->GetHeight(), 200 - 16 - 16);
    // Back to a stack: InsertPanel numbers the panels by their list places.
    group->SetGroupStyle(gsVertical);
    TCustomAdvPanel* inserted = group->InsertPanel(1);
    ASSERT_EQ(group->PanelCount(), 4);
    EXPECT_EQ(group->GetPanel(1), inserted);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(group->GetPanel(i)->GetIndex(), i);
    // A place outside the list is the list's error, and no panel is made.
    const int children = group->GetControlCount();
    for (int bad : {-1, 5}) {
        EXPECT_THROW(group->InsertPanel(bad), EListError) << bad;
        EXPECT_EQ(group->PanelCount(), 4);
        EXPECT_EQ(group->GetControlCount(), children);
    }
    TCustomAdvPanel* last = group->InsertPanel(4);
    EXPECT_EQ(group->GetPanel(4), last);
    group->RemovePanel(4);
    group->RemovePanel(1);
    // MovePanel numbers them from the count down and stacks them by number;
    // a place outside the list is the list's error, the list left as it was.
    for (auto [from, to] : {std::pair{0, 3}, std::pair{-1, 0}}) {
        EXPECT_THROW(group->MovePanel(from, to), EListError) << from << "->" << to;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(group->GetPanel(i), panels[i]);
    }
    group->MovePanel(0, 2);
    EXPECT_EQ(group->GetPanel(2), panels[0]);
    EXPECT_EQ(panels[1]->GetIndex(), 3);
    EXPECT_EQ(panels[0]->GetIndex(), 1);
    EXPECT_LT(panels[0]->GetTop(), panels[2]->GetTop());
    EXPECT_LT(panels[2]->GetTop(), panels[1]->GetTop());
    // Positions kept under the group's key, a section per panel name, the
    // panels' own position settings left as they were.
    TempDir dir;
    group->GetPosition()->SetLocation(clInifile);
    group->GetPosition()->SetKey(dir.File(L"group.ini"));
    panels[1]->SetHeight(70);
    group->SavePanelPositions();
    {
        TIniFile ini(dir.File(L"group.ini"));
        EXPECT_EQ(ini.ReadInteger(L"Beta", L"Height", 0), 70);
        EXPECT_EQ(ini.ReadInteger(L"Gamma", L"Top", -1), panels[2]->GetTop());
    }
    EXPECT_TRUE(panels[1]->GetPosition()->GetKey().empty());
    panels[1]->SetHeight(30);
    group->LoadPanelPositions();
    EXPECT_EQ(panels[1]->GetHeight(), 70);
    EXPECT_TRUE(panels[1]->GetPosition()->GetSection().empty());
}

TEST_F(PanelTest, TheWheelOverAGroupMovesTheThumbAndThePanelsFollowAtTheNextArrangement) {
    auto* group = Create<TAdvPanelGroup>(Shown->Form);
    group->SetParent(Shown->Form);
    group->SetBounds(0, 0, 300, 200);
    group->GetPanelCaption()->SetVisible(false);
    std::vector<TCustomAdvPanel*> panels;
    for (int i = 0; i < 3; ++i) {
        TCustomAdvPanel* p = group->AddPanel();
        p->SetHeight(100);
        panels.push_back(p);
    }
    group->ArrangePanels();
    ASSERT_TRUE(group->GetScrollBar()->GetVisible());
    auto tops = [&] { return std::vector<int>{panels[0]->GetTop(), panels[1]->GetTop(), panels[2]->GetTop()}; };
    EXPECT_EQ(tops(), (std::vector<int>{8, 116, 224}));
    TPoint at = group->ClientToScreen(TPoint(100, 100));
    auto wheel = [&](int Delta) {
        SendMessageW(group->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, Delta), MAKELPARAM(at.X, at.Y));
    };
    // Twice the small change (2) a notch; the panels stay until the group
    // is next arranged.
    wheel(-WHEEL_DELTA);
    EXPECT_EQ(group->GetScrollBar()->GetPosition(), 4);
    EXPECT_EQ(tops(), (std::vector<int>{8, 116, 224}));
    group->Arrange();
    EXPECT_EQ(tops(), (std::vector<int>{4, 112, 220}));
    wheel(-WHEEL_DELTA);
    wheel(WHEEL_DELTA);
    wheel(WHEEL_DELTA);
    EXPECT_EQ(group->GetScrollBar()->GetPosition(), 0);
    EXPECT_EQ(tops(), (std::vector<int>{4, 112, 220}));
    group->Arrange();
    EXPECT_EQ(tops(), (std::vector<int>{8, 116, 224}));
    delete group;
}

// Read collapsed, a panel sets only its flag: its children stay as read
// until it is expanded, and those hidden by design stay hidden then, also
// when the stored place expands it while it is read.
TEST_F(PanelTest, APanelReadCollapsedKeepsChildrenHiddenByDesignWhenExpanded) {
    RegisterComponentClass<TPanel>();
    TempDir dir;
    const String ini = dir.File(L"panels.ini");
    {
        TIniFile store(ini);
        store.WriteInteger(L"Steps", L"Collaps", 0);
        store.WriteInteger(L"Steps", L"FullHeight", 150);
    }
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "expanded by the stored place" : "expanded afterwards");
        TForm* form = Create<TForm>(nullptr, 0);
        TScopeExit freeForm([&] { delete form; });
        const String position = stored ? L"    Position.Save = True\n"
                                         L"    Position.Location = clInifile\n"
                                         L"    Position.Key = '" + ini + L"'\n"
                                         L"    Position.Section = 'Steps'\n"
                                       : L"";
        ReadComponentText(L"object ReadForm: TForm\n"
                          L"  Width = 400\n"
                          L"  Height = 300\n"
                          L"  object Steps: TAdvPanel\n"
                          L"    Left = 10\n"
                          L"    Top = 10\n"
                          L"    Width = 200\n"
                          L"    Height = 18\n"
                          L"    Collaps = True\n"
                          L"    CollapsDelay = 0\n"
                          L"    Caption.Visible = True\n" +
                              position +
                              L"    FullHeight = 150\n"
                              L"    object Shown: TPanel\n"
                              L"      Left = 10\n"
                              L"      Top = 40\n"
                              L"      Width = 50\n"
                              L"      Height = 20\n"
                              L"    end\n"
                              L"    object Hidden: TPanel\n"
                              L"      Left = 10\n"
                              L"      Top = 70\n"
                              L"      Width = 50\n"
                              L"      Height = 20\n"
                              L"      Visible = False\n"
                              L"    end\n"
                              L"  end\n"
                              L"end\n",
                          form);
        auto* panel = dynamic_cast<TCustomAdvPanel*>(form->FindComponent(L"Steps"));
        auto* shown = dynamic_cast<TControl*>(form->FindComponent(L"Shown"));
        auto* hidden = dynamic_cast<TControl*>(form->FindComponent(L"Hidden"));
        ASSERT_TRUE(panel && shown && hidden);
        if (!stored) {
            ASSERT_TRUE(panel->GetCollaps());
            EXPECT_TRUE(shown->GetVisible()) << "a panel collapsed while read hides nothing";
            panel->SetCollaps(false);
        }
        ASSERT_FALSE(panel->GetCollaps());
        EXPECT_EQ(panel->GetHeight(), 150);
        EXPECT_TRUE(shown->GetVisible());
        EXPECT_FALSE(hidden->GetVisible()) << "invisible by design stays invisible";
        // A run-time collapse and expansion agree.
        panel->SetCollaps(true);
        EXPECT_FALSE(shown->GetVisible());
        panel->SetCollaps(false);
        EXPECT_TRUE(shown->GetVisible());
        EXPECT_FALSE(hidden->GetVisible());
    }
}

// Stored expanded, restored collapsed from its saved place: expanded again,
// the panel shows every control it showed before.
TEST_F(PanelTest, APanelRestoredCollapsedShowsItsControlsWhenExpanded) {
    RegisterComponentClass<TPanel>();
    TempDir dir;
    const String ini = dir.File(L"panels.ini");
    {
        TIniFile store(ini);
        store.WriteInteger(L"Steps", L"Collaps", 1);
        store.WriteInteger(L"Steps", L"FullHeight", 150);
    }
    TForm* form = Create<TForm>(nullptr, 0);
    TScopeExit freeForm([&] { delete form; });
    ReadComponentText(L"object ReadForm: TForm\n"
                      L"  Width = 400\n"
                      L"  Height = 300\n"
                      L"  object Steps: TAdvPanel\n"
                      L"    Left = 10\n"
                      L"    Top = 10\n"
                      L"    Width = 200\n"
                      L"    Height = 150\n"
                      L"    CollapsDelay = 0\n"
                      L"    Caption.Visible = True\n"
                      L"    Position.Save = True\n"
                      L"    Position.Location = clInifile\n"
                      L"    Position.Key = '" + ini + L"'\n"
                      L"    Position.Section = 'Steps'\n"
                      L"    object Shown: TPanel\n"
                      L"      Left = 10\n"
                      L"      Top = 40\n"
                      L"      Width = 50\n"
                      L"      Height = 20\n"
                      L"    end\n"
                      L"  end\n"
                      L"end\n",
                      form);
    auto* panel = dynamic_cast<TCustomAdvPanel*>(form->FindComponent(L"Steps"));
    auto* shown = dynamic_cast<TControl*>(form->FindComponent(L"Shown"));
    ASSERT_TRUE(panel && shown);
    ASSERT_TRUE(panel->GetCollaps());
    EXPECT_FALSE(shown->GetVisible());
    panel->SetCollaps(false);
    EXPECT_EQ(panel->GetHeight(), 150);
    EXPECT_TRUE(shown->GetVisible());
}

// Read, a panel takes where its client area lies on the screen, which asks
// for its window (and its form's) there and then.
TEST_F(PanelTest, APanelReadTakesItsScreenPlaceWithItsWindow) {
    TForm* form = Create<TForm>(nullptr, 0);
    TScopeExit freeForm([&] { delete form; });
    ReadComponentText(L"object ReadForm: TForm\n"
                      L"  Width = 400\n"
                      L"  Height = 300\n"
                      L"  object Steps: TAdvPanel\n"
                      L"    Left = 10\n"
                      L"    Top = 10\n"
                      L"    Width = 200\n"
                      L"    Height = 150\n"
                      L"  end\n"
                      L"end\n",
                      form);
    auto* panel = dynamic_cast<TCustomAdvPanel*>(form->FindComponent(L"Steps"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->HandleAllocated());
    EXPECT_TRUE(form->HandleAllocated());
}

TEST_F(PanelTest, StoredPositionsOutsideWhatAWindowCanShowReadAsTheirDefaults) {
    TempDir dir;
    struct Case {
        const wchar_t* Name;
        int Value;
    } cases[] = {
        {L"FullHeight", 1000000}, {L"FullHeight", -1000000}, {L"FullHeight", 2147483647},
        {L"Width", 32767},        {L"Height", -5},           {L"Top", -1000000},
        {L"Left", 2147483647},
    };
    TCustomAdvPanel* p = MakePanel(30, 40, 220, 170);
    p->GetPosition()->SetLocation(clInifile);
    p->GetPosition()->SetKey(dir.File(L"panels.ini"));
    p->GetPosition()->SetSection(L"Steps");
    for (const Case& c : cases) {
        p->SetBounds(30, 40, 220, 170);
        p->SavePosition();
        {
            TIniFile ini(dir.File(L"panels.ini"));
            ini.WriteInteger(L"Steps", c.Name, c.Value);
        }
        p->SetBounds(31, 41, 221, 171);
        p->LoadPosition();
        // Each value out of bounds keeps what the panel has; the others load.
        String name = c.Name;
        EXPECT_EQ(p->GetTop(), name == L"Top" ? 41 : 40) << StringToAnsi(name) << " " << c.Value;
        EXPECT_EQ(p->GetLeft(), name == L"Left" ? 31 : 30) << StringToAnsi(name) << " " << c.Value;
        EXPECT_EQ(p->GetWidth(), name == L"Width" ? 221 : 220) << StringToAnsi(name) << " " << c.Value;
        EXPECT_EQ(p->GetHeight(), name == L"Height" ? 171 : 170) << StringToAnsi(name) << " " << c.Value;
        EXPECT_EQ(p->GetFullHeight(), 170) << StringToAnsi(name) << " " << c.Value;
    }
}

TEST_F(PanelTest, APositionKeptInTheRegistryComesBack) {
    const String key = L"Software\\TervaneTests\\OfficePanelPosition" + IntToStr(int(GetCurrentProcessId()));
    TScopeExit cleanup([&] { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); });
    TCustomAdvPanel* p = MakePanel(30, 40, 220, 170);
    p->GetPosition()->SetLocation(clRegistry);
    p->GetPosition()->SetKey(key);
    p->GetPosition()->SetSection(L"Steps");
    p->SetCollaps(true);
    p->SavePosition();
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (key + L"\\Steps").c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    RegCloseKey(h);
    p->SetCollaps(false);
    p->SetBounds(0, 0, 100, 100);
    p->LoadPosition();
    EXPECT_EQ(p->GetLeft(), 30);
    EXPECT_EQ(p->GetTop(), 40);
    EXPECT_TRUE(p->GetCollaps());
    EXPECT_EQ(p->GetFullHeight(), 170);
}

// A group's panels whose places cannot all be written or read: one panel's
// failure stops none of the others, every panel has its own position
// settings back, and the first error is raised once all had their turn.
TEST_F(PanelTest, AGroupStoresEveryPanelWhenOnePlaceFailsAndRaisesTheFirstOnce) {
    const String key = L"Software\\TervaneTests\\OfficeGroupPositions" + IntToStr(int(GetCurrentProcessId()));
    TScopeExit cleanup([&] { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); });
    auto* group = Create<TAdvPanelGroup>(Shown->Form);
    TScopeExit freeGroup([&] { delete group; });
    group->SetParent(Shown->Form);
    group->SetBounds(0, 0, 300, 400);
    group->GetPosition()->SetLocation(clRegistry);
    group->GetPosition()->SetKey(key);
    // No key of the first panel's name can be made (past the system's bound).
    const String tooLong = L"P" + String(300, L'k');
    std::vector<TCustomAdvPanel*> panels;
    for (const String& name : {tooLong, String(L"Beta"), String(L"Gamma")}) {
        TCustomAdvPanel* p = group->AddPanel();
        p->SetName(name);
        p->SetHeight(50);
        p->GetPosition()->SetLocation(clInifile);
        p->GetPosition()->SetKey(L"own" + name);
        p->GetPosition()->SetSection(L"own");
        panels.push_back(p);
    }
    auto ownSettingsKept = [&] {
        for (TCustomAdvPanel* p : panels) {
            SCOPED_TRACE(StringToAnsi(p->GetName().substr(0, 5)));
            EXPECT_EQ(p->GetPosition()->GetLocation(), clInifile);
            EXPECT_EQ(p->GetPosition()->GetKey(), L"own" + p->GetName());
            EXPECT_EQ(p->GetPosition()->GetSection(), L"own");
        }
    };
    auto raisedBy = [](const std::function<void()>& Store) {
        String raised;
        try {
            Store();
        } catch (const ERegistryException& e) {
            raised += e.Message;
        }
        return raised;
    };
    panels[1]->SetHeight(70);
    panels[2]->SetHeight(80);
    EXPECT_EQ(raisedBy([&] { group->SavePanelPositions(); }), L"Failed to create key " + tooLong);
    ownSettingsKept();
    {
        TRegistryIniFile stored(key);
        EXPECT_EQ(stored.ReadInteger(L"Beta", L"Height", 0), 70);
        EXPECT_EQ(stored.ReadInteger(L"Gamma", L"Height", 0), 80);
    }

    // Both later panels hold a value of another type: each loads the rest,
    // and the first panel's error is the one raised.
    WriteRawRegistryValue(key + L"\\Beta", L"Top", OtherTypesThanANumber(5)[0]);
    WriteRawRegistryValue(key + L"\\Gamma", L"Left", OtherTypesThanANumber(5)[0]);
    panels[1]->SetHeight(30);
    panels[2]->SetHeight(30);
    EXPECT_EQ(raisedBy([&] { group->LoadPanelPositions(); }), L"Invalid data type for 'Top'");
    EXPECT_EQ(panels[1]->GetHeight(), 70);
    EXPECT_EQ(panels[2]->GetHeight(), 80);
    ownSettingsKept();
}

// A stored place in the registry holding a value of another type than a
// number: it reads as the default, the rest still loads, the form opens and
// the load says so once. A key that cannot be opened reads nothing and
// refuses the save; nothing is written below the hive's root under the
// section's name (one named Environment would write the user's environment).
TEST_F(PanelTest, AStoredPlaceOfAnotherTypeReadsAsTheDefaultAndTheFormOpens) {
    static std::vector<String> shown;
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    const String key = L"Software\\TervaneTests\\OfficePanelTypes" + IntToStr(int(GetCurrentProcessId()));
    TScopeExit cleanup([&] { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); });
    auto open = [](const String& Key, const String& Section) {
        TForm* form = Create<TForm>(nullptr, 0);
        ReadComponentText(L"object ReadForm: TForm\n"
                          L"  Width = 400\n"
                          L"  Height = 300\n"
                          L"  object Steps: TAdvPanel\n"
                          L"    Left = 10\n"
                          L"    Top = 10\n"
                          L"    Width = 200\n"
                          L"    Height = 150\n"
                          L"    Position.Save = True\n"
                          L"    Position.Location = clRegistry\n"
                          L"    Position.Key = '" + Key + L"'\n"
                          L"    Position.Section = '" + Section + L"'\n"
                          L"  end\n"
                          L"end\n",
                          form);
        return std::unique_ptr<TForm>(form);
    };
    const uint32_t left = 30;
    const TRawRegistryValue number{"number", REG_DWORD, std::string(reinterpret_cast<const char*>(&left), 4)};
    for (const TRawRegistryValue& c : OtherTypesThanANumber(60)) {
        SCOPED_TRACE(c.Label);
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        WriteRawRegistryValue(key + L"\\Steps", L"Top", c);
        WriteRawRegistryValue(key + L"\\Steps", L"Left", number);
        shown.clear();
        std::unique_ptr<TForm> form = open(key, L"Steps");
        auto* panel = dynamic_cast<TCustomAdvPanel*>(form->FindComponent(L"Steps"));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->GetTop(), 10);
        EXPECT_EQ(panel->GetLeft(), 30);
        EXPECT_EQ(shown, std::vector<String>{L"Invalid data type for 'Top'"});
        panel->GetPosition()->SetSave(false);
    }

    const String unopenable = L"Software\\" + String(300, L'k');
    // Named from the hive's root, the section is a key of this test's own.
    const String section = key + L"\\Stray";
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    WriteRawRegistryValue(section, L"Top", number);
    shown.clear();
    std::unique_ptr<TForm> form = open(unopenable, section);
    auto* panel = dynamic_cast<TCustomAdvPanel*>(form->FindComponent(L"Steps"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetTop(), 10);
    EXPECT_TRUE(shown.empty());
    try {
        panel->SavePosition();
        ADD_FAILURE() << "the save was not refused";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message, L"Failed to create key " + unopenable);
    }
    panel->GetPosition()->SetSave(false);
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, section.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    DWORD values = 0;
    RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(h);
    EXPECT_EQ(values, 1u);
}

// A glyph with a white frame (the transparent colour, taken from its
// bottom-left pixel) round a solid middle.
void FramedGlyph(TBitmap* G, TColor Middle) {
    G->SetSize(12, 12);
    G->GetCanvas()->GetBrush()->SetColor(clWhite);
    G->GetCanvas()->FillRect(TRect(0, 0, 12, 12));
    G->GetCanvas()->GetBrush()->SetColor(Middle);
    G->GetCanvas()->FillRect(TRect(2, 2, 10, 10));
}

TEST_F(PanelTest, TheMinMaxButtonDrawsWhicheverGlyphItsStateHas) {
    struct Case {
        bool MaxGlyph, MinGlyph, Collapsed;
        bool Glyph;  // the glyph's middle shows, else the triangle
    } cases[] = {
        {true, false, true, true},   {true, false, false, false}, {false, true, false, true},
        {false, true, true, false},  {true, true, true, true},    {true, true, false, true},
    };
    for (const Case& c : cases) {
        TCustomAdvPanel* p = MakePanel(10, 10, 200, 120);
        p->GetPanelCaption()->SetMinMaxButton(true);
        p->GetPanelCaption()->SetMinMaxButtonColor(clRed);
        p->GetPanelCaption()->SetColor(clWhite);
        p->GetPanelCaption()->SetColorTo(clNone);
        if (c.MaxGlyph) FramedGlyph(p->GetPanelCaption()->GetMaxGlyph(), clBlue);
        if (c.MinGlyph) FramedGlyph(p->GetPanelCaption()->GetMinGlyph(), clBlue);
        p->SetCollaps(c.Collapsed);
        auto bmp = RenderControl(p);
        TRect strip(0, 0, p->GetWidth(), p->GetPanelCaption()->GetHeight());
        bool glyph = bmp->Count(clBlue, strip) > 0, triangle = bmp->Count(clRed, strip) > 0;
        EXPECT_EQ(glyph, c.Glyph) << c.MaxGlyph << c.MinGlyph << c.Collapsed;
        EXPECT_EQ(triangle, !c.Glyph) << c.MaxGlyph << c.MinGlyph << c.Collapsed;
        delete p;
    }
}

// ---------------------------------------------------------------------------
// Panel image

AnsiString BitmapFileBytes(int W, int H, TColor Color) {
    TBitmap bmp(W, H);
    bmp.GetCanvas()->GetBrush()->SetColor(Color);
    bmp.GetCanvas()->FillRect(TRect(0, 0, W, H));
    TMemoryStream s;
    bmp.SaveToStream(&s);
    return AnsiString(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.GetSize()));
}

struct ChangeCounter : TObject {
    void Changed(TObject*) { ++Count; }
    int Count = 0;
};

TEST(PanelImage, LoadsDecodesSavesAndAssigns) {
    TAdvImage image;
    ChangeCounter changes;
    image.OnChange = TNotifyEvent(&changes, &ChangeCounter::Changed);
    EXPECT_TRUE(image.GetEmpty());
    EXPECT_EQ(image.GetWidth(), 0);
    MemoryBitmap target(10, 10);
    TCanvas canvas;
    canvas.SetHandle(target.DC());
    image.Draw(&canvas, TRect(0, 0, 10, 10));
    EXPECT_EQ(target.Count(clWhite, TRect(0, 0, 10, 10)), 100) << "an empty image draws nothing";
    // A 96 x 48 bitmap file: its size, and the same bytes saved back.
    const AnsiString bytes = BitmapFileBytes(96, 48, clRed);
    TMemoryStream in;
    in.Write(bytes.data(), int32_t(bytes.size()));
    in.Seek(0, soBeginning);
    image.LoadFromStream(&in);
    EXPECT_FALSE(image.GetEmpty());
    EXPECT_EQ(image.GetWidth(), 96);
    EXPECT_EQ(image.GetHeight(), 48);
    EXPECT_EQ(changes.Count, 1);
    TMemoryStream out;
    image.SaveToStream(&out);
    EXPECT_EQ(AnsiString(static_cast<const char*>(out.Memory()), size_t(out.GetSize())), bytes);
    image.Draw(&canvas, TRect(0, 0, 10, 10));
    EXPECT_EQ(target.Pixel(5, 5), clRed);
    canvas.SetHandle(nullptr);
    // Bytes the system cannot decode: raised from a stream, empty from a file.
    TMemoryStream junk;
    junk.Write("not a picture", 13);
    junk.Seek(0, soBeginning);
    EXPECT_EQ(MessageOf<Exception>([&] { image.LoadFromStream(&junk); }), L"Could not load image. Invalid format");
    TempDir dir;
    WriteFileBytes(dir.File(L"junk.bmp"), "not a picture");
    TAdvImage fromFile;
    fromFile.LoadFromFile(dir.File(L"junk.bmp"));
    EXPECT_TRUE(fromFile.GetEmpty());
    // Nothing of the file is kept to be saved, also over a picture it had.
    TMemoryStream savedJunk;
    fromFile.SaveToStream(&savedJunk);
    EXPECT_EQ(savedJunk.GetSize(), 0);
    WriteFileBytes(dir.File(L"good.bmp"), bytes);
    fromFile.LoadFromFile(dir.File(L"good.bmp"));
    EXPECT_EQ(fromFile.GetWidth(), 96);
    fromFile.LoadFromFile(dir.File(L"junk.bmp"));
    EXPECT_TRUE(fromFile.GetEmpty());
    TMemoryStream savedAfterGood;
    fromFile.SaveToStream(&savedAfterGood);
    EXPECT_EQ(savedAfterGood.GetSize(), 0);
    // Assigned from another graphic: decoded at once, so it has its size.
    TBitmap source(40, 30);
    TAdvImage assigned;
    assigned.Assign(&source);
    EXPECT_EQ(assigned.GetWidth(), 40);
    EXPECT_EQ(assigned.GetHeight(), 30);
    TAdvImage copy;
    copy.Assign(&assigned);
    EXPECT_EQ(copy.GetWidth(), 40);
    // Nil clears, with one change.
    changes.Count = 0;
    image.Assign(nullptr);
    EXPECT_TRUE(image.GetEmpty());
    EXPECT_EQ(changes.Count, 1);
}

TEST(PanelImage, AnEmptyPictureGivenLeavesNothingOfTheOldOneAndIsHeardOf) {
    const AnsiString bytes = BitmapFileBytes(24, 12, clRed);
    TAdvImage empty;
    TPicture noGraphic;
    TBitmap noPixels;
    const struct {
        const char* Name;
        TPersistent* Source;
    } sources[] = {{"empty image", &empty}, {"picture without a graphic", &noGraphic}, {"empty bitmap", &noPixels}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.Name);
        TAdvImage image;
        TMemoryStream in;
        in.Write(bytes.data(), int32_t(bytes.size()));
        in.Seek(0, soBeginning);
        image.LoadFromStream(&in);
        ASSERT_EQ(image.GetWidth(), 24);
        ChangeCounter changes;
        image.OnChange = TNotifyEvent(&changes, &ChangeCounter::Changed);
        image.Assign(source.Source);
        EXPECT_TRUE(image.GetEmpty());
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(changes.Count, 1) << "its holders repaint";
        TMemoryStream saved;
        image.SaveToStream(&saved);
        EXPECT_EQ(saved.GetSize(), 0) << "nothing of the old picture is saved";
        MemoryBitmap target(10, 10);
        TCanvas canvas;
        canvas.SetHandle(target.DC());
        image.Draw(&canvas, TRect(0, 0, 10, 10));
        canvas.SetHandle(nullptr);
        EXPECT_EQ(target.Count(clWhite, TRect(0, 0, 10, 10)), 100);
    }
}

}  // namespace

namespace {

struct OwnerDraw : TObject {
    void Draw(TAdvOfficeStatusBar* Bar, TAdvOfficeStatusPanel*, const TRect& R) {
        Bar->GetCanvas()->GetBrush()->SetColor(clTeal);
        Bar->GetCanvas()->FillRect(TRect(R.Left + 3, R.Top + 4, R.Right - 3, R.Bottom - 4));
    }
};

// A picture for people: a panel group with open, collapsed and shaded
// panels, and a status bar showing every panel style.
TEST_F(PanelTest, SavesAPictureOfPanelsAndAStatusBar) {
    Shown->Form->SetClientWidth(760);
    Shown->Form->SetClientHeight(330);
    auto* styler = Create<TAdvPanelStyler>(Shown->Form);
    styler->SetStyle(psOffice2007Luna);
    auto* group = Create<TAdvPanelGroup>(Shown->Form);
    group->SetParent(Shown->Form);
    group->SetBounds(0, 0, 760, 305);
    group->SetColumns(3);
    group->GetPanelCaption()->SetVisible(false);
    group->SetColor(0xF0E0D0);
    const wchar_t* titles[] = {L"Open panel", L"Collapsed panel", L"Shaded caption"};
    std::vector<TCustomAdvPanel*> panels;
    for (int i = 0; i < 3; ++i) {
        TCustomAdvPanel* p = group->AddPanel();
        p->SetStyler(styler);
        p->SetHeight(200);
        p->GetPanelCaption()->SetVisible(true);
        p->GetPanelCaption()->SetText(titles[i]);
        p->GetPanelCaption()->SetCloseButton(true);
        p->GetPanelCaption()->SetMinMaxButton(true);
        p->GetStatusBar()->SetVisible(true);
        p->GetStatusBar()->SetText(L"Status");
        p->SetPanelText(L"Step <b>3</b> of 7<br><a href=\"step3\">Open the step</a>");
        panels.push_back(p);
    }
    panels[1]->SetCollaps(true);
    panels[2]->GetPanelCaption()->SetColor(0xC08040);
    panels[2]->GetPanelCaption()->SetShadeType(stVBump);
    panels[2]->GetPanelCaption()->SetShape(csRounded);
    group->ArrangePanels();

    auto* barStyler = Create<TAdvOfficeStatusBarOfficeStyler>(Shown->Form);
    barStyler->SetStyle(AdvOfficeStatusBarStylers::psOffice2007Luna);
    auto* bar = Create<TAdvOfficeStatusBar>(Shown->Form);
    bar->SetParent(Shown->Form);
    bar->SetStyler(barStyler);
    auto* images = Create<TImageList>(Shown->Form);
    for (TColor c : {clRed, clGreen, clBlue}) {
        TBitmap bmp(16, 16);
        bmp.GetCanvas()->GetBrush()->SetColor(c);
        bmp.GetCanvas()->FillRect(TRect(2, 2, 14, 14));
        images->AddMasked(&bmp, clWhite);
    }
    bar->SetImages(images);
    OwnerDraw owner;
    bar->OnDrawPanel = TDrawPanelEvent(&owner, &OwnerDraw::Draw);
    using namespace AdvOfficeStatusBar;
    struct Spec {
        TAdvOfficeStatusPanelStyle Style;
        int Width;
        const wchar_t* Text;
    } specs[] = {
        {psHTML, 70, L"<b>HTML</b> <a href=\"x\">link</a>"}, {psText, 40, L"Text"}, {psOwnerDraw, 30, L""},
        {psTime, 60, L""}, {psDate, 70, L""}, {psNumLock, 40, L""}, {psProgress, 80, L""}, {psImage, 60, L"Image"},
        {psImageList, 60, L""}, {psAnimation, 50, L"Anim"}, {psEllipsText, 60, L"A long text that ends"},
        {psFileEllipsText, 80, L"C:\\Program Files\\Tools\\app.exe"}, {psText, 60, L"Button"},
    };
    for (const Spec& s : specs) {
        TAdvOfficeStatusPanel* p = bar->GetPanels()->Add();
        p->SetStyle(s.Style);
        p->SetWidth(s.Width);
        p->SetText(s.Text);
    }
    TAdvOfficeStatusPanels* ps = bar->GetPanels();
    ps->Items(6)->GetProgress()->SetPosition(65);
    ps->Items(7)->SetImageIndex(0);
    ps->Items(8)->SetImageIndexes(0, 1);
    ps->Items(8)->SetImageIndexes(1, 2);
    ps->Items(9)->SetAnimationImages(images);
    ps->Items(12)->SetButton(true);
    SendMessage(bar->GetHandle(), WM_TIMER, bar->GetTimerID(), 0);
    PumpPending();
    String path = SaveControlPng(Shown->Form, L"Panels");
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(FileExists(path));
}

}  // namespace
