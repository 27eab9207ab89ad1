// The application menu: its drawing routines on memory bitmaps, its named
// styles, its items and action links, the panel's layout as tables of
// rectangles, and keys, clicks, hover, key tips and sub-menus with real
// messages on real windows.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "ActnList.h"
#include "AdvPreviewMenu.h"
#include "AdvPreviewMenuStylers.h"
#include "FaultingHeap.h"
#include "Menus.h"
#include "OfficeClasses.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <vector>

using namespace testsupport;
using namespace AdvPreviewMenuStylers;

namespace {

::testing::AssertionResult Near(TColor Actual, TColor Expected, int Tolerance = 12) {
    Actual = ColorToRGB(Actual);
    Expected = ColorToRGB(Expected);
    int dr = abs(GetRValue(Actual) - GetRValue(Expected)), dg = abs(GetGValue(Actual) - GetGValue(Expected)),
        db = abs(GetBValue(Actual) - GetBValue(Expected));
    if (dr <= Tolerance && dg <= Tolerance && db <= Tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "0x" << Actual << " is not near 0x" << Expected;
}

// A canvas over a memory bitmap.
struct BitmapCanvas {
    explicit BitmapCanvas(int W, int H, TColor Fill = clWhite) : Bmp(W, H, Fill) { Canvas.SetHandle(Bmp.DC()); }
    ~BitmapCanvas() { Canvas.SetHandle(nullptr); }
    TColor At(int X, int Y) {
        GdiFlush();
        return Bmp.Pixel(X, Y);
    }
    MemoryBitmap Bmp;
    TCanvas Canvas;
};

// ---------------------------------------------------------------------------
// Drawing routines

TEST(PreviewMenuDrawing, BlendColorMixesResolvedChannelsAndKeepsTheEndsAsGiven) {
    EXPECT_EQ(BlendColor(clWhite, clBlack, 50), RGB(128, 128, 128));
    EXPECT_EQ(BlendColor(RGB(200, 100, 0), RGB(0, 0, 100), 25), RGB(50, 25, 75));
    TColor sys = TColor(0xFF00000F);
    EXPECT_EQ(BlendColor(sys, clBlack, 100), sys) << "100 per cent gives the first colour unresolved";
    EXPECT_EQ(BlendColor(clWhite, sys, -1), sys);
}

TEST(PreviewMenuDrawing, MenuTextMeasuresAndDrawsOnATransparentBackground) {
    auto* font = Create<TFont>();
    font->SetName(L"Tahoma");
    font->SetColor(clBlack);
    for (int antiAlias : {0, 1, 2}) {
        SCOPED_TRACE(antiAlias);
        BitmapCanvas b(200, 40, clFuchsia);
        b.Canvas.GetFont()->Assign(font);
        TRect box(-1, -1, -1, -1);
        AdvPreviewMenu::DrawMenuText(&b.Canvas, 0, 1, DT_SINGLELINE | DT_VCENTER, TRect(10, 5, 190, 35), L"", L"", font, true, true,
                     antiAlias, box);
        EXPECT_EQ(box, TRect(-1, -1, -1, -1)) << "no text, nothing done";
        AdvPreviewMenu::DrawMenuText(&b.Canvas, 0, 1, DT_SINGLELINE | DT_VCENTER, TRect(10, 5, 190, 35), L"Open Script", L"", font,
                     true, false, antiAlias, box);
        EXPECT_GT(box.Width(), 30);
        EXPECT_GE(box.Left, 9);
        EXPECT_EQ(b.Bmp.Count(clFuchsia, TRect(0, 0, 200, 40)), 200 * 40) << "measuring draws nothing";
        AdvPreviewMenu::DrawMenuText(&b.Canvas, 0, 1, DT_SINGLELINE | DT_VCENTER, TRect(10, 5, 190, 35), L"", L"Open Script", font,
                     true, true, antiAlias, box);
        GdiFlush();
        EXPECT_GT(200 * 40 - b.Bmp.Count(clFuchsia, TRect(0, 0, 200, 40)), 20) << "the wide text is drawn";
        EXPECT_EQ(b.Bmp.Count(clWhite, TRect(0, 0, 200, 40)), 0) << "no box behind the text";
    }
    delete font;
}

// The menu button's text is centred with its accelerator shown and never
// trimmed (GDI+ trims at a character by default).
TEST(PreviewMenuDrawing, TheMenuButtonTextIsCentredAndNeverTrimmed) {
    TGPStringFormat f(0);
    AdvPreviewMenu::SetMenuButtonTextFormat(f);
    EXPECT_EQ(f.GetTrimming(), StringTrimmingNone);
    EXPECT_EQ(f.GetAlignment(), StringAlignmentCenter);
    EXPECT_EQ(f.GetLineAlignment(), StringAlignmentCenter);
    EXPECT_EQ(f.GetHotkeyPrefix(), HotkeyPrefixShow);
}

TEST(PreviewMenuDrawing, GlowGradientFillsItsHalvesAndBorderWhereTheGeometrySays) {
    struct Case {
        int Height;
        TGDIPGradient Kind;
    } cases[] = {{40, ggVertical}, {41, ggVertical}, {40, ggRadial}};
    const TColor mirror = RGB(250, 10, 10), mirrorTo = RGB(250, 200, 10), color = RGB(10, 10, 250),
                 colorTo = RGB(10, 200, 250), border = RGB(0, 120, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Height);
        BitmapCanvas b(130, 90, clFuchsia);
        TRect r(10, 20, 110, 20 + c.Height);
        AdvPreviewMenu::DrawGlowGradient(&b.Canvas, r, mirror, mirrorTo, color, colorTo, clNone, c.Kind, c.Kind, L"", nullptr, true,
                         false, 1, true, false, 1, nullptr, 0);
        int h2 = c.Height / 2;
        // The solid column at the left edge shows each half's first colour.
        EXPECT_TRUE(Near(b.At(10, 20 + h2 / 2), mirror));
        EXPECT_TRUE(Near(b.At(10, 20 + h2 + (c.Height - h2) / 2), color));
        // The split line lies at H div 2.
        EXPECT_FALSE(Near(b.At(60, 20 + h2 - 1), color, 40));
        EXPECT_FALSE(Near(b.At(60, 20 + h2 + 1), mirror, 40));
        if (c.Kind == ggVertical) {
            EXPECT_TRUE(Near(b.At(60, 21), mirror, 30));
            EXPECT_TRUE(Near(b.At(60, 20 + h2 - 1), mirrorTo, 40));
            EXPECT_TRUE(Near(b.At(60, 20 + h2 + 1), color, 30));
        } else {
            // Radial: the centres lie at the middle of the top and bottom edges.
            EXPECT_TRUE(Near(b.At(60, 21), mirrorTo, 40));
            EXPECT_TRUE(Near(b.At(60, 20 + c.Height - 1), colorTo, 40));
        }
        EXPECT_EQ(b.At(5, 30), clFuchsia);
        EXPECT_EQ(b.At(60, 20 + c.Height + 1), clFuchsia);
    }
    // A rounded border on (10, 20, 99, 39): its top and bottom lines, and
    // the rounded corner that leaves the corner pixel alone.
    BitmapCanvas b(130, 90, clFuchsia);
    AdvPreviewMenu::DrawGlowGradient(&b.Canvas, TRect(10, 20, 110, 60), mirror, mirrorTo, color, colorTo, border, ggVertical,
                     ggVertical, L"", nullptr, true, false, 1, true, false, 1, nullptr, 0);
    EXPECT_TRUE(Near(b.At(60, 20), border, 40));
    EXPECT_TRUE(Near(b.At(60, 59), border, 40));
    EXPECT_TRUE(Near(b.At(109, 40), border, 40));
    EXPECT_FALSE(Near(b.At(10, 20), border, 40));
}

TEST(PreviewMenuDrawing, RightArrowKeyTipSizeAndKeyTipColours) {
    struct Arrow {
        int Size;
        std::vector<TPoint> On, Off;
    } arrows[] = {
        {6, {{0, 0}, {0, 5}, {1, 1}, {1, 4}, {2, 2}, {2, 3}}, {{0, 6}, {1, 0}, {1, 5}, {2, 4}, {3, 3}}},
        {1, {{0, 0}}, {{0, 1}, {1, 0}}},
        {0, {}, {{0, 0}}},
        {-3, {}, {{0, 0}}},
    };
    for (const Arrow& a : arrows) {
        SCOPED_TRACE(a.Size);
        BitmapCanvas b(20, 20);
        AdvPreviewMenu::DrawRightArrow(&b.Canvas, 5, 5, a.Size, clRed);
        for (TPoint p : a.On) EXPECT_EQ(b.At(5 + p.X, 5 + p.Y), clRed) << p.X << "," << p.Y;
        for (TPoint p : a.Off) EXPECT_EQ(b.At(5 + p.X, 5 + p.Y), clWhite) << p.X << "," << p.Y;
    }
    AdvPreviewMenu::DrawRightArrow(nullptr, 0, 0, 6, clRed);

    BitmapCanvas b(100, 60);
    int h = -1, w = -1;
    AdvPreviewMenu::MeasureShortCutHint(&b.Canvas, L"", h, w);
    EXPECT_EQ(h, -1) << "empty text leaves the sizes";
    int oh = 0, ow = 0, ih = 0, iw = 0;
    AdvPreviewMenu::MeasureShortCutHint(&b.Canvas, L"O", oh, ow);
    AdvPreviewMenu::MeasureShortCutHint(&b.Canvas, L"i", ih, iw);
    EXPECT_EQ(iw, ow) << "a narrow tip is as wide as O plus 6";
    EXPECT_GT(oh, 8);

    // Without a bound styler the tips fade from white to silver, whatever
    // the internal styler holds.
    TAdvPreviewMenu menu(nullptr);
    menu.GetInternalStyler()->GetButtonAppearance()->SetColor(clRed);
    TAdvPreviewMenuPanel panel(nullptr);
    panel.SetAdvPreviewMenu(&menu);
    AdvPreviewMenu::DrawShortCutHint(&panel, &b.Canvas, L"N", TPoint(10, 10), true);
    EXPECT_TRUE(Near(b.At(10 + ow / 2, 11), clWhite, 20));
    EXPECT_TRUE(Near(b.At(10 + 2, 10 + oh - 2), clSilver, 20));
    EXPECT_EQ(b.At(10 + ow + 2, 10 + oh + 1), RGB(211, 214, 214)) << "the outer shadow line";
    EXPECT_EQ(b.At(10 + ow + 2, 10 + oh + 2), clWhite) << "a line leaves its last pixel out";
    TAdvPreviewMenuOfficeStyler styler(nullptr);
    styler.GetButtonAppearance()->SetColor(clBlue);
    menu.SetStyler(&styler);
    AdvPreviewMenu::DrawShortCutHint(&panel, &b.Canvas, L"N", TPoint(50, 10), false);
    EXPECT_TRUE(Near(b.At(50 + 2, 10 + oh - 2), clBlue, 30));
    menu.SetStyler(nullptr);
}

// The frame background keeps its two-part values in the base it shares with
// the pager's page background: they are still found by name, and Assign
// copies them with the menu's own caption colour.
TEST(PreviewMenuFrame, SharedValuesStreamByNameAndAssignCopiesAll) {
    std::unique_ptr<AdvPreviewMenu::TVistaBackground> a(Create<AdvPreviewMenu::TVistaBackground>()),
        b(Create<AdvPreviewMenu::TVistaBackground>());
    SetOrdProp(a.get(), L"ColorMirrorTo", 0x112233);
    SetOrdProp(a.get(), L"Steps", 12);
    SetEnumProp(a.get(), L"GradientMirror", L"ggRadial");
    a->SetCaptionBackground(0x445566);
    EXPECT_EQ(a->GetColorMirrorTo(), 0x112233);
    EXPECT_EQ(GetOrdProp(a.get(), L"Steps"), 12);
    int changes = 0;
    struct Counter {
        int* N;
        void Changed(TObject*) { ++*N; }
    } counter{&changes};
    b->OnChange = TNotifyEvent(&counter, &Counter::Changed);
    b->Assign(a.get());
    EXPECT_EQ(b->GetColorMirrorTo(), 0x112233);
    EXPECT_EQ(b->GetSteps(), 12);
    EXPECT_EQ(b->GetGradientMirror(), ggRadial);
    EXPECT_EQ(b->GetCaptionBackground(), 0x445566);
    EXPECT_EQ(changes, 1) << "only the changed gradient kind notifies";
}

// ---------------------------------------------------------------------------
// Styles

TEST(PreviewMenuStyles, EveryStyleSetsItsOwnRecord) {
    TAdvPreviewMenuOfficeStyler s(nullptr);
    s.SetStyle(psOffice2003Blue);
    TGlowButtonAppearance* b = s.GetButtonAppearance();
    TSelectionAppearance* i = s.GetMenuItemAppearance();
    AdvPreviewMenu::TVistaBackground* f = s.GetFrameAppearance();
    // The main window's record, row by row.
    std::vector<TColor> got = {b->GetColor(), b->GetColorTo(), b->GetColorMirror(), b->GetColorMirrorTo(),
                               b->GetColorHot(), b->GetColorHotTo(), b->GetColorMirrorHot(), b->GetColorMirrorHotTo(),
                               b->GetColorDown(), b->GetColorDownTo(), b->GetColorMirrorDown(), b->GetColorMirrorDownTo(),
                               b->GetColorChecked(), b->GetColorCheckedTo(), b->GetColorMirrorChecked(),
                               b->GetColorMirrorCheckedTo(), b->GetBorderColor(), b->GetBorderColorHot(),
                               b->GetBorderColorDown()};
    std::vector<TColor> want = {0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xEBFDFF, 0xACECFF, 0x59DAFF,
                                0xA4E9FF, 0x76AFF1, 0x4190F3, 0x0E72F1, 0x4C9FFD, 0xB5DBFB, 0x78C7FE,
                                0x9FEBFD, 0x56B4FE, 0xE0B99B, 0x99CEDB, 0x45667B};
    EXPECT_EQ(got, want);
    got = {i->GetColor(), i->GetColorTo(), i->GetColorMirror(), i->GetColorMirrorTo(), i->GetBorderColor(),
           i->GetColorHot(), i->GetColorMirrorHotTo(), i->GetColorDown(), i->GetColorMirrorDownTo(),
           i->GetColorChecked(), i->GetColorMirrorCheckedTo(), i->GetBorderColorHot(), i->GetBorderColorDown(),
           i->GetBorderColorChecked(), i->GetColorDisabled(), i->GetBorderColorDisabled(), i->GetTextColor(),
           i->GetTextColorHot(), i->GetTextColorDown()};
    want = {clNone, clNone, clNone, clNone, clNone, 0xC2EEFF, 0xC2EEFF, 0x3E80FE, 0x3E80FE, 0x6FC0FF,
            0x6FC0FF, 0x385D3F, 0x385D3F, 0x385D3F, clNone, clNone, clBlack, clBlack, clBlack};
    EXPECT_EQ(got, want);
    got = {f->GetColor(), f->GetColorTo(), f->GetColorMirror(), f->GetColorMirrorTo(), f->GetBorderColor(),
           s.GetLeftFrameColor(), s.GetRightFrameColor()};
    want = {0xE7B38F, 0xE7B38F, 0xE7B38F, 0xF6F6F6, 0x385D3F, clWhite, 0xFDE9DB};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(i->GetSubItemTitleFont()->GetStyle().Contains(fsBold));

    // Luna, and no two styles share a frame and button record.
    s.SetStyle(psOffice2007Luna);
    EXPECT_EQ(f->GetColor(), TColor(0xF5E1D1));
    EXPECT_EQ(f->GetBorderColor(), TColor(0xC9AF9C));
    EXPECT_EQ(i->GetTextColor(), TColor(0x6E1500));
    EXPECT_EQ(i->GetColorHot(), TColor(0xEBFDFF));
    EXPECT_EQ(i->GetBorderColorChecked(), TColor(0x45667B));
    std::vector<std::vector<TColor>> records;
    for (int st = psOffice2003Blue; st <= psOffice2010Black; ++st) {
        if (st == psCustom || st == psWindowsXP || st == psOfficeXP || st == psTerminal) continue;
        s.SetStyle(static_cast<TPreviewMenuStyle>(st));
        std::vector<TColor> r = {b->GetColor(), b->GetColorTo(), f->GetColor(), f->GetColorTo(), f->GetColorMirrorTo(),
                                 f->GetBorderColor(), s.GetRightFrameColor()};
        for (const auto& other : records) EXPECT_NE(r, other) << "style " << st;
        records.push_back(r);
    }
    // The system-coloured styles.
    s.SetStyle(psOfficeXP);
    EXPECT_EQ(f->GetColor(), TColor(0xFF00000F));
    EXPECT_EQ(s.GetRightFrameColor(), TColor(0xFF00000F));
    EXPECT_EQ(i->GetColorChecked(), TColor(0xFF00000D));
    s.SetStyle(psTerminal);
    EXPECT_EQ(i->GetColorDown(), TColor(0xFF00000D));
}

TEST(PreviewMenuStyles, CustomFreezesWindows7FollowsTheScenicFlagAndTheLibraryStyleMaps) {
    // The scenic switch is process-wide: off here, whatever ran before.
    const bool wasScenic = Win7ScenicRibbonFlag();
    SetWin7ScenicRibbonFlag(false);
    TScopeExit restoreScenic([&] { SetWin7ScenicRibbonFlag(wasScenic); });
    TAdvPreviewMenuOfficeStyler s(nullptr);
    s.SetStyle(psOffice2007Luna);
    s.GetFrameAppearance()->SetColor(clRed);
    s.SetStyle(psCustom);
    EXPECT_EQ(s.GetFrameAppearance()->GetColor(), clRed);
    EXPECT_EQ(s.GetButtonAppearance()->GetColorHot(), TColor(0xEBFDFF));
    s.SetStyle(psOffice2007Luna);
    EXPECT_EQ(s.GetFrameAppearance()->GetColor(), TColor(0xF5E1D1)) << "writing a style again applies it again";

    s.SetStyle(psWindows7);
    TColor plain = s.GetButtonAppearance()->GetColor();
    EXPECT_EQ(plain, TColor(0xFCEBDC));
    EXPECT_EQ(s.GetButtonAppearance()->GetBorderColorChecked(), TColor(0xFF00000D));
    s.ChangeStyle(true, 0);
    EXPECT_EQ(s.GetButtonAppearance()->GetColor(), plain) << "without the scenic switch";
    {
        // The scenic switch picks the variant, however the style was set:
        // by the ribbon, by a form description or by the library style.
        SetWin7ScenicRibbonFlag(true);
        TScopeExit restore([&] { SetWin7ScenicRibbonFlag(false); });
        auto scenic = [&](const char* how) {
            EXPECT_EQ(s.GetButtonAppearance()->GetColor(), RGB(246, 248, 251)) << how;
            EXPECT_EQ(s.GetFrameAppearance()->GetBorderColor(), RGB(132, 146, 166)) << how;
            EXPECT_EQ(s.GetButtonAppearance()->GetBorderColorDisabled(), clGray) << how;
        };
        s.ChangeStyle(true, 0);
        scenic("ChangeStyle");
        s.SetStyle(psOffice2007Luna);
        s.SetStyle(psWindows7);
        scenic("Style");
        s.SetStyle(psOffice2007Luna);
        s.SetComponentStyle(tsWindows7);
        scenic("SetComponentStyle");
    }
    EXPECT_EQ(s.GetButtonAppearance()->GetColor(), RGB(246, 248, 251)) << "the switch is read when the style is set";

    s.SetStyle(psOffice2003Blue);
    s.SetStyle(psWindowsVista);
    EXPECT_TRUE(s.GetMenuItemAppearance()->GetSubItemTitleFont()->GetStyle().Contains(fsBold));

    struct Map {
        TKelmStyle Kelm;
        TPreviewMenuStyle Menu;
    } maps[] = {{tsOffice2003Classic, psOffice2003Classic}, {tsWhidbey, psWhidbeyStyle},
                {tsOffice2007Silver, psOffice2007Silver},   {tsWindowsVista, psWindowsVista},
                {tsWindows7, psWindows7},                   {tsTerminal, psTerminal},
                {tsOffice2010Black, psOffice2010Black}};
    for (const Map& m : maps) {
        s.SetComponentStyle(m.Kelm);
        EXPECT_EQ(s.GetStyle(), m.Menu);
    }
    s.SetComponentStyle(tsCustom);
    EXPECT_EQ(s.GetStyle(), psOffice2010Black);
    static_cast<IWinStyle&>(s).ChangeStyle(true, 5);
    EXPECT_EQ(s.GetStyle(), psWindows7);
    static_cast<IWinStyle&>(s).ChangeStyle(false, tsOffice2010Blue);
    EXPECT_EQ(s.GetStyle(), psOffice2007Luna);

    // The item fonts follow the system font again when it is switched on.
    TSelectionAppearance* a = s.GetMenuItemAppearance();
    a->SetSystemFont(false);
    a->GetFont()->SetName(L"Courier New");
    a->GetSubItemFont()->SetName(L"Courier New");
    a->SetSystemFont(true);
    String sys = HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma";
    EXPECT_EQ(a->GetFont()->GetName(), sys);
    EXPECT_EQ(a->GetSubItemFont()->GetName(), sys);

    // A styler takes only another menu styler's values.
    TComponent other(nullptr);
    EXPECT_THROW(s.Assign(&other), Exception);
}

// ---------------------------------------------------------------------------
// The component and its items

class PreviewMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOfficeClasses();
        Owner = Create<TForm>(nullptr, 0);
        Owner->SetBounds(100, 100, 300, 200);
        Menu = Create<TAdvPreviewMenu>(Owner);
        Styler = Create<TAdvPreviewMenuOfficeStyler>(Owner);
        Styler->SetStyle(psOffice2003Blue);
        Menu->SetStyler(Styler);
        Actions = Create<TActionList>(Owner);
    }
    void TearDown() override {
        if (Owner) delete Owner;
    }

    TAction* NewAction(const String& Caption, TNotifyEvent OnExecute) {
        auto* a = Create<TAction>(Owner);
        a->SetActionList(Actions);
        a->SetCaption(Caption);
        a->SetOnExecute(OnExecute);
        return a;
    }
    // The main window's menu: New, Open, Save (disabled by its action), two
    // recent scripts and Exit; plus an item with sub-items that has notes.
    void BuildCuebenchMenu() {
        New = NewAction(L"New script", TNotifyEvent(this, &PreviewMenuTest::OnNew));
        Save = NewAction(L"Save Script", TNotifyEvent(this, &PreviewMenuTest::OnNew));
        Save->SetEnabled(false);
        for (const wchar_t* c : {L"&New script", L"&Open Script", L"&Save Script", L"&Recent"}) Menu->GetMenuItems()->Add()->SetCaption(c);
        Menu->GetMenuItems()->GetItem(0)->SetAction(New);
        Menu->GetMenuItems()->GetItem(1)->SetSeparator(true);
        Menu->GetMenuItems()->GetItem(2)->SetAction(Save);
        TAdvPreviewMenuItem* more = Menu->GetMenuItems()->GetItem(3);
        more->SetSubMenuCaption(L"Recent places");
        for (const wchar_t* t : {L"&Lab bench", L"&Field unit", L"&Archive"}) {
            TAdvPreviewSubMenuItem* e = more->GetSubItems()->Add();
            e->SetTitle(t);
            e->GetNotes()->Add(L"Scripts kept for the unit");
            e->OnClick = TNotifyEvent(this, &PreviewMenuTest::OnRecent);
        }
        Menu->SetSubMenuCaption(L"Recent Scripts");
        for (const wchar_t* t : {L"b.qvcmds", L"a.qvcmds"}) {
            TAdvPreviewSubMenuItem* e = Menu->GetSubMenuItems()->Insert(0);
            e->SetTitle(t);
            e->OnClick = TNotifyEvent(this, &PreviewMenuTest::OnRecent);
        }
        TButtonCollectionItem* exit = Menu->GetButtons()->Add();
        exit->SetCaption(L"Exit");
        exit->OnClick = AdvPreviewMenu::TButtonItemClickEvent(this, &PreviewMenuTest::OnExit);
    }
