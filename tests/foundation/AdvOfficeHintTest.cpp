// Office hints: the hint info, the hint component (creation rules, colours
// of the styles, the choice between office and plain layout), the gradient
// routine, and the office hint window shown for a real control under the
// application's own hint machinery.
#include "AdvOfficeHint.h"
#include "ExtCtrls.h"
#include "FaultingHeap.h"
#include "FoundationClasses.h"
#include "PictureTestImages.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using testsupport::MemoryBitmap;
using testsupport::PumpAppUntil;
using testsupport::ShownForm;

namespace {

// A control that publishes an office hint, as the library's controls do.
class TTipControl : public TCustomControl {
    T_PUBLISHED_CLASS(TTipControl, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TTipControl(TComponent* AOwner) : TCustomControl(AOwner), FOfficeHint(new TAdvHintInfo) {}
    ~TTipControl() override { delete FOfficeHint; }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }

private:
    TAdvHintInfo* FOfficeHint;
};

// Stand-ins for the ribbon's pager and a toolbar, known to the hint by the
// role they tell.
class TTestRibbon : public TCustomControl, public IAdvToolBarContainer {
    T_CLASS(TTestRibbon, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    TAdvContainerRole ContainerRole() const override { return crRibbon; }
};
class TTestToolBar : public TCustomControl, public IAdvToolBarContainer {
    T_CLASS(TTestToolBar, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    TAdvContainerRole ContainerRole() const override { return crToolBar; }
};

// A control whose office hint depends on where the mouse is.
class TSplitTip : public TCustomControl, public IOfficeHintProvider {
    T_CLASS(TSplitTip, TCustomControl)
public:
    explicit TSplitTip(TComponent* AOwner) : TCustomControl(AOwner) {
        FLeftHalf.SetTitle(L"Left half");
        FRightHalf.SetTitle(L"Right half");
    }
    void GetHintInfoAt(TPoint& CursorPos, TAdvHintInfo*& HintInfo) override {
        // Past its right edge it has no office hint to give.
        HintInfo = CursorPos.X >= GetWidth() ? nullptr : CursorPos.X < GetWidth() / 2 ? &FLeftHalf : &FRightHalf;
    }

private:
    TAdvHintInfo FLeftHalf, FRightHalf;
};

// A form that is the application's main form while it lives, with an
// office hint component on it.
struct HintForm {
    HintForm() : Shown(360, 240, 300, 300) {
        Previous = Application->GetMainForm();
        Application->SetMainForm(Shown.Form);
        Hint = Create<TAdvOfficeHint>(Shown.Form);
    }
    ~HintForm() {
        Application->CancelHint();
        Application->SetMainForm(Previous);
    }
    TTipControl* AddTip(int Left, int Top) {
        auto* c = Create<TTipControl>(Shown.Form);
        c->SetParent(Shown.Form);
        c->SetBounds(Left, Top, 80, 30);
        c->SetShowHint(true);
        return c;
    }
    ShownForm Shown;
    TForm* Previous;
    TAdvOfficeHint* Hint;
};

TColor Channelwise(TColor A) { return ColorToRGB(A) & 0xFFFFFF; }

bool Near(TColor A, TColor B, int Tolerance = 6) {
    A = Channelwise(A);
    B = Channelwise(B);
    return std::abs(GetRValue(A) - GetRValue(B)) <= Tolerance && std::abs(GetGValue(A) - GetGValue(B)) <= Tolerance &&
           std::abs(GetBValue(A) - GetBValue(B)) <= Tolerance;
}

// ---------------------------------------------------------------------------

TEST(DrawHintGradient, FewerThanTwoStepsFillPlainly) {
    for (int steps : {-3, 0, 1}) {
        MemoryBitmap bmp(40, 30, clBlack);
        TCanvas canvas;
        canvas.SetHandle(bmp.DC());
        DrawHintGradient(&canvas, clRed, clBlue, false, TRect(0, 0, 40, 30), steps);
        canvas.SetHandle(nullptr);
        EXPECT_EQ(bmp.Count(clRed, TRect(0, 0, 40, 30)), 40 * 30) << steps;
    }
}

TEST(DrawHintGradient, RunsFromOneColourToTheOther) {
    MemoryBitmap bmp(64, 64, clBlack);
    TCanvas canvas;
    canvas.SetHandle(bmp.DC());
    DrawHintGradient(&canvas, clWhite, 0xEFD9CA, false, TRect(0, 0, 64, 64), 64);
    EXPECT_EQ(bmp.Pixel(10, 0), clWhite);
    EXPECT_EQ(bmp.Pixel(10, 63), TColor(0xEFD9CA));
    EXPECT_GE(GetBValue(bmp.Pixel(10, 20)), GetBValue(bmp.Pixel(10, 40)));
    // Horizontal, within a rectangle that does not start at the origin.
    bmp.Fill(clBlack);
    DrawHintGradient(&canvas, clBlack, clLime, true, TRect(10, 10, 30, 20), 2);
    EXPECT_EQ(bmp.Pixel(11, 15), clBlack);
    EXPECT_EQ(bmp.Pixel(28, 15), clLime);
    EXPECT_EQ(bmp.Pixel(30, 15), clBlack);  // nothing beyond the far edge
    // An empty rectangle draws nothing.
    DrawHintGradient(&canvas, clRed, clRed, false, TRect(5, 5, 5, 50), 64);
    EXPECT_EQ(bmp.Count(clRed, TRect(0, 0, 64, 64)), 0);
    canvas.SetHandle(nullptr);
}

TEST(AdvHintInfo, AssignsFromAHintInfoOnlyAndKnowsWhenItIsEmpty) {
    TAdvHintInfo a;
    EXPECT_TRUE(a.IsEmpty());
    a.SetTitle(L"Run");
    a.GetNotes()->SetText(L"Runs the script.");
    a.SetShowHelp(true);
    a.SetWideTitle(L"wide");
    a.SetWideNotes(L"wide notes");
    pictest::BytesStream png(pictest::PngBytes());
    a.GetPicture()->LoadFromStream(&png);
    EXPECT_FALSE(a.IsEmpty());

    TAdvHintInfo b;
    b.Assign(&a);
    EXPECT_EQ(b.GetTitle(), L"Run");
    EXPECT_EQ(b.GetNotes()->GetText(), a.GetNotes()->GetText());
    EXPECT_TRUE(b.GetShowHelp());
    EXPECT_EQ(b.GetWideTitle(), L"wide");
    EXPECT_EQ(b.GetWideNotes(), L"wide notes");
    EXPECT_EQ(b.GetPicture()->GetWidth(), 8);

    TFont other;
    b.Assign(&other);  // ignored
    EXPECT_EQ(b.GetTitle(), L"Run");

    TAdvHintInfo wideOnly;
    wideOnly.SetWideTitle(L"x");
    EXPECT_TRUE(wideOnly.IsEmpty());
    // Published for form descriptions and the hint component's lookup.
    EXPECT_NE(GetPropInfo(&a, L"Notes"), nullptr);
    EXPECT_NE(GetPropInfo(&a, L"Picture"), nullptr);
}

TEST(AdvOfficeHint, CreationRulesDefaultsAndTheApplicationsHintWindow) {
    TComponent plain(nullptr);
    EXPECT_EQ(testsupport::MessageOf<Exception>([&] { Create<TAdvOfficeHint>(&plain); }),
              L"Control parent must be a form!");

    HintForm f;
    EXPECT_EQ(testsupport::MessageOf<Exception>([&] { Create<TAdvOfficeHint>(f.Shown.Form); }),
              L"Only one instance of TAdvOfficeHint allowed on form");
    EXPECT_EQ(f.Shown.Form->ComponentCount(), 1);

    TAdvOfficeHint* h = f.Hint;
    EXPECT_EQ(h->GetHintWidth(), 200);
    EXPECT_EQ(h->GetHintHelpText(), L"Press F1 for more help.");
    EXPECT_EQ(h->GetHintColor(), clWhite);
    EXPECT_EQ(h->GetHintColorTo(), TColor(0xEFD9CA));
    EXPECT_EQ(h->GetHintHelpLineColor(), TColor(0xFFC69A));
    EXPECT_TRUE(h->GetSystemFont());
    EXPECT_EQ(h->GetFont()->GetName(), HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma");
    EXPECT_EQ(h->GetVersion(), L"1.5.0.0");
    EXPECT_EQ(GetStrProp(h, L"Version"), L"1.5.0.0");
    EXPECT_FALSE(IsStoredProp(h, L"Version"));  // read-only text, never written into a form
    h->GetFont()->SetName(L"Courier New");
    h->SetSystemFont(false);
    EXPECT_EQ(h->GetFont()->GetName(), L"Courier New");
    h->SetSystemFont(true);
    EXPECT_NE(h->GetFont()->GetName(), L"Courier New");

    EXPECT_TRUE(Application->GetShowHint());
    EXPECT_EQ(Application->GetHintWindowClass()->Class, TAdvOfficeHintWindow::StaticClass());
    EXPECT_EQ(TAdvOfficeHintWindow::FindOfficeHint(), h);
    // Form descriptions name it.
    RegisterFoundationClasses();
    EXPECT_EQ(GetClass(L"TAdvOfficeHint"), TAdvOfficeHint::StaticClass());

    // The image list reference goes when the list does.
    auto* images = Create<TImageList>(f.Shown.Form);
    h->SetImageList(images);
    delete images;
    EXPECT_EQ(h->GetImageList(), nullptr);
}

TEST(AdvOfficeHint, StylesAndTonesSetTheHintColours) {
    HintForm f;
    TAdvOfficeHint* h = f.Hint;
    struct Case {
        TKelmStyle Style;
        TColor Color, ColorTo, HelpLine;
    } cases[] = {
        {tsOffice2003Blue, 0xFCE1CB, 0xE0A57D, 0x962D00},
        {tsOffice2007Obsidian, 0xF2F1F0, 0xC9C2BD, 0xC9C2BD},
        {tsWindowsXP, 0xFFFFFF, clBtnFace, 0x808080},
        {tsTerminal, clBtnFace, clBtnFace, 0x808080},
        {tsOffice2010Black, 0xFFFEFD, 0xF1E6E6, 0xA49991},
        {tsCustom, 0xFFFEFD, 0xF1E6E6, 0xA49991},  // keeps the colours it had
    };
    for (const Case& c : cases) {
        h->SetComponentStyle(c.Style);
        EXPECT_EQ(h->GetHintColor(), c.Color) << c.Style;
        EXPECT_EQ(h->GetHintColorTo(), c.ColorTo) << c.Style;
        EXPECT_EQ(h->GetHintHelpLineColor(), c.HelpLine) << c.Style;
    }
    TColorTones tones{};
    tones.Background = {0x112233, 0x000000, 0x445566};
    tones.Selected = {0x778899, 0, 0};
    h->SetColorTones(tones);
    EXPECT_EQ(h->GetHintColor(), TColor(0x112233));
    EXPECT_EQ(h->GetHintColorTo(), TColor(0x112233));
    EXPECT_EQ(h->GetHintHelpLineColor(), TColor(0x778899));
    EXPECT_EQ(h->GetFont()->GetColor(), TColor(0x445566));
}

TEST(AdvOfficeHint, ChoosesBetweenOfficeAndPlainLayout) {
    HintForm f;
    TAdvOfficeHint* h = f.Hint;
    TTipControl* tip = f.AddTip(10, 10);

    auto show = [&](const String& plain, bool& canShow) {
        String s = plain;
        canShow = true;
        THintInfo info;
        info.HintControl = tip;
        h->AppShowHint(s, canShow, info);
        return s;
    };
    bool canShow;

    // Nothing at all to show.
    show(L"", canShow);
    EXPECT_FALSE(canShow);

    // Only a plain hint: shown in the plain layout with the text as notes.
    EXPECT_EQ(show(L"plain words", canShow), L"plain words");
    EXPECT_TRUE(canShow);
    EXPECT_FALSE(h->GetUseOfficeHint());
    EXPECT_FALSE(h->GetIsOfficeHint());
    EXPECT_EQ(h->GetHintInfo()->GetNotes()->GetText(), L"plain words\r\n");

    // An office hint: the platform is asked to show even without a plain hint.
    tip->GetOfficeHint()->SetTitle(L"Run Script");
    tip->GetOfficeHint()->GetNotes()->SetText(L"Runs every step.");
    EXPECT_EQ(show(L"", canShow), L"*");
    EXPECT_TRUE(canShow);
    EXPECT_TRUE(h->GetUseOfficeHint());
    EXPECT_TRUE(h->GetIsOfficeHint());
    EXPECT_EQ(h->GetHintInfo()->GetTitle(), L"Run Script");
    EXPECT_EQ(h->GetHintControl(), tip);

    // A control without an office hint property.
    auto* other = Create<TPanel>(f.Shown.Form);
    String s = L"panel";
    THintInfo info;
    info.HintControl = other;
    h->AppShowHint(s, canShow, info);
    EXPECT_FALSE(h->GetUseOfficeHint());
    EXPECT_EQ(h->GetHintInfo()->GetTitle(), L"");

    // The handler may turn the office layout on.
    struct Handler : TObject {
        void Before(TObject*, TControl*, TAdvHintInfo* Info, bool& Use) {
            Info->SetTitle(L"From handler");
            Use = true;
        }
    } handler;
    h->OnBeforeShowHint = MakeEvent(&handler, &Handler::Before);
    s = L"panel";
    h->AppShowHint(s, canShow, info);
    EXPECT_TRUE(h->GetUseOfficeHint());
    EXPECT_EQ(h->GetHintInfo()->GetTitle(), L"From handler");
}

// The control a hint is shown for lives anywhere (here owned by nobody): freed
// while its tip shows, the hint component forgets it and the tip paints on
// without it; and a handler before the hint may free the hint component.
TEST(AdvOfficeHint, WhatItHoldsIsForgottenWhenItGoes) {
    struct Row {
        const char* Name;
        bool FreeHintInHandler;
    };
    for (const Row& row : {Row{"the hint control freed", false}, Row{"the hint freed by OnBeforeShowHint", true}}) {
        SCOPED_TRACE(row.Name);
        HintForm f;
        testsupport::TFaultingHeapScope faulting;
        testsupport::faultingheap::SetLabel(row.Name);
        TAdvOfficeHint* h = f.Hint;
        auto* tip = Create<TTipControl>(nullptr);
        tip->SetParent(f.Shown.Form);
        tip->SetBounds(10, 10, 80, 30);
        tip->GetOfficeHint()->SetTitle(L"Run Script");
        tip->GetOfficeHint()->GetNotes()->SetText(L"Runs every step.");
        struct Handler : TObject {
            void Before(TObject* Sender, TControl*, TAdvHintInfo*, bool&) { delete Sender; }
        } handler;
        if (row.FreeHintInHandler) h->OnBeforeShowHint = MakeEvent(&handler, &Handler::Before);
        TFreeGuard hintGone(h);
        String s;
        bool canShow = true;
        THintInfo info;
        info.HintControl = tip;
        h->AppShowHint(s, canShow, info);
        if (row.FreeHintInHandler) {
            EXPECT_TRUE(hintGone.Freed());
            delete tip;
            testsupport::faultingheap::SetLabel(nullptr);
            continue;
        }
        auto* w = Create<TAdvOfficeHintWindow>(f.Shown.Form);
        w->ActivateHint(TRect(100, 100, 110, 110), s);
        delete tip;
        EXPECT_EQ(h->GetHintControl(), nullptr);
        w->ActivateHint(TRect(100, 100, 110, 110), s);
        MemoryBitmap target(w->GetWidth(), w->GetHeight());
        w->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.DC()), 0);
        delete w;
        testsupport::faultingheap::SetLabel(nullptr);
    }
}

// The window's layout for a hint with a title and notes, activated directly.
TEST(AdvOfficeHintWindow, SizesTheOfficeLayoutAndKeepsItOnTheMonitor) {
    HintForm f;
    TAdvOfficeHint* h = f.Hint;
    TTipControl* tip = f.AddTip(10, 10);
    tip->GetOfficeHint()->SetTitle(L"Run Script");
    tip->GetOfficeHint()->GetNotes()->SetText(L"Runs every step of the script in turn.");
    String s;
    bool canShow = true;
    THintInfo info;
    info.HintControl = tip;
    h->AppShowHint(s, canShow, info);

    auto* w = Create<TAdvOfficeHintWindow>(f.Shown.Form);
    w->ActivateHint(TRect(100, 100, 110, 110), s);
    EXPECT_TRUE(IsWindowVisible(w->GetHandle()));
    EXPECT_EQ(w->GetWidth(), 200);
    // Title line, wrapped notes and the spacing between them.
    const int32_t gh = w->GetCanvas()->TextHeight(L"gh");
    EXPECT_GE(w->GetHeight(), 2 * gh + gh / 2);
    EXPECT_EQ(w->GetLeft(), 100);
    EXPECT_EQ(w->GetTop(), 100);

    // A tip that would cross the monitor's right edge ends at it.
    const int32_t screenRight = GetSystemMetrics(SM_CXSCREEN);
    w->ActivateHint(TRect(screenRight - 50, 100, screenRight - 40, 110), s);
    EXPECT_EQ(w->GetLeft() + w->GetWidth(), screenRight);

    // Without a title the tip narrows to its notes.
    tip->GetOfficeHint()->SetTitle(L"");
    tip->GetOfficeHint()->GetNotes()->SetText(L"Short");
    h->AppShowHint(s, canShow, info);
    w->ActivateHint(TRect(100, 100, 110, 110), s);
    EXPECT_EQ(w->GetWidth(), w->GetCanvas()->TextWidth(L"Short") + 24);

    // HintWidth 0: one measured line.
    h->SetHintWidth(0);
    tip->GetOfficeHint()->SetTitle(L"");
    tip->GetOfficeHint()->GetNotes()->SetText(L"One line");
    h->AppShowHint(s, canShow, info);
    w->ActivateHint(TRect(100, 100, 110, 110), s);
    EXPECT_EQ(w->GetWidth(), w->GetCanvas()->TextWidth(L"One line") + 24);
    EXPECT_EQ(w->GetHeight(), std::max<int32_t>(22, gh + gh / 2));
    delete w;
}

TEST(AdvOfficeHint, AsksAHintProviderForTheHintAtTheCursor) {
    HintForm f;
    auto* split = Create<TSplitTip>(f.Shown.Form);
    split->SetParent(f.Shown.Form);
    split->SetBounds(10, 10, 100, 30);
    for (int x : {10, 90}) {
        String s;
        bool canShow = true;
        THintInfo info;
        info.HintControl = split;
        info.CursorPos = TPoint(x, 5);
        f.Hint->AppShowHint(s, canShow, info);
        EXPECT_TRUE(canShow);
        EXPECT_EQ(s, L"*");
        EXPECT_TRUE(f.Hint->GetUseOfficeHint());
        EXPECT_EQ(f.Hint->GetHintInfo()->GetTitle(), x < 50 ? L"Left half" : L"Right half");
    }
    // Where the provider gives none, its plain text is the hint, and the
    // control still counts as one showing office hints.
    String s = L"Plain";
    bool canShow = true;
    THintInfo info;
    info.HintControl = split;
    info.CursorPos = TPoint(150, 5);
    f.Hint->AppShowHint(s, canShow, info);
    EXPECT_TRUE(f.Hint->GetIsOfficeHint());
    EXPECT_FALSE(f.Hint->GetUseOfficeHint());
    EXPECT_EQ(f.Hint->GetHintInfo()->GetTitle(), L"");
    EXPECT_EQ(f.Hint->GetHintInfo()->GetNotes()->GetText(), L"Plain\r\n");
}

TEST(AdvOfficeHintWindow, SizesThePlainLayoutToItsText) {
    HintForm f;
    auto* panel = Create<TPanel>(f.Shown.Form);
    panel->SetParent(f.Shown.Form);
    String s = L"Plain words";
    bool canShow = true;
    THintInfo info;
    info.HintControl = panel;
    f.Hint->AppShowHint(s, canShow, info);
    auto* w = Create<TAdvOfficeHintWindow>(f.Shown.Form);
    w->ActivateHint(TRect(100, 100, 110, 110), s);
    const TSize text = w->GetCanvas()->TextExtent(s);
    EXPECT_EQ(w->GetWidth(), text.cx + 10);
    EXPECT_EQ(w->GetHeight(), std::max<int32_t>(22, text.cy + 8));
    auto bmp = testsupport::RenderControl(w, clFuchsia);
    int dark = 0;
    for (int y = 2; y < w->GetHeight() - 2; ++y)
        for (int x = 2; x < w->GetWidth() - 2; ++x)
            if (GetGValue(bmp->Pixel(x, y)) < 0x60) ++dark;
    EXPECT_GT(dark, 10);
    delete w;
}

TEST(AdvOfficeHintWindow, PlacesRibbonTipsBelowTheirToolBar) {
    HintForm f;
    auto* pager = Create<TTestRibbon>(f.Shown.Form);
    pager->SetParent(f.Shown.Form);
    pager->SetBounds(0, 0, 360, 120);
    auto* bar = Create<TTestToolBar>(f.Shown.Form);
    bar->SetParent(pager);
    bar->SetBounds(5, 20, 300, 60);
    auto* tip = Create<TTipControl>(f.Shown.Form);
    tip->SetParent(bar);
    tip->SetBounds(40, 10, 50, 30);
    tip->GetOfficeHint()->SetTitle(L"Ribbon button");

    TPoint p(-1, -1);
    ASSERT_TRUE(TAdvOfficeHintWindow::TipPosition(tip, p));
    EXPECT_EQ(p, bar->ClientToScreen(TPoint(40, 20 + 60 + 4)));
    TPoint elsewhere(-1, -1);
    EXPECT_FALSE(TAdvOfficeHintWindow::TipPosition(f.AddTip(10, 150), elsewhere));
    EXPECT_EQ(elsewhere, TPoint(-1, -1));

    String s;
    bool canShow = true;
    THintInfo info;
    info.HintControl = tip;
    f.Hint->AppShowHint(s, canShow, info);
    auto* w = Create<TAdvOfficeHintWindow>(f.Shown.Form);
    w->ActivateHint(TRect(10, 10, 20, 20), s);
    EXPECT_EQ(TPoint(w->GetLeft(), w->GetTop()), p);
    EXPECT_EQ(w->GetWidth(), 210);
    EXPECT_GE(w->GetHeight(), 50);
    delete w;
}

// The hint shown by the application for a real control under the mouse:
// the office window, sized and painted in the office layout.
TEST(AdvOfficeHintWindow, IsShownForARealControlAndPaintsTheOfficeLayout) {
    HintForm f;
    TAdvOfficeHint* h = f.Hint;
    h->SetHintColor(clWhite);
    h->SetHintColorTo(0xC08040);
    TTipControl* tip = f.AddTip(20, 20);
    tip->GetOfficeHint()->SetTitle(L"Run Script");
    tip->GetOfficeHint()->GetNotes()->SetText(L"Runs <b>every</b> step.</b>");
    tip->GetOfficeHint()->SetShowHelp(true);
    f.Shown.Raise();
    const int savedPause = Application->GetHintPause();
    Application->SetHintPause(20);

    testsupport::SendMouse(tip, WM_MOUSEMOVE, 10, 10);
    auto shown = [] {
        THintWindow* w = Application->GetHintWindow();
        return w && w->HandleAllocated() && IsWindowVisible(w->GetHandle());
    };
    ASSERT_TRUE(PumpAppUntil(shown, 5000));
    Application->SetHintPause(savedPause);
    THintWindow* w = Application->GetHintWindow();
    ASSERT_EQ(w->ClassType(), TAdvOfficeHintWindow::StaticClass());
    EXPECT_EQ(w->GetWidth(), 200);
    EXPECT_FALSE(GetWindowLongW(w->GetHandle(), GWL_STYLE) & WS_BORDER);

    auto bmp = testsupport::RenderControl(w, clFuchsia);
    const int W = bmp->Width(), H = bmp->Height();
    // The gradient runs from the hint colour at the top to the second one at the bottom.
    EXPECT_TRUE(Near(bmp->Pixel(W - 20, 2), clWhite)) << std::hex << bmp->Pixel(W - 20, 2);
    EXPECT_TRUE(Near(bmp->Pixel(W - 20, H - 3), 0xC08040, 12)) << std::hex << bmp->Pixel(W - 20, H - 3);
    // The grey rounded border.
    EXPECT_EQ(bmp->Pixel(0, H / 2), clGray);
    EXPECT_EQ(bmp->Pixel(W / 2, 0), clGray);
    // The help line in its colour, across the window below the notes.
    const TColor line = h->GetHintHelpLineColor();
    int lineRow = -1;
    for (int y = H - 1; y > 0 && lineRow < 0; --y)
        if (bmp->Count(line, TRect(0, y, W, y + 1)) > W / 2) lineRow = y;
    EXPECT_GT(lineRow, H / 3);
    // Title ink in the upper part (bold, at 4 + 2 pixels from the left).
    EXPECT_GT(bmp->Count(clBlack, TRect(6, 4, W - 6, 4 + w->GetCanvas()->TextHeight(L"gh"))), 10);
    // For people to look at.
    CreateDirectoryW((testsupport::BuildFolder() + L"\\screenshots").c_str(), nullptr);
    bmp->SavePng(testsupport::BuildFolder() + L"\\screenshots\\OfficeHint.png");

    // Moving away hides it.
    Application->CancelHint();
    EXPECT_FALSE(IsWindowVisible(w->GetHandle()));
}

// A picture that cannot be decoded fails one paint; the window paints again
// afterwards. Right to left moves the notes only: title and help line stay
// where left-to-right text starts.
TEST(AdvOfficeHintWindow, PaintsAgainAfterAFailedPictureAndKeepsTitleAndHelpLeftAligned) {
    HintForm f;
    TAdvOfficeHint* h = f.Hint;
    h->SetHintColor(clWhite);
    h->SetHintColorTo(clWhite);
    h->SetHintHelpText(L"F1");
    TTipControl* tip = f.AddTip(20, 20);
    tip->GetOfficeHint()->SetTitle(L"Run");
    tip->GetOfficeHint()->GetNotes()->SetText(L"Runs every step of the script.");
    tip->GetOfficeHint()->SetShowHelp(true);
    pictest::BytesStream red(pictest::BmpBytes(8, 8, clWhite, clRed));  // keyed on its white
    tip->GetOfficeHint()->GetPicture()->LoadFromStream(&red);
    String s;
    bool canShow = true;
    THintInfo info;
    info.HintControl = tip;
    h->AppShowHint(s, canShow, info);
    auto* w = Create<TAdvOfficeHintWindow>(f.Shown.Form);
    TScopeExit freeWindow([&] { delete w; });
    w->ActivateHint(TRect(100, 100, 110, 110), s);

    {
        // Painted by the system: the failure reaches the application.
        static std::vector<String> shown;
        shown.clear();
        TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
        TPictureAllocStandIn failing([](SIZE_T) -> HGLOBAL { return nullptr; });
        w->Invalidate();
        UpdateWindow(w->GetHandle());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], L"Could not allocate memory for image");
    }
    const int gh = w->GetCanvas()->TextHeight(L"gh");
    for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
        SCOPED_TRACE(mode == bdLeftToRight ? "left to right" : "right to left");
        h->SetBiDiMode(mode);
        // The rounded region a screen paint gave the window would clip what
        // it prints of itself: the face is looked at whole.
        SetWindowRgn(w->GetHandle(), nullptr, FALSE);
        auto bmp = testsupport::RenderControl(w, clFuchsia);
        const int W = bmp->Width(), H = bmp->Height();
        ASSERT_TRUE(Near(bmp->Pixel(W - 20, 2), clWhite)) << "the window no longer paints";
        EXPECT_GT(bmp->Count(clRed, TRect(0, 0, W, H)), 10);  // the picture
        // The title and the help text start at the left.
        EXPECT_GT(bmp->Count(clBlack, TRect(4, 4, 40, 4 + gh)), 5);
        EXPECT_EQ(bmp->Count(clBlack, TRect(W / 2, 4, W - 4, 4 + gh)), 0);
        EXPECT_GT(bmp->Count(clBlack, TRect(4, H - 4 - gh, 40, H - 2)), 5);
        EXPECT_EQ(bmp->Count(clBlack, TRect(W / 2, H - 4 - gh, W - 4, H - 2)), 0);
    }
}

