// The quick-access toolbar on the glass frame and round its parents: the
// buttons it paints again over the theme's picture, when a new parent ends
// the glass look, the area the pager gives it, and an item taken off while
// it sits in the overflow drop-down.
#include <gtest/gtest.h>

#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "FaultingHeap.h"
#include "GlassFrame.h"
#include "RibbonClasses.h"
#include "WindowTest.h"

#include <memory>

using namespace testsupport;

namespace {

template <class T>
T* Make(TComponent* Owner) {
    auto* c = Create<T>(Owner);
    return c;
}

// A toolbar button that counts the paints it does straight onto its
// toolbar's window (a paint into a memory bitmap through the platform's
// children painting does not count).
template <class Base>
class TWindowPaintCounter : public Base {
public:
    using Base::Base;
    void Paint() override {
        Base::Paint();
        if (WindowFromDC(this->GetCanvas()->GetHandle())) ++WindowPaints;
    }
    int WindowPaints = 0;
};

// A form with a pager that can carry a quick-access toolbar.
struct QatOnForm {
    QatOnForm(TForm* AForm) : Form(AForm) {
        RegisterRibbonClasses();
        Form->SetBounds(420, 240, 520, 220);
        Pager = Make<TAdvToolBarPager>(Form);
        Pager->SetAlign(alNone);
        Pager->SetBounds(0, 0, 520, 130);
        Pager->SetParent(Form);
        Pager->Loaded();
    }
    ~QatOnForm() { Free(Form); }
    TAdvQuickAccessToolBar* AddQat() {
        Qat = Make<TAdvQuickAccessToolBar>(Form);
        Qat->SetParent(Pager);
        return Qat;
    }
    TForm* Form;
    TAdvToolBarPager* Pager = nullptr;
    TAdvQuickAccessToolBar* Qat = nullptr;
};

TAdvToolBarForm* NewRibbonForm() {
    auto* f = CreateNew<TAdvToolBarForm>(nullptr);
    return f;
}

TForm* NewPlainForm() { return new TForm(nullptr, 0); }

}  // namespace

// On glass the theme's picture covers the toolbar; its visible toolbar and
// menu buttons paint themselves again onto its window.
TEST(QATGlass, PaintsItsVisibleToolBarAndMenuButtonsAgain) {
    DwmLibrary::TCompositionStandIn glass(1);
    QatOnForm f(NewRibbonForm());
    TAdvQuickAccessToolBar* qat = f.AddQat();
    // As the pager on the glass frame tells it (the machine has no glass).
    qat->SetIsAeroVista(true);
    auto* button = Make<TWindowPaintCounter<TAdvToolBarButton>>(f.Form);
    auto* menu = Make<TWindowPaintCounter<TAdvToolBarMenuButton>>(f.Form);
    auto* hidden = Make<TWindowPaintCounter<TAdvToolBarButton>>(f.Form);
    hidden->SetVisible(false);
    int left = 0;
    for (TControl* c : {static_cast<TControl*>(button), static_cast<TControl*>(menu), static_cast<TControl*>(hidden)}) {
        c->SetLeft(left += 30);
        c->SetParent(qat);
    }
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    PumpPending();
    button->WindowPaints = menu->WindowPaints = hidden->WindowPaints = 0;
    RenderControl(qat);
    EXPECT_EQ(button->WindowPaints, 1);
    EXPECT_EQ(menu->WindowPaints, 1);
    EXPECT_EQ(hidden->WindowPaints, 0);

    // Off glass the buttons paint only as the toolbar's children.
    qat->SetIsAeroVista(false);
    button->WindowPaints = menu->WindowPaints = 0;
    RenderControl(qat);
    EXPECT_EQ(button->WindowPaints, 0);
    EXPECT_EQ(menu->WindowPaints, 0);
}

// Moved to another pager, the toolbar keeps the glass look only while that
// pager sits on a ribbon form.
TEST(QATGlass, AMoveToAPagerOffARibbonFormEndsTheGlassLook) {
    DwmLibrary::TCompositionStandIn glass(1);
    QatOnForm first(NewRibbonForm());
    TAdvQuickAccessToolBar* qat = first.AddQat();
    qat->SetIsAeroVista(true);
    QatOnForm ribbon(NewRibbonForm());
    qat->SetParent(ribbon.Pager);
    EXPECT_TRUE(qat->GetIsAeroVista());
    QatOnForm plain(NewPlainForm());
    qat->SetParent(plain.Pager);
    EXPECT_FALSE(qat->GetIsAeroVista());
    EXPECT_TRUE(qat->GetDoubleBuffered());
    qat->SetParent(first.Pager);
}

// The pager's quick-access area is empty (-1, -1, -1, -1) without a toolbar,
// and for a toolbar in a hidden caption bar.
TEST(QATGlass, AreaIsEmptyWithoutAToolbarOrACaptionBar) {
    QatOnForm f(NewRibbonForm());
    const TRect empty(-1, -1, -1, -1);
    EXPECT_EQ(f.Pager->GetQATRect(), empty);
    f.AddQat();
    EXPECT_NE(f.Pager->GetQATRect(), empty);
    f.Pager->GetCaption()->SetVisible(false);
    EXPECT_EQ(f.Pager->GetQATRect(), empty);
    // Below the ribbon the strip needs no caption bar.
    f.Qat->SetFullSize(true);
    EXPECT_NE(f.Pager->GetQATRect(), empty);
}

// An item taken off the toolbar while it sits in the overflow drop-down
// leaves the drop-down's panel too: freeing it afterwards leaves nothing
// behind that names it.
TEST(QATGlass, RemovingAnItemInTheDropDownTakesItOffThePanel) {
    TFaultingHeapScope faulting;
    ShownForm form(600, 200);
    QatOnForm f(form.Form);
    form.Form = nullptr;  // freed by the fixture
    auto* styler = Make<TAdvToolBarOfficeStyler>(f.Form);
    f.Pager->SetToolBarStyler(styler);
    TAdvQuickAccessToolBar* qat = f.AddQat();
    TAdvToolBarButton* b[4];
    for (int i = 0; i < 4; ++i) {
        b[i] = Make<TAdvToolBarButton>(f.Form);
        b[i]->SetLeft(1000 + i);
        b[i]->SetParent(qat);
    }
    for (int w = f.Pager->GetWidth(); w > 200 && qat->GetHiddenCount() == 0; --w) {
        f.Pager->SetWidth(w);
        f.Pager->UpdateCaptionButtons(false);
        qat->UpdateLayout();
    }
    ASSERT_GT(qat->GetHiddenCount(), 0);
    qat->ShowOverflowWindow(0, 0, false);
    TControlSelectorPanel* panel = qat->GetOverflowPanel();
    ASSERT_NE(panel, nullptr);
    TAdvToolBarButton* last = b[3];
    ASSERT_EQ(last->GetParent(), panel);
    const int hidden = qat->GetHiddenCount(), listed = panel->GetListedCount();

    EXPECT_TRUE(qat->RemoveControl(last));
    EXPECT_EQ(last->GetParent(), nullptr);
    EXPECT_EQ(qat->GetHiddenCount(), hidden - 1);
    EXPECT_EQ(panel->GetListedCount(), listed - 1);
    for (int i = 0; i < panel->GetControlCount(); ++i) EXPECT_NE(panel->GetControl(i), last);
    Free(last);
    qat->HideOverflowWindow();
    f.Pager->SetWidth(1200);
    f.Pager->UpdateCaptionButtons(false);
    qat->UpdateLayout();
    EXPECT_EQ(qat->GetHiddenCount(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b[i]->GetParent(), qat);
}