public:
    void OnNew(TObject* Sender) { Log.push_back(Sender); }
    void OnOther(TObject* Sender) { Others.push_back(Sender); }
    void OnRecent(TObject* Sender) { Recent.push_back(Sender); }
    void OnExit(TObject* Sender, TButtonCollectionItem*) { Exits.push_back(Sender); }
    void OnButton(TObject*, int Index) { Buttons.push_back(Index); }
    void OnHide(TObject*) { ++Hides; }
    void FreeEverything(TObject*) {
        delete Owner;
        Owner = nullptr;
    }
    void FreeEverythingFromButton(TObject*, TButtonCollectionItem*) { FreeEverything(nullptr); }
    void OnDrawItem(TObject* Sender, TCanvas*, int ItemIndex, TRect R) {
        EXPECT_EQ(Sender, Menu);
        Drawn.push_back({ItemIndex, R});
    }
    void OnDrawSubItem(TObject*, TCanvas*, int ItemIndex, int SubMenuItemIndex, TRect R) {
        DrawnSub.push_back({ItemIndex * 100 + SubMenuItemIndex, R});
    }
    std::vector<std::pair<int, TRect>> Drawn, DrawnSub;
protected:
    TAdvPreviewMenuPanel* Show() {
        Menu->ShowMenu(200, 150);
        PumpPending();
        return Menu->GetMenuPanel();
    }

    TForm* Owner = nullptr;
    TAdvPreviewMenu* Menu = nullptr;
    TAdvPreviewMenuOfficeStyler* Styler = nullptr;
    TActionList* Actions = nullptr;
    TAction* New = nullptr;
    TAction* Save = nullptr;
    std::vector<TObject*> Log, Others, Recent, Exits;
    std::vector<int> Buttons;
    int Hides = 0;
};