// The application shows a hint: the office hint's handler before it frees
// the hint component (and the events object it listens through) or the main
// form holding both. The application's dispatch reads nothing of what went,
// and a living form goes on.
TEST(AdvOfficeHint, ItsHandlerBeforeAHintFreesTheHintOrItsFormWhileTheApplicationShowsIt) {
    struct Row {
        const char* Name;
        bool FreeForm;
    };
    for (const Row& row : {Row{"the hint freed by OnBeforeShowHint", false},
                           Row{"the hint's form freed by OnBeforeShowHint", true}}) {
        SCOPED_TRACE(row.Name);
        testsupport::TFaultingHeapScope faulting(row.Name);
        TForm* previous = Application->GetMainForm();
        auto* form = Create<TForm>(nullptr, 0);
        form->SetBounds(360, 240, 316, 340);
        form->Show();
        testsupport::PumpPending();
        Application->SetMainForm(form);
        auto* hint = Create<TAdvOfficeHint>(form);
        auto* tip = Create<TTipControl>(form);
        tip->SetParent(form);
        tip->SetBounds(20, 20, 80, 30);
        tip->SetShowHint(true);
        tip->GetOfficeHint()->SetTitle(L"Run Script");
        struct Handler : TObject {
            TComponent* Victim = nullptr;
            int Calls = 0;
            void Before(TObject*, TControl*, TAdvHintInfo*, bool&) {
                ++Calls;
                TComponent* victim = Victim;
                Victim = nullptr;
                delete victim;
            }
        } handler;
        handler.Victim = row.FreeForm ? static_cast<TComponent*>(form) : hint;
        hint->OnBeforeShowHint = MakeEvent(&handler, &Handler::Before);
        TFreeGuard formAlive(form), hintAlive(hint);
        SetWindowPos(form->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        TMessage move{WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0};
        Application->HintMouseMessage(tip, move);
        Application->ActivateHint(tip->ClientToScreen(TPoint(10, 10)));
        EXPECT_EQ(handler.Calls, 1);
        EXPECT_TRUE(hintAlive.Freed());
        EXPECT_EQ(formAlive.Freed(), row.FreeForm);
        Application->CancelHint();
        testsupport::PumpPending();
        if (!formAlive.Freed()) {
            testsupport::SendMouse(form, WM_MOUSEMOVE, 40, 40);
            testsupport::PumpPending();
            delete form;
        }
        Application->SetMainForm(previous);
        testsupport::PumpPending();
    }
}

}  // namespace

T_PUBLISHED(TTipControl) {
    P.Unit(L"AdvOfficeHintTest");
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
}