TEST_F(PreviewMenuTest, FreshMenuVersionSizeQueryAndCollections) {
    EXPECT_EQ(Menu->GetVersion(), L"5.0.1.0");
    Menu->SetVersion(L"1.0");
    EXPECT_EQ(Menu->GetVersion(), L"5.0.1.0");
    EXPECT_EQ(Menu->GetVersionNr(), 0x05000100u);
    int w = 0, h = 0;
    Menu->GetMenuWindowSize(w, h);
    ASSERT_NE(Menu->GetMenuPanel(), nullptr);
    EXPECT_EQ(w, Menu->GetMenuPanel()->GetWidth());
    EXPECT_EQ(h, Menu->GetMenuPanel()->GetHeight());
    EXPECT_FALSE(Menu->MenuVisible());
    Menu->SetSubMenuItemHeight(7);
    Menu->SetSubMenuItemHeight(-5);
    EXPECT_EQ(Menu->GetSubMenuItemHeight(), 7);
    TAdvPreviewMenuItem* item = Menu->GetMenuItems()->Add();
    item->SetSubMenuItemHeight(3);
    item->SetSubMenuItemHeight(-5);
    EXPECT_EQ(item->GetSubMenuItemHeight(), 3);
    TAdvPreviewSubMenuItems* recent = Menu->GetSubMenuItems();
    recent->Add()->SetTitle(L"one");
    recent->Add()->SetTitle(L"two");
    TAdvPreviewSubMenuItem* first = recent->Insert(0);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_TRUE(first->GetEnabled() && first->GetVisible());
    EXPECT_EQ(first->GetImageIndex(), -1);
    EXPECT_EQ(first->GetTag(), 0);
    EXPECT_EQ(first->GetTitle(), L"");
    EXPECT_EQ(recent->GetItem(2)->GetTitle(), L"two");
}

// A right-column entry writes its separator only when it has one, and a
// description that names the value either way still reads.
TEST_F(PreviewMenuTest, AnEntryWritesItsSeparatorOnlyWhenItHasOne) {
    Menu->SetName(L"Menu");
    TAdvPreviewSubMenuItems* recent = Menu->GetSubMenuItems();
    recent->Add()->SetTitle(L"plain");
    recent->Add()->SetTitle(L"split");
    recent->GetItem(1)->SetSeparator(true);
    const String text = WriteComponentText(Menu);
    EXPECT_EQ(text.find(L"Separator = False"), String::npos) << StringToAnsi(text);
    const size_t split = text.find(L"Separator = True");
    ASSERT_NE(split, String::npos) << StringToAnsi(text);
    EXPECT_EQ(text.find(L"Separator = True", split + 1), String::npos);
    recent->Clear();
    ReadComponentText(text, Menu);
    ASSERT_EQ(recent->Count(), 2);
    EXPECT_FALSE(recent->GetItem(0)->GetSeparator());
    EXPECT_TRUE(recent->GetItem(1)->GetSeparator());
    ReadComponentText(L"object Menu: TAdvPreviewMenu\r\n  SubMenuItems = <\r\n    item\r\n      Title = 'older'\r\n"
                      L"      Separator = False\r\n    end\r\n    item\r\n      Separator = True\r\n    end>\r\nend\r\n",
                      Menu);
    ASSERT_EQ(recent->Count(), 2);
    EXPECT_EQ(recent->GetItem(0)->GetTitle(), L"older");
    EXPECT_FALSE(recent->GetItem(0)->GetSeparator());
    EXPECT_TRUE(recent->GetItem(1)->GetSeparator());
}

TEST_F(PreviewMenuTest, AssignTakesNothingAndFreedPartnersAreDropped) {
    BuildCuebenchMenu();
    Menu->SetMenuSpacing(5);
    Menu->SetButtonHeight(30);
    Menu->SetSubMenuWidth(222);
    TAdvPreviewMenu copy(nullptr);
    const int spacing = copy.GetMenuSpacing(), height = copy.GetButtonHeight(), width = copy.GetSubMenuWidth();
    const int items = copy.GetMenuItems()->Count(), recentItems = copy.GetSubMenuItems()->Count(),
              buttons = copy.GetButtons()->Count();
    EXPECT_NO_THROW(copy.Assign(Menu));
    EXPECT_EQ(copy.GetMenuItems()->Count(), items);
    EXPECT_EQ(copy.GetSubMenuItems()->Count(), recentItems);
    EXPECT_EQ(copy.GetButtons()->Count(), buttons);
    EXPECT_EQ(copy.GetMenuSpacing(), spacing);
    EXPECT_EQ(copy.GetButtonHeight(), height);
    EXPECT_EQ(copy.GetSubMenuWidth(), width);
    EXPECT_EQ(copy.GetStyler(), nullptr);
    // Any other source is not handed on to the framework (which would raise).
    EXPECT_NO_THROW(copy.Assign(Styler));
    EXPECT_NO_THROW(copy.Assign(nullptr));
    EXPECT_EQ(copy.GetStyler(), nullptr);

    // A freed styler leaves the menu on its internal one; a freed action
    // leaves no item bound to it.
    delete Styler;
    Styler = nullptr;
    EXPECT_EQ(Menu->GetStyler(), nullptr);
    EXPECT_EQ(Menu->GetCurrentStyler(), Menu->GetInternalStyler());
    delete New;
    New = nullptr;
    TAdvPreviewMenuItem* first = Menu->GetMenuItems()->GetItem(0);
    EXPECT_EQ(first->GetAction(), nullptr);
    // The handler the item took from its action stays, now with the item.
    first->Click();
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0], first);

    // A sub-menu owned elsewhere and freed leaves no entry holding it.
    auto* places = Create<TPopupMenu>(nullptr);
    TAdvPreviewSubMenuItem* lab = Menu->GetMenuItems()->GetItem(3)->GetSubItems()->GetItem(0);
    TAdvPreviewSubMenuItem* recent = Menu->GetSubMenuItems()->GetItem(0);
    lab->SetSubMenu(places);
    recent->SetSubMenu(places);
    delete places;
    EXPECT_EQ(lab->GetSubMenu(), nullptr);
    EXPECT_EQ(recent->GetSubMenu(), nullptr);

    // One entry letting go of a shared sub-menu leaves it watched for the
    // other: freed later, it is dropped there too.
    auto* shared = Create<TPopupMenu>(nullptr);
    auto* other = Create<TPopupMenu>(nullptr);
    TScopeExit freeOther([other] { delete other; });
    lab->SetSubMenu(shared);
    recent->SetSubMenu(shared);
    lab->SetSubMenu(other);
    delete shared;
    EXPECT_EQ(recent->GetSubMenu(), nullptr);
    EXPECT_EQ(lab->GetSubMenu(), other);
    lab->SetSubMenu(nullptr);
}

TEST_F(PreviewMenuTest, ClickRunsTheActionOnlyWhileOnClickIsTheActionsHandler) {
    TAction* a = NewAction(L"Open Script", TNotifyEvent(this, &PreviewMenuTest::OnNew));
    TAdvPreviewSubMenuItem* e = Menu->GetSubMenuItems()->Add();
    e->SetAction(a);
    EXPECT_EQ(e->GetTitle(), L"Open Script") << "the action's caption is taken";
    EXPECT_TRUE(e->OnClick == a->GetOnExecute());
    e->Click();
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0], a) << "the action ran";
    e->OnClick = TNotifyEvent(this, &PreviewMenuTest::OnOther);
    e->Click();
    EXPECT_EQ(Log.size(), 1u);
    ASSERT_EQ(Others.size(), 1u);
    EXPECT_EQ(Others[0], e);

    // An action takes an item's values.
    TAction* target = NewAction(L"", TNotifyEvent());
    TAdvPreviewSubMenuItem* plain = Menu->GetSubMenuItems()->Add();
    plain->SetTitle(L"Plain");
    plain->SetImageIndex(3);
    plain->OnClick = TNotifyEvent(this, &PreviewMenuTest::OnOther);
    target->Assign(plain);
    EXPECT_EQ(target->GetCaption(), L"Plain");
    EXPECT_EQ(target->GetImageIndex(), 3);
    EXPECT_TRUE(target->GetOnExecute() == plain->OnClick);
    // The caption is stored only while it differs from the action's.
    TAdvPreviewMenuItem* item = Menu->GetMenuItems()->Add();
    item->SetAction(a);
    EXPECT_EQ(item->GetCaption(), L"Open Script");
    PPropInfo caption = GetPropInfo(item, L"Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(IsStoredProp(item, caption));
    item->SetCaption(L"Open a script");
    EXPECT_TRUE(IsStoredProp(item, caption));
    // The action's changes reach its items.
    a->SetEnabled(false);
    EXPECT_FALSE(e->GetEnabled());
}

TEST_F(PreviewMenuTest, LayoutFollowsTheMeasuringRules) {
    // No items: rows of MenuSpacing height, three of them at least.
    int w = 0, h = 0;
    Menu->GetMenuWindowSize(w, h);
    TAdvPreviewMenuPanel* p = Menu->GetMenuPanel();
    EXPECT_EQ(p->GetItemHeight(), 8);
    EXPECT_EQ(p->GetLeftFrameRect(), TRect(10, 16, 110, 16 + 26));
    EXPECT_EQ(p->GetRightFrameRect(), TRect(110, 16, 220, 16 + 26));
    EXPECT_EQ(w, 230);
    EXPECT_EQ(h, 16 + 26 + 25 + 8);
    Menu->SetMenuSpacing(0);
    Menu->GetMenuWindowSize(w, h);
    EXPECT_EQ(p->GetLeftFrameRect().Height(), 140);
    Menu->SetMenuSpacing(8);

    BuildCuebenchMenu();
    Menu->GetMenuItems()->GetItem(1)->SetVisible(false);
    TButtonCollectionItem* help = Menu->GetButtons()->Add();
    help->SetCaption(L"Help");
    help->SetWidth(60);
    Menu->GetMenuWindowSize(w, h);
    int rh = p->GetItemHeight();
    TRect L = p->GetLeftFrameRect();
    EXPECT_EQ(L.Top, 16);
    EXPECT_EQ(L.Height(), 3 * rh + 2);
    struct Row {
        int Index;
        int Visible;  // -1: no rectangle
    } rows[] = {{0, 0}, {1, -1}, {2, 1}, {3, 2}, {9, -1}};
    for (const Row& r : rows) {
        TRect got = p->GetItemRect(r.Index);
        if (r.Visible < 0) {
            EXPECT_EQ(got, TRect(-1, -1, -1, -1)) << r.Index;
            continue;
        }
        int top = L.Top + 1 + r.Visible * rh;
        EXPECT_EQ(got, TRect(L.Left + 1, top, L.Right - 1, top + rh)) << r.Index;
    }
    EXPECT_EQ(p->GetItemDropDownRect(3), TRect(L.Right - 1 - 24, L.Top + 1 + 2 * rh, L.Right - 1, L.Top + 1 + 3 * rh));
    // The right column shows the menu's own list under its caption.
    TRect R = p->GetRightFrameRect();
    int ch = p->GetSubMenuCaptionHeight(), sh = p->GetSubMenuItemHeight();
    EXPECT_GT(ch, 0);
    for (int i = 0; i < 2; ++i) {
        int top = R.Top + 2 + ch + i * sh;
        EXPECT_EQ(p->GetSubItemRect(i), TRect(R.Left + 2, top, R.Right - 1, top + sh)) << i;
    }
    // Buttons: entry 0 rightmost, ButtonSpacing + 5 between neighbours.
    ASSERT_EQ(p->ButtonCount(), 2);
    TAdvGlowButton* b0 = p->GetButton(0);
    TAdvGlowButton* b1 = p->GetButton(1);
    EXPECT_EQ(b0->GetLeft(), w - 10 - 75 - 5);
    EXPECT_EQ(b1->GetLeft(), b0->GetLeft() - 4 - 60 - 5);
    EXPECT_EQ(b0->GetTop(), R.Bottom + 4);
    EXPECT_EQ(b0->GetHeight(), 25);
    EXPECT_EQ(b0->GetCaption(), L"Exit");
    EXPECT_EQ(h, 16 + L.Height() + 25 + 8);
    // Fixed widths are used as given, even below the floors.
    Menu->SetMenuWidth(50);
    Menu->SetSubMenuWidth(400);
    Menu->GetMenuWindowSize(w, h);
    EXPECT_EQ(p->GetLeftFrameRect().Width(), 50);
    EXPECT_EQ(p->GetRightFrameRect().Width(), 400);
    EXPECT_EQ(w, 470);
    // Buttons wider than both columns widen the right one.
    Menu->SetMenuWidth(0);
    Menu->SetSubMenuWidth(0);
    help->SetWidth(500);
    Menu->GetMenuWindowSize(w, h);
    EXPECT_EQ(w, 2 * 10 + 75 + 500 + 4);
    EXPECT_EQ(p->GetRightFrameRect().Right, w - 10);
}

TEST_F(PreviewMenuTest, ALongListPagesWithScrollButtons) {
    for (int i = 0; i < 6; ++i) Menu->GetMenuItems()->Add()->SetCaption(L"Command " + IntToStr(i));
    for (int i = 0; i < 20; ++i) Menu->GetSubMenuItems()->Add()->SetTitle(L"Script " + IntToStr(i));
    TAdvPreviewMenuPanel* p = Show();
    TMenuItemScroller* s = p->GetSubMenuScroller();
    int rows = p->GetSubMenuVisibleItemCount();
    ASSERT_GT(rows, 0);
    ASSERT_LT(rows, 20);
    EXPECT_EQ(s->GetMax(), (20 + rows - 1) / rows - 1);
    EXPECT_EQ(p->GetScrollUpRect(), TRect(-1, -1, -1, -1)) << "nothing to go back to";
    EXPECT_NE(p->GetScrollDownRect(), TRect(-1, -1, -1, -1));
    EXPECT_EQ(p->GetSubItemRect(rows + 1), TRect(-1, -1, -1, -1));
    EXPECT_EQ(p->ScrollSubMenu(1), 1);
    EXPECT_EQ(p->GetTopSubMenuItem(), rows);
    EXPECT_NE(p->GetScrollUpRect(), TRect(-1, -1, -1, -1));
    EXPECT_EQ(p->ScrollSubMenu(-5), -1);
    EXPECT_EQ(p->GetTopSubMenuItem(), 0);
    Menu->HideMenu();
}

// The slide to the last page copies every row of that page whole, however
// far below the caption the rows start, and the down arrow goes with the
// page it led to. What the window shows is read back from it: the slide
// draws there directly, outside any paint.
TEST_F(PreviewMenuTest, TheSlideToTheLastPageShowsItsRowsWholeAndNoDownArrow) {
    for (int i = 0; i < 6; ++i) Menu->GetMenuItems()->Add()->SetCaption(L"Command " + IntToStr(i));
    Menu->SetSubMenuCaption(L"Recent Scripts");
    Menu->SetSubMenuItemHeight(12);
    for (int i = 0; i < 30; ++i) Menu->GetSubMenuItems()->Add()->SetTitle(L"Script " + IntToStr(10 + i));
    TAdvPreviewMenuPanel* p = Show();
    TMenuItemScroller* s = p->GetSubMenuScroller();
    ASSERT_GT(s->GetMax(), 0);
    ASSERT_GT(p->SubItemsTop(), 3 * p->GetSubMenuItemHeight()) << "the rows start lower than three rows";
    const TRect down = p->GetScrollDownRect();
    // Page by page, each move's invalidation painted before the next, as
    // clicks on the down arrow go.
    while (s->CanGoForward()) {
        PumpPending();
        ASSERT_EQ(p->ScrollSubMenu(1), 1);
    }
    PumpPending();  // what the move invalidated is painted
    const int w = p->GetWidth(), h = p->GetHeight();
    MemoryBitmap shown(w, h);
    HDC dc = GetDC(p->GetHandle());
    BitBlt(shown.DC(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(p->GetHandle(), dc);
    const TColor back = ColorToRGB(Styler->GetRightFrameColor());
    auto ink = [&](const TRect& r) { return r.Width() * r.Height() - shown.Count(back, r); };
    int fullest = 0, last = -1;
    for (int i = 0; i < 30; ++i) {
        const TRect r = p->GetSubItemRect(i);
        if (r.Left < 0) continue;
        fullest = std::max(fullest, ink(r));
        last = i;
    }
    ASSERT_EQ(last, 29);
    ASSERT_GT(fullest, 0);
    const int lastInk = ink(p->GetSubItemRect(29));
    EXPECT_GE(lastInk * 100, fullest * 85) << "the last row is whole: " << lastInk << " of " << fullest;
    EXPECT_EQ(ink(down), 0) << "no down arrow is left on the last page";
    Menu->HideMenu();
}

// ---------------------------------------------------------------------------
// Keys, mouse, key tips and sub-menus, with real messages

// The pop-up is the menu owner's and the panel the pop-up's: the panel freed
// on its own (or moved elsewhere and freed there) is forgotten by the menu
// and the pop-up, and the next showing makes a new one.
TEST_F(PreviewMenuTest, APanelFreedOnItsOwnIsMadeAgain) {
    BuildCuebenchMenu();
    testsupport::TFaultingHeapScope faulting;
    TAdvPreviewMenuPanel* panel = Show();
    ASSERT_NE(panel, nullptr);
    Menu->HideMenu();
    PumpPending();
    delete panel;
    EXPECT_EQ(Menu->GetMenuPanel(), nullptr);
    Menu->ShowShortCutHints();
    TAdvPreviewMenuPanel* again = Show();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetParent(), static_cast<TWinControl*>(Menu->GetMenuWindow()));
    Menu->HideMenu();
    PumpPending();
}

TEST_F(PreviewMenuTest, KeysWalkTheColumnsAndRunTheHotEntry) {
    BuildCuebenchMenu();
    Menu->OnPreviewHide = TNotifyEvent(this, &PreviewMenuTest::OnHide);
    TAdvPreviewMenuPanel* p = Show();
    ASSERT_TRUE(Menu->MenuVisible());
    auto key = [&](uint16_t k) { SendMessageW(p->GetHandle(), WM_KEYDOWN, k, 0); };
    key(VK_DOWN);
    EXPECT_EQ(p->GetItemHot(), 0);
    key(VK_DOWN);
    EXPECT_EQ(p->GetItemHot(), 1);
    key(VK_DOWN);
    EXPECT_EQ(p->GetItemHot(), 3) << "the disabled Save is skipped";
    EXPECT_EQ(p->GetSubMenuItem(), 3) << "the keyboard opens the sub-items at once";
    key(VK_RIGHT);
    EXPECT_EQ(p->GetSubMenuItemHot(), 0);
    key(VK_DOWN);
    EXPECT_EQ(p->GetSubMenuItemHot(), 1);
    key(VK_LEFT);
    EXPECT_EQ(p->GetSubMenuItemHot(), -1);
    key(VK_UP);
    EXPECT_EQ(p->GetItemHot(), 1);
    EXPECT_EQ(p->GetSubMenuItem(), -1) << "an item without sub-items shows the menu's list";
    key(VK_RETURN);
    EXPECT_FALSE(Menu->MenuVisible());
    EXPECT_FALSE(Menu->GetMenuShowing());
    EXPECT_EQ(Hides, 1);
    // Escape hides without running anything.
    p = Show();
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(Menu->MenuVisible());
    EXPECT_TRUE(Log.empty() && Recent.empty());
    // Enter on a hot entry of the menu's list runs it with the entry.
    p = Show();
    key(VK_DOWN);
    key(VK_RIGHT);
    key(VK_RETURN);
    ASSERT_EQ(Recent.size(), 1u);
    EXPECT_EQ(Recent[0], Menu->GetSubMenuItems()->GetItem(0));
}

TEST_F(PreviewMenuTest, MouseHoverOpensSubItemsAfterTheDelayAndClicksFollowTheRules) {
    BuildCuebenchMenu();
    std::vector<int> clicked;
    TAdvPreviewMenuPanel* p = Show();
    TRect r = p->GetItemRect(3);
    DWORD start = GetTickCount();
    SendMouse(p, WM_MOUSEMOVE, r.Left + 20, r.Top + r.Height() / 2);
    EXPECT_EQ(p->GetItemHot(), 3);
    EXPECT_EQ(p->GetSubMenuItem(), -1) << "the mouse waits before it opens sub-items";
    EXPECT_TRUE(PumpAppUntil([&] { return p->GetSubMenuItem() == 3; }, 3000));
    EXPECT_GE(GetTickCount() - start, 250u);
    // A click on an item that has sub-items and cannot be selected runs
    // nothing and keeps the menu open.
    SendMouse(p, WM_LBUTTONDOWN, r.Left + 20, r.Top + 3, MK_LBUTTON);
    SendMouse(p, WM_LBUTTONUP, r.Left + 20, r.Top + 3);
    EXPECT_TRUE(Menu->MenuVisible());
    EXPECT_TRUE(Log.empty() && Others.empty());
    // Pressing on the disabled Save neither presses nor clears the hot item.
    TRect save = p->GetItemRect(2);
    SendMessageW(p->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(save.Left + 20, save.Top + 3));
    EXPECT_EQ(p->GetItemDown(), -1);
    SendMessageW(p->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(save.Left + 20, save.Top + 3));
    EXPECT_TRUE(Menu->MenuVisible());
    // A sub-item of the sheet: the menu hides, the entry runs.
    TRect e = p->GetSubItemRect(1);
    SendMouse(p, WM_MOUSEMOVE, e.Left + 10, e.Top + 4);
    SendMouse(p, WM_LBUTTONDOWN, e.Left + 10, e.Top + 4, MK_LBUTTON);
    SendMouse(p, WM_LBUTTONUP, e.Left + 10, e.Top + 4);
    EXPECT_FALSE(Menu->MenuVisible());
    ASSERT_EQ(Recent.size(), 1u);
    EXPECT_EQ(Recent[0], Menu->GetMenuItems()->GetItem(3)->GetSubItems()->GetItem(1));
    // Pressing in the application-button area hides the menu.
    p = Show();
    SendMouse(p, WM_LBUTTONDOWN, 20, 10, MK_LBUTTON);
    EXPECT_FALSE(Menu->MenuVisible());
    // The Exit glow button: the menu hides, then the entry's handler and
    // OnButtonClick run.
    Menu->OnButtonClick = AdvPreviewMenu::TButtonClickEvent(this, &PreviewMenuTest::OnButton);
    p = Show();
    TAdvGlowButton* exit = p->GetButton(0);
    SendMouse(exit, WM_MOUSEMOVE, 10, 10);
    SendMouse(exit, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(exit, WM_LBUTTONUP, 10, 10);
    PumpPending();
    EXPECT_FALSE(Menu->MenuVisible());
    ASSERT_EQ(Exits.size(), 1u);
    EXPECT_EQ(Exits[0], Menu);
    EXPECT_EQ(Buttons, std::vector<int>{0});
    // A button bound to an action runs the action only.
    Menu->GetButtons()->GetItem(0)->SetAction(NewAction(L"Quit", TNotifyEvent(this, &PreviewMenuTest::OnNew)));
    p = Show();
    exit = p->GetButton(0);
    SendMouse(exit, WM_MOUSEMOVE, 10, 10);
    SendMouse(exit, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(exit, WM_LBUTTONUP, 10, 10);
    PumpPending();
    EXPECT_FALSE(Menu->MenuVisible());
    EXPECT_EQ(Log.size(), 1u);
    EXPECT_EQ(Exits.size(), 1u);
    EXPECT_EQ(Buttons.size(), 1u);
}

TEST_F(PreviewMenuTest, TabReachesTheButtonAcceleratorsClickAndEscapeOnAButtonHides) {
    BuildCuebenchMenu();
    Menu->GetMenuItems()->GetItem(1)->OnClick = TNotifyEvent(this, &PreviewMenuTest::OnOther);
    TAdvPreviewMenuPanel* p = Show();
    auto key = [&](uint16_t k) { SendMessageW(p->GetHandle(), WM_KEYDOWN, k, 0); };
    key(VK_DOWN);
    key(VK_RIGHT);
    key(VK_TAB);
    EXPECT_EQ(p->GetSubMenuItemHot(), 1);
    key(VK_TAB);
    EXPECT_EQ(p->GetSubMenuItemHot(), -1) << "from the last entry to the buttons";
    EXPECT_EQ(p->GetButtonHot(), 0);
    TAdvGlowButton* exit = p->GetButton(0);
    SendMessageW(exit->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(Menu->MenuVisible());
    // An accelerator without Alt: the first item with that letter counts.
    p = Show();
    LRESULT r = SendMessageW(p->GetHandle(), CM_DIALOGCHAR, 'O', 0);
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(Menu->MenuVisible());
    ASSERT_EQ(Others.size(), 1u);
    // A disabled item's letter does nothing.
    p = Show();
    r = SendMessageW(p->GetHandle(), CM_DIALOGCHAR, 'S', 0);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(Menu->MenuVisible());
    // The item with sub-items opens them.
    SendMessageW(p->GetHandle(), CM_DIALOGCHAR, 'R', 0);
    EXPECT_EQ(p->GetSubMenuItem(), 3);
    Menu->HideMenu();
}

TEST_F(PreviewMenuTest, KeyTipLettersNarrowAndClick) {
    BuildCuebenchMenu();
    Menu->GetMenuItems()->GetItem(1)->SetShortCutHint(L"FO");
    Menu->GetMenuItems()->GetItem(1)->OnClick = TNotifyEvent(this, &PreviewMenuTest::OnOther);
    Menu->GetMenuItems()->GetItem(3)->SetShortCutSubItemsHint(L"X");
    TAdvPreviewMenuPanel* p = Show();
    Menu->ShowShortCutHints();
    EXPECT_TRUE(p->GetShortCutItemHintShowing());
    auto key = [&](uint16_t k) { SendMessageW(p->GetHandle(), WM_KEYDOWN, k, 0); };
    key('F');
    EXPECT_TRUE(Menu->MenuVisible());
    EXPECT_FALSE(Menu->GetMenuItems()->GetItem(0)->GetShortCutHintShowing()) << "N no longer matches";
    EXPECT_TRUE(Menu->GetMenuItems()->GetItem(1)->GetShortCutHintShowing());
    key('O');
    EXPECT_FALSE(Menu->MenuVisible());
    ASSERT_EQ(Others.size(), 1u);
    // The sub-items tip opens them with their own tips; a letter of an
    // entry's title clicks it.
    p = Show();
    Menu->ShowShortCutHints();
    key('X');
    EXPECT_EQ(p->GetSubMenuItem(), 3);
    EXPECT_TRUE(p->GetShortCutSubMenuItemHintShowing());
    key('A');
    EXPECT_FALSE(Menu->MenuVisible());
    ASSERT_EQ(Recent.size(), 1u);
    EXPECT_EQ(Recent[0], Menu->GetMenuItems()->GetItem(3)->GetSubItems()->GetItem(2));
    // An arrow key ends the tips; without tips, letters do nothing.
    p = Show();
    Menu->ShowShortCutHints();
    key(VK_DOWN);
    EXPECT_FALSE(p->GetShortCutItemHintShowing());
    key('N');
    EXPECT_TRUE(Menu->MenuVisible());
    EXPECT_TRUE(Log.empty());
    Menu->HideMenu();
}

// Ends the open class-library pop-up from inside its menu loop, noting
// whether the panel knew it was showing.
TAdvPreviewMenuPanel* PopupPanel = nullptr;
bool PopupWasShowing = false;
void CALLBACK EndPopup(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    PopupWasShowing = PopupPanel && PopupPanel->GetShowingPopupMenu();
    EndMenu();
}

// Presses Left inside the open pop-up's menu loop; should the key not end
// the loop, a later timer does, and says so.
bool FallbackEnded = false;
UINT_PTR FallbackTimer = 0;
void CALLBACK EndPopupFallback(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    FallbackEnded = true;
    EndMenu();
}
void CALLBACK PressLeft(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    PopupWasShowing = PopupPanel && PopupPanel->GetShowingPopupMenu();
    if (PopupPanel) PostMessageW(PopupPanel->GetHandle(), WM_KEYDOWN, VK_LEFT, 0);
    FallbackTimer = SetTimer(nullptr, 0, 3000, EndPopupFallback);
}

// A hook further down the thread's message-filter chain takes the Left key
// it is given (marked by its lParam).
const LPARAM kTakenMark = 0x5EED;
LRESULT CALLBACK TakesMarkedKeys(int Code, WPARAM WParam, LPARAM LParam) {
    if (Code >= 0 && LParam) {
        const MSG& m = *reinterpret_cast<MSG*>(LParam);
        if (m.message == WM_KEYDOWN && m.lParam == kTakenMark) return 1;
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}
void CALLBACK PressTakenLeft(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    PopupWasShowing = PopupPanel && PopupPanel->GetShowingPopupMenu();
    MSG m{};
    m.message = WM_KEYDOWN;
    m.wParam = VK_LEFT;
    m.lParam = kTakenMark;
    CallMsgFilterW(&m, MSGF_MENU);
    FallbackTimer = SetTimer(nullptr, 0, 300, EndPopupFallback);
}

TEST_F(PreviewMenuTest, AKeyALaterFilterHookTookDoesNotReachThePanel) {
    BuildCuebenchMenu();
    auto* popup = Create<TPopupMenu>(Owner);
    auto* mi = Create<TMenuItem>(Owner);
    mi->SetCaption(L"Open folder");
    popup->GetItems()->Add(mi);
    Menu->GetSubMenuItems()->GetItem(1)->SetSubMenu(popup);
    // Put in place before the panel's, so it comes after it in the chain.
    HHOOK later = SetWindowsHookExW(WH_MSGFILTER, TakesMarkedKeys, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(later);
    TScopeExit unhook([&] { UnhookWindowsHookEx(later); });
    TAdvPreviewMenuPanel* p = Show();
    PopupPanel = p;
    PopupWasShowing = false;
    FallbackEnded = false;
    SetTimer(nullptr, 0, 200, PressTakenLeft);
    p->SetSubItemHot(1);
    KillTimer(nullptr, FallbackTimer);
    EXPECT_TRUE(PopupWasShowing);
    EXPECT_TRUE(FallbackEnded) << "the taken Left did not close the pop-up";
    PumpPending();
    PopupPanel = nullptr;
}

TEST_F(PreviewMenuTest, AnEntrysOwnPopupMenuOpensWhenHotAndItsCancelClosesTheMenu) {
    BuildCuebenchMenu();
    auto* popup = Create<TPopupMenu>(Owner);
    auto* mi = Create<TMenuItem>(Owner);
    mi->SetCaption(L"Open folder");
    popup->GetItems()->Add(mi);
    Menu->GetSubMenuItems()->GetItem(1)->SetSubMenu(popup);
    TAdvPreviewMenuPanel* p = Show();
    PopupPanel = p;
    PopupWasShowing = false;
    SetTimer(nullptr, 0, 200, EndPopup);
    p->SetSubItemHot(1);
    EXPECT_TRUE(PopupWasShowing);
    EXPECT_FALSE(p->GetShowingPopupMenu());
    EXPECT_FALSE(Menu->MenuVisible()) << "a cancelled pop-up closes the application menu too";
    // Left inside the pop-up closes only the pop-up.
    p = Show();
    PopupPanel = p;
    PopupWasShowing = false;
    FallbackEnded = false;
    SetTimer(nullptr, 0, 200, PressLeft);
    p->SetSubItemHot(1);
    KillTimer(nullptr, FallbackTimer);
    EXPECT_TRUE(PopupWasShowing);
    EXPECT_FALSE(FallbackEnded) << "Left ended the pop-up's loop";
    PumpPending();
    EXPECT_TRUE(Menu->MenuVisible());
    EXPECT_FALSE(p->GetShowingPopupMenu());
    Menu->HideMenu();
    PopupPanel = nullptr;
}

// Measures its menu item as wide as asked.
struct TWideMeasure : TObject {
    void Measure(TObject*, TCanvas*, int& Width, int&) {
        ++Asked;
        Width = 300;
    }
    int Asked = 0;
};

// A pop-up near the monitor's right edge moves left by the width its items
// measure, and an item the owner measures is asked even when no text of the
// pop-up has a width.
TEST_F(PreviewMenuTest, APopupNearTheRightEdgeMovesLeftByItsMeasuredWidth) {
    BuildCuebenchMenu();
    TAdvPreviewMenuPanel* p = Show();
    auto* popup = Create<TPopupMenu>(Owner);
    auto* mi = Create<TMenuItem>(Owner);
    popup->GetItems()->Add(mi);
    TWideMeasure wide;
    mi->OnMeasureItem = TMenuMeasureItemEvent(&wide, &TWideMeasure::Measure);
    TMonitor* mon = Screen->MonitorFromPoint(TPoint(0, 0), mdNearest);
    ASSERT_NE(mon, nullptr);
    const int right = mon->GetLeft() + mon->GetWidth();
    TPoint at(right - 100, 200);
    TRect r = p->GetPopupOverlapRect(popup, at);
    EXPECT_EQ(wide.Asked, 1);
    EXPECT_EQ(at.X, right - 300 - 22);
    const TPoint c = p->ScreenToClient(TPoint(right - 300 - 22, 200));
    EXPECT_EQ(r, TRect(c.X, c.Y, c.X + 300, c.Y + GetSystemMetrics(SM_CYMENU) + 18));
    // Room enough: the point stays and there is no overlap.
    at = TPoint(right - 400, 200);
    EXPECT_EQ(p->GetPopupOverlapRect(popup, at), TRect(-1, -1, -1, -1));
    EXPECT_EQ(at.X, right - 400);
    Menu->HideMenu();
}

TEST_F(PreviewMenuTest, AHandlerMayFreeTheMenuAndItsWindow) {
    BuildCuebenchMenu();
    Menu->GetMenuItems()->GetItem(1)->OnClick = TNotifyEvent(this, &PreviewMenuTest::FreeEverything);
    Menu->OnMenuItemClick = AdvPreviewMenu::TMenuItemClickEvent(this, &PreviewMenuTest::OnButton);
    TAdvPreviewMenuPanel* p = Show();
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Owner, nullptr);
    EXPECT_TRUE(Buttons.empty()) << "no event of a freed menu";
    PumpPending();
}

TEST_F(PreviewMenuTest, AButtonHandlerMayFreeTheMenuAndItsWindow) {
    BuildCuebenchMenu();
    Menu->GetButtons()->GetItem(0)->OnClick =
        AdvPreviewMenu::TButtonItemClickEvent(this, &PreviewMenuTest::FreeEverythingFromButton);
    Menu->OnButtonClick = AdvPreviewMenu::TButtonClickEvent(this, &PreviewMenuTest::OnButton);
    TAdvPreviewMenuPanel* p = Show();
    TAdvGlowButton* exit = p->GetButton(0);
    SendMouse(exit, WM_MOUSEMOVE, 10, 10);
    SendMouse(exit, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(exit, WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(Owner, nullptr);
    EXPECT_TRUE(Buttons.empty());
    PumpPending();
}

// A popup hidden by losing the focus leaves the menu showing until its
// HideMenu.
TEST_F(PreviewMenuTest, DeactivationHidesAndTheMenuStaysShowingUntilHideMenu) {
    BuildCuebenchMenu();
    Menu->OnPreviewHide = TNotifyEvent(this, &PreviewMenuTest::OnHide);
    Show();
    ASSERT_TRUE(Menu->GetMenuShowing());
    SendMessageW(Menu->GetMenuWindow()->GetHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
    PumpPending();
    EXPECT_FALSE(Menu->MenuVisible());
    EXPECT_TRUE(Menu->GetMenuShowing());
    EXPECT_EQ(Hides, 1);
    Menu->HideMenu();
    EXPECT_FALSE(Menu->GetMenuShowing());
}

// ---------------------------------------------------------------------------
// Pixels

// Draws a 16 by 16 glyph: a dark blue square with a red centre on a mask
// colour, so the mask is the square's shape.
void AddGlyph(TImageList* Images) {
    TBitmap bmp(16, 16, pf24bit);
    bmp.GetCanvas()->GetBrush()->SetColor(clFuchsia);
    bmp.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
    bmp.GetCanvas()->GetBrush()->SetColor(RGB(0, 0, 160));
    bmp.GetCanvas()->FillRect(TRect(4, 4, 12, 12));
    bmp.GetCanvas()->GetBrush()->SetColor(clRed);
    bmp.GetCanvas()->FillRect(TRect(6, 6, 10, 10));
    Images->AddMasked(&bmp, clFuchsia);
}

TEST_F(PreviewMenuTest, HotCheckedAndDisabledRowsAndTextWithoutABox) {
    BuildCuebenchMenu();
    auto* images = Create<TImageList>(Owner);
    images->SetWidth(16);
    images->SetHeight(16);
    AddGlyph(images);
    Menu->SetMenuImages(images);
    for (int i : {0, 1, 2}) Menu->GetMenuItems()->GetItem(i)->SetImageIndex(0);
    Menu->GetMenuItems()->GetItem(3)->SetSubMenuItemIndex(1);
    TAdvPreviewMenuPanel* p = Show();
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);  // New is hot
    // The sheet of the fourth item, with its selected (checked) entry.
    p->SetSubMenuItem(3);
    auto bmp = RenderControl(p);
    TSelectionAppearance* a = Styler->GetMenuItemAppearance();
    TRect hot = p->GetItemRect(0);
    EXPECT_TRUE(Near(bmp->Pixel(hot.Right - 4, hot.Top + hot.Height() / 2), a->GetColorHot()));
    // No box behind the caption: not one white pixel in the hot row.
    EXPECT_EQ(bmp->Count(clWhite, TRect(hot.Left + 2, hot.Top + 2, hot.Right - 2, hot.Bottom - 2)), 0);
    // The normal row shows the column's colour around its text.
    TRect open = p->GetItemRect(1);
    EXPECT_EQ(bmp->Pixel(open.Right - 30, open.Top + 3), Styler->GetLeftFrameColor());
    // The sheet shows only whole rows: its first one, normal, and checked
    // once it is the selected entry.
    TRect normal = p->GetSubItemRect(0);
    EXPECT_EQ(bmp->Pixel(normal.Right - 10, normal.Top + 3), Styler->GetLeftFrameColor());
    Menu->GetMenuItems()->GetItem(3)->SetSubMenuItemIndex(0);
    EXPECT_TRUE(Near(RenderControl(p)->Pixel(normal.Right - 10, normal.Top + 3), a->GetColorChecked()));
    Menu->GetMenuItems()->GetItem(3)->SetSubMenuItemIndex(1);
    // The disabled Save: no background of its own, and its image greyed
    // from the image's own mask: the cell around the shape stays white.
    TRect save = p->GetItemRect(2);
    int ix = save.Left + 8, iy = save.Top + (save.Height() - 16) / 2;
    EXPECT_EQ(bmp->Pixel(ix + 1, iy + 1), Styler->GetLeftFrameColor()) << "outside the glyph's shape";
    EXPECT_EQ(bmp->Pixel(ix + 14, iy + 14), Styler->GetLeftFrameColor());
    TColor inside = bmp->Pixel(ix + 8, iy + 8);
    EXPECT_NE(inside, Styler->GetLeftFrameColor());
    EXPECT_NE(inside, clRed);
    EXPECT_LT(abs(GetRValue(inside) - GetGValue(inside)), 12) << "greyed";
    EXPECT_EQ(bmp->Count(clRed, save), 0);
    Menu->HideMenu();
}

TEST_F(PreviewMenuTest, DrawEventsReplaceTheContentOfEachVisibleRow) {
    BuildCuebenchMenu();
    Menu->GetMenuItems()->GetItem(1)->SetVisible(false);
    Menu->OnMenuDrawItem = AdvPreviewMenu::TMenuDrawItemEvent(this, &PreviewMenuTest::OnDrawItem);
    Menu->OnSubMenuDrawItem = AdvPreviewMenu::TSubMenuDrawItemEvent(this, &PreviewMenuTest::OnDrawSubItem);
    int w = 0, h = 0;
    Menu->GetMenuWindowSize(w, h);
    TAdvPreviewMenuPanel* p = Menu->GetMenuPanel();
    PumpPending();
    Drawn.clear();
    DrawnSub.clear();
    auto bmp = RenderControl(p);
    // Each paint draws every visible row once, in order.
    std::vector<std::pair<int, TRect>> want = {{0, p->GetItemRect(0)}, {2, p->GetItemRect(2)}, {3, p->GetItemRect(3)}};
    ASSERT_GE(Drawn.size(), want.size());
    using Rows = std::vector<std::pair<int, TRect>>;
    EXPECT_EQ(Rows(Drawn.begin(), Drawn.begin() + 3), want);
    std::vector<std::pair<int, TRect>> wantSub = {{-100 + 0, p->GetSubItemRect(0)}, {-100 + 1, p->GetSubItemRect(1)}};
    ASSERT_GE(DrawnSub.size(), wantSub.size());
    EXPECT_EQ(Rows(DrawnSub.begin(), DrawnSub.begin() + 2), wantSub);
    // The arrow of the item with sub-items is drawn also then.
    TRect r = p->GetItemRect(3);
    EXPECT_EQ(bmp->Pixel(r.Right - 15, r.Top + (r.Height() - 6) / 2 + 3), Styler->GetMenuItemAppearance()->GetTextColor());
}

TEST_F(PreviewMenuTest, TheButtonsLookIsKeptAndTheScenicLookRepeatsIt) {
    auto* font = Create<TFont>();
    font->SetName(L"Tahoma");
    font->SetColor(clNavy);
    Menu->SetMenuButtonAppearance(RGB(1, 2, 3), RGB(4, 5, 6), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                                  RGB(7, 8, 9), RGB(10, 11, 12), true, nullptr, L"File", font);
    std::vector<TColor> kept = {Menu->GetMenuButtonBorderColor(),   Menu->GetMenuButtonInnerBorderColor(),
                                Menu->GetMenuButtonColor(),         Menu->GetMenuButtonColorTo(),
                                Menu->GetMenuButtonColorMirror(),   Menu->GetMenuButtonColorMirrorTo(),
                                Menu->GetMenuShapeColor()};
    EXPECT_EQ(kept, (std::vector<TColor>{RGB(1, 2, 3), RGB(4, 5, 6), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                                         RGB(7, 8, 9), RGB(10, 11, 12)}));
    EXPECT_TRUE(Menu->GetMenuDefaultShape());
    EXPECT_EQ(Menu->GetMenuText(), L"File");
    EXPECT_EQ(Menu->GetMenuFont()->GetColor(), clNavy);
    delete font;

    const bool was = Win7ScenicRibbonFlag();
    TScopeExit restore([&] { SetWin7ScenicRibbonFlag(was); });
    SetWin7ScenicRibbonFlag(true);
    Menu->SetMenuButtonAppearance(clBlack, clWhite, clRed, clRed, clBlue, clBlue, clWhite, false, nullptr, L"", nullptr);
    int w = 0, h = 0;
    Menu->GetMenuWindowSize(w, h);
    TAdvPreviewMenuPanel* p = Menu->GetMenuPanel();
    EXPECT_EQ(p->GetLeftFrameRect().Left, 1);
    EXPECT_EQ(p->GetLeftFrameRect().Top, 26);
    auto bmp = RenderControl(p);
    EXPECT_TRUE(Near(bmp->Pixel(30, 6), clRed, 40)) << "the upper half of the button's face";
    EXPECT_TRUE(Near(bmp->Pixel(30, 20), clBlue, 40)) << "its lower half";
    EXPECT_TRUE(Near(bmp->Pixel(30, 1), clBlack, 60)) << "its outline";
}

// The scenic look is the process's switch: a menu that no application button
// ever told anything (shown from code, or measured) takes its frame, its
// window region and its painting from it, as its styler takes the colours.
TEST_F(PreviewMenuTest, TheFrameFollowsTheProcessScenicSwitch) {
    const bool was = Win7ScenicRibbonFlag();
    TScopeExit restore([&] { SetWin7ScenicRibbonFlag(was); });
    Menu->GetMenuItems()->Add()->SetCaption(L"Alpha");
    const TColor border = Styler->GetFrameAppearance()->GetBorderColor();
    for (bool scenic : {false, true}) {
        SCOPED_TRACE(scenic);
        SetWin7ScenicRibbonFlag(scenic);
        EXPECT_EQ(Menu->GetLeftFrameWidth(), scenic ? 1 : 10);
        EXPECT_EQ(Menu->GetTopFrameHeight(), scenic ? 26 : 16);
        int w = 0, h = 0;
        Menu->GetMenuWindowSize(w, h);
        TAdvPreviewMenuPanel* p = Menu->GetMenuPanel();
        EXPECT_EQ(p->GetLeftFrameRect().Left, scenic ? 1 : 10);
        EXPECT_EQ(p->GetLeftFrameRect().Top, scenic ? 26 : 16);
        // A square outline takes the corner pixel; a rounded one leaves it.
        auto bmp = RenderControl(p);
        EXPECT_EQ(bmp->Pixel(0, 0) == border, scenic);
        EXPECT_EQ(bmp->Pixel(w / 2, 0), border);
        // The window's region: the plain rectangle, or the corners cut.
        auto* window = dynamic_cast<TPreviewMenuWindow*>(p->GetParent());
        ASSERT_NE(window, nullptr);
        window->UpdateWindowRegion();
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(window->GetHandle(), rgn), ERROR);
        EXPECT_EQ(PtInRegion(rgn, 0, 0) != FALSE, scenic);
        EXPECT_TRUE(PtInRegion(rgn, w / 2, 0));
        DeleteObject(rgn);
    }
}

// An action's OnUpdate runs while the menu is measured, shown or bound to
// the action; a handler there may free the menu, and nothing of it is touched
// afterwards (on the faulting heap a touch stops the program).
TEST_F(PreviewMenuTest, AMenuFreedFromAnActionsOnUpdateIsLeftAlone) {
    struct Freer {
        TComponent* Target = nullptr;
        int Calls = 0;
        void Run(TObject*) {
            ++Calls;
            TComponent* t = Target;
            Target = nullptr;
            delete t;
        }
    };
    struct Row {
        const char* Name;
        bool OnSubItem;  // else the left item's action
        bool BindInDrive;
        std::function<void(TAdvPreviewMenu*, TAction*)> Drive;
    };
    const Row rows[] = {
        {"measured", false, false, [](TAdvPreviewMenu* m, TAction*) {
             int w = 0, h = 0;
             m->GetMenuWindowSize(w, h);
         }},
        {"shown", false, false, [](TAdvPreviewMenu* m, TAction*) { m->ShowMenu(700, 300); }},
        {"shown, a sub-item's action", true, false, [](TAdvPreviewMenu* m, TAction*) { m->ShowMenu(700, 300); }},
        {"bound", false, true,
         [](TAdvPreviewMenu* m, TAction* a) { m->GetMenuItems()->GetItem(0)->SetAction(a); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Freer freer;
        TFaultingHeapScope faulting(row.Name);
        auto* menu = Create<TAdvPreviewMenu>(Owner);
        menu->SetStyler(Styler);
        TAdvPreviewMenuItem* item = menu->GetMenuItems()->Add();
        item->SetCaption(L"Item");
        TAction* action = NewAction(L"Act", TNotifyEvent());
        if (row.OnSubItem)
            item->GetSubItems()->Add()->SetAction(action);
        else if (!row.BindInDrive)
            item->SetAction(action);
        action->OnUpdate = TNotifyEvent(&freer, &Freer::Run);
        freer.Target = menu;
        TFreeGuard menuGone(menu);
        row.Drive(menu, action);
        EXPECT_GE(freer.Calls, 1);
        EXPECT_TRUE(menuGone.Freed());
        if (!menuGone.Freed()) delete menu;
        delete action;
        PumpPending();
    }
}

TEST_F(PreviewMenuTest, AKeyMoveLeavesNoSplitPartLitOnAPlainRow) {
    for (const wchar_t* c : {L"&Alpha", L"&Beta", L"&Gamma"}) Menu->GetMenuItems()->Add()->SetCaption(c);
    TAdvPreviewMenuItem* split = Menu->GetMenuItems()->GetItem(1);
    split->SetCanSelect(true);
    for (const wchar_t* t : {L"One", L"Two"}) split->GetSubItems()->Add()->SetTitle(t);
    auto key = [](TAdvPreviewMenuPanel* p, uint16_t k) { SendMessageW(p->GetHandle(), WM_KEYDOWN, k, 0); };
    // The plain row made hot by keys alone.
    TAdvPreviewMenuPanel* p = Show();
    for (int i = 0; i < 3; ++i) key(p, VK_DOWN);
    ASSERT_EQ(p->GetItemHot(), 2);
    auto plain = RenderControl(p);
    TRect r = p->GetItemRect(2);
    key(p, VK_ESCAPE);
    // The same row reached by a key after the mouse lit each part of the
    // split row.
    for (bool dropDownPart : {false, true}) {
        SCOPED_TRACE(dropDownPart);
        p = Show();
        TRect s = p->GetItemRect(1), d = p->GetItemDropDownRect(1);
        int x = dropDownPart ? (d.Left + d.Right) / 2 : s.Left + 20;
        SendMouse(p, WM_MOUSEMOVE, x, (s.Top + s.Bottom) / 2);
        ASSERT_EQ(p->GetItemHot(), 1);
        key(p, VK_DOWN);
        ASSERT_EQ(p->GetItemHot(), 2);
        auto after = RenderControl(p);
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            for (int px = r.Right - 4; px < r.Right; ++px)
                EXPECT_EQ(after->Pixel(px, y), plain->Pixel(px, y)) << px << "," << y;
        key(p, VK_ESCAPE);
    }
}

TEST_F(PreviewMenuTest, TheWidestNoteFitsItsColumnOnOneLine) {
    Menu->SetSubMenuCaption(L"Recent");
    TAdvPreviewSubMenuItem* e = Menu->GetSubMenuItems()->Add();
    e->SetTitle(L"a.qvcmds");
    e->GetNotes()->Add(L"Scripts kept for the bench unit in the laboratory wing");
    Menu->SetAntiAlias(aaAntiAlias);
    TAdvPreviewMenuPanel* p = Show();
    auto bmp = RenderControl(p);
    TRect r = p->GetSubItemRect(0);
    TColor text = Styler->GetMenuItemAppearance()->GetTextColor();
    ASSERT_EQ(text, clBlack);
    // The rows and the right edge the entry's dark ink reaches (the frame's
    // lines are lighter).
    int top = INT_MAX, bottom = -1, right = -1;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            TColor c = bmp->Pixel(x, y);
            if (GetRValue(c) > 0x48 || GetGValue(c) > 0x48 || GetBValue(c) > 0x48) continue;
            top = std::min(top, y), bottom = std::max(bottom, y), right = std::max(right, x);
        }
    ASSERT_GE(bottom, 0);
    // A title line and one note line: a note wrapped to a second line
    // would reach further down.
    TBitmap probe(1, 1);
    probe.GetCanvas()->GetFont()->Assign(Styler->GetMenuItemAppearance()->GetSubItemTitleFont());
    int titleH = probe.GetCanvas()->TextHeight(L"Ag");
    probe.GetCanvas()->GetFont()->Assign(Styler->GetMenuItemAppearance()->GetSubItemFont());
    int noteH = probe.GetCanvas()->TextHeight(L"Ag");
    EXPECT_LE(bottom - top + 1, titleH + noteH + 4 * 2 + 2);
    EXPECT_LT(right, r.Right - 1);
}

TEST_F(PreviewMenuTest, AFlatSplitItemsDropDownPartTakesThePlainHotColour) {
    TSelectionAppearance* ap = Styler->GetMenuItemAppearance();
    ap->SetColor(clNone);
    ap->SetColorTo(clNone);
    ap->SetColorHot(0xC2EEFF);
    ap->SetColorHotTo(clNone);
    TAdvPreviewMenuItem* split = Menu->GetMenuItems()->Add();
    split->SetCaption(L"&Export");
    split->SetCanSelect(true);
    split->GetSubItems()->Add()->SetTitle(L"As text");
    Menu->GetMenuItems()->Add()->SetCaption(L"&Close");
    TAdvPreviewMenuPanel* p = Show();
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(p->GetItemHot(), 0);
    auto bmp = RenderControl(p);
    TRect d = p->GetItemDropDownRect(0);
    EXPECT_EQ(bmp->Pixel(d.Left + 4, d.Top + 3), TColor(0xC2EEFF));
    EXPECT_EQ(bmp->Pixel(d.Right - 4, d.Bottom - 3), TColor(0xC2EEFF));
}

TEST_F(PreviewMenuTest, ASplitItemLightsClicksAndWalksByItsParts) {
    TSelectionAppearance* ap = Styler->GetMenuItemAppearance();
    ap->SetColorTo(clNone);
    ap->SetColorHot(0xC2EEFF);
    ap->SetColorHotTo(clNone);
    ap->SetColorDown(0x80C0FF);
    ap->SetColorDownTo(clNone);
    TAdvPreviewMenuItem* split = Menu->GetMenuItems()->Add();
    split->SetCaption(L"&Export");
    split->SetCanSelect(true);
    split->OnClick = TNotifyEvent(this, &PreviewMenuTest::OnNew);
    for (const wchar_t* t : {L"As text", L"As table"}) {
        TAdvPreviewSubMenuItem* e = split->GetSubItems()->Add();
        e->SetTitle(t);
        e->OnClick = TNotifyEvent(this, &PreviewMenuTest::OnRecent);
    }
    Menu->GetMenuItems()->Add()->SetCaption(L"&Close");
    TAdvPreviewMenuPanel* p = Show();
    TRect r = p->GetItemRect(0), d = p->GetItemDropDownRect(0);
    const int y = (r.Top + r.Bottom) / 2;
    const TPoint onMain(r.Left + 6, r.Top + 3), onPart(d.Left + 4, d.Top + 3);
    // The part under the pointer takes the plain hot colour, the other the
    // colour lightened halfway to white.
    SendMouse(p, WM_MOUSEMOVE, r.Left + 20, y);
    auto main = RenderControl(p);
    EXPECT_EQ(main->Pixel(onMain.X, onMain.Y), TColor(0xC2EEFF));
    SendMouse(p, WM_MOUSEMOVE, (d.Left + d.Right) / 2, y);
    auto part = RenderControl(p);
    EXPECT_EQ(part->Pixel(onPart.X, onPart.Y), TColor(0xC2EEFF));
    EXPECT_TRUE(Near(part->Pixel(onMain.X, onMain.Y), BlendColor(0xC2EEFF, clWhite, 50), 4));
    // A click on the drop-down part runs nothing and keeps the menu open.
    SendMouse(p, WM_LBUTTONDOWN, (d.Left + d.Right) / 2, y, MK_LBUTTON);
    SendMouse(p, WM_LBUTTONUP, (d.Left + d.Right) / 2, y);
    PumpPending();
    EXPECT_TRUE(Menu->MenuVisible());
    EXPECT_TRUE(Log.empty());
    // A click on the main part runs the item and hides the menu.
    SendMouse(p, WM_MOUSEMOVE, r.Left + 20, y);
    SendMouse(p, WM_LBUTTONDOWN, r.Left + 20, y, MK_LBUTTON);
    SendMouse(p, WM_LBUTTONUP, r.Left + 20, y);
    PumpPending();
    EXPECT_FALSE(Menu->MenuVisible());
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0], split);
    // The keyboard: the split item opens its sub-items at once, Right walks
    // into them and Enter runs the hot one (the pointer out of the way).
    SetCursorPos(5, 5);
    p = Show();
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(p->GetItemHot(), 0);
    EXPECT_EQ(p->GetSubMenuItem(), 0);
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(p->GetSubMenuItemHot(), 1);
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    PumpPending();
    EXPECT_FALSE(Menu->MenuVisible());
    ASSERT_EQ(Recent.size(), 1u);
    EXPECT_EQ(Recent[0], split->GetSubItems()->GetItem(1));
    EXPECT_EQ(Log.size(), 1u);
}

TEST_F(PreviewMenuTest, Screenshot) {
    BuildCuebenchMenu();
    auto* images = Create<TImageList>(Owner);
    images->SetWidth(16);
    images->SetHeight(16);
    AddGlyph(images);
    Menu->SetMenuImages(images);
    for (int i : {0, 1, 2}) Menu->GetMenuItems()->GetItem(i)->SetImageIndex(0);
    Menu->GetMenuItems()->GetItem(3)->SetShortCutSubItemsHint(L"R");
    TAdvPreviewMenuPanel* p = Show();
    SendMessageW(p->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    p->SetSubMenuItem(3);
    Menu->ShowShortCutHints();
    p->ShowSubItemShortCutHints();
    EXPECT_NE(SaveControlPng(p, L"ApplicationMenu"), L"");
    Menu->HideMenu();
}

}  // namespace
