// Every foundation control may be freed by a handler of one of its own
// events (a button's OnClick closing its panel, a spin edit's OnChange
// rebuilding the form): the control's dispatch must touch nothing of itself
// afterwards. Each row frees one control from one event, on the faulting
// heap (FaultingHeap.h), so a dispatch that reads or writes the freed object
// stops there. After the free the form goes on getting messages.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "AdvCombo.h"
#include "AdvGlowButton.h"
#include "AdvGroupBox.h"
#include "AdvOfficeButtons.h"
#include "AdvShapeButton.h"
#include "AdvSpin.h"
#include "AdvSplitter.h"
#include "AdvStyleIF.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "FreeingHandler.h"
#include "StdCtrls.h"
#include "VictimFreer.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

// An application menu whose showing frees the button that opened it (a menu
// item closing the window it belongs to).
class TFreeingMenu : public TComponent, public IAdvShapeButtonMenu {
public:
    TFreeingMenu(TComponent* AOwner, TFreeingHandler& Handler) : TComponent(AOwner), FHandler(Handler) {}
    TObject* Target = nullptr;
    void GetMenuWindowSize(int& Width, int& Height) override {
        Width = 100;
        Height = 100;
    }
    void ShowMenu(int, int) override { FHandler.Notify(Target); }
    bool MenuVisible() const override { return false; }
    int32_t GetTopFrameHeight() const override { return 16; }
    void ShowShortCutHints() override {}
    void ChangeStyle(bool, int32_t) override {}
    void SetRibbonPaintContext(const TRibbonPaintContext&) override {}
    void SetMenuButtonAppearance(TColor, TColor, TColor, TColor, TColor, TColor, TColor, bool, TGDIPPicture*,
                                 const String&, TFont*) override {}
    void SetShapeButtonEvents(const TDrawButtonFrameTopEvent&, const TNotifyEvent&) override {}

private:
    TFreeingHandler& FHandler;
};

template <class T>
T* Place(TForm* Form, TFreeingHandler& Handler, int Width = 100, int Height = 30) {
    T* c = Create<T>(Form);
    c->SetName(L"FreeMe");
    c->SetBounds(20, 20, Width, Height);
    c->SetParent(Form);
    Handler.Size = sizeof(T);
    return c;
}

TNotifyEvent Notify(TFreeingHandler& Handler) { return TNotifyEvent(&Handler, &TFreeingHandler::Notify); }
TMouseEvent Mouse(TFreeingHandler& Handler) { return TMouseEvent(&Handler, &TFreeingHandler::Mouse); }

// A left click at (10, 10) of the control: to a windowed control itself, to
// a graphic one through its parent.
void ClickAt(TForm* Form, TControl* Control, UINT Down = WM_LBUTTONDOWN, UINT Up = WM_LBUTTONUP) {
    auto* wc = dynamic_cast<TWinControl*>(Control);
    TWinControl* target = wc ? wc : Form;
    int x = wc ? 10 : 30, y = wc ? 10 : 30;
    SendMouse(target, WM_MOUSEMOVE, x, y);
    if (!Form->FindComponent(L"FreeMe")) return;  // freed by the move
    SendMouse(target, Down, x, y, MK_LBUTTON);
    // The control may be gone after the press: the release goes to where it was.
    if (Form->FindComponent(L"FreeMe")) {
        SendMouse(target, Up, x, y);
    } else {
        SendMouse(Form, Up, 30, 30);
    }
}

void DoubleClickAt(TForm* Form, TControl* Control) {
    ClickAt(Form, Control);
    if (Form->FindComponent(L"FreeMe")) ClickAt(Form, Control, WM_LBUTTONDBLCLK, WM_LBUTTONUP);
}

// The pointer onto a windowed control and off it again: what tells it of
// the leave is the form's window hearing the move away and WM_MOUSELEAVE.
void PassOver(TForm* Form, TControl* Control) {
    SendMouse(static_cast<TWinControl*>(Control), WM_MOUSEMOVE, 10, 10);
    if (!Form->FindComponent(L"FreeMe")) return;
    SendMouse(Form, WM_MOUSEMOVE, 280, 150);
    if (Form->FindComponent(L"FreeMe")) SendMessageW(static_cast<TWinControl*>(Control)->GetHandle(), WM_MOUSELEAVE, 0, 0);
    if (Form->FindComponent(L"FreeMe")) SendMessageW(Form->GetHandle(), WM_MOUSELEAVE, 0, 0);
}

void KeyTo(TControl* Control, WPARAM Key) {
    auto* wc = dynamic_cast<TWinControl*>(Control);
    ASSERT_NE(nullptr, wc);
    SendMessageW(wc->GetHandle(), WM_KEYDOWN, Key, 1);
}

// A key that the form offers its buttons (Enter, Esc), pressed with the
// form itself focused.
void DialogKey(TForm* Form, WPARAM Key) {
    SetFocus(Form->GetHandle());
    PumpPending();
    PressKey(static_cast<uint16_t>(Key));
}

std::vector<FreeCase> Cases() {
    return {
        {"GlowButtonOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowButton>(F, H);
             b->OnClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"GlowButtonOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowButton>(F, H);
             b->OnMouseDown = Mouse(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"GlowButtonOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowButton>(F, H);
             b->OnMouseUp = Mouse(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"GlowButtonCheckOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowButton>(F, H);
             b->SetStyle(bsCheck);
             b->SetGroupIndex(0);
             b->OnClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"GlowButtonOnDropDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowButton>(F, H);
             b->SetDropDownButton(true);
             b->SetDropDownSplit(false);
             b->SetOnDropDown(Notify(H));
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"GlowButtonOnClickByKey",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowButton>(F, H);
             b->OnClick = Notify(H);
             return b;
         },
         [](TForm*, TControl* C) {
             auto* wc = static_cast<TWinControl*>(C);
             SendMessageW(wc->GetHandle(), WM_CHAR, L' ', 1);
         }},
        {"GlowButtonOnClickByTheDefaultKey",
         [](TForm* F, TFreeingHandler& H) {
             // Default before its window is made, which is when it takes it up.
             auto* b = Create<TAdvGlowButton>(F);
             b->SetDefault(true);
             b->SetName(L"FreeMe");
             b->SetBounds(20, 20, 100, 30);
             b->SetParent(F);
             H.Size = sizeof(TAdvGlowButton);
             b->OnClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl*) { DialogKey(F, VK_RETURN); }},
        {"GlowButtonOnClickByTheCancelKey",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowButton>(F, H);
             b->SetCancel(true);
             b->OnClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl*) { DialogKey(F, VK_ESCAPE); }},
        {"DBGlowButtonOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TDBAdvGlowButton>(F, H);
             b->OnClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"ShapeButtonOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvShapeButton>(F, H, 40, 40);
             b->OnClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"ShapeButtonFreedByItsMenu",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvShapeButton>(F, H, 40, 40);
             auto* menu = new TFreeingMenu(F, H);
             menu->Target = b;
             b->SetAdvPreviewMenu(menu);
             return b;
         },
         [](TForm* F, TControl* C) {
             // The menu opens from the button's timer after the click.
             ClickAt(F, C);
             PumpAppUntil([F] { return !F->FindComponent(L"FreeMe"); }, 3000);
         }},
        {"ShapeButtonOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvShapeButton>(F, H, 40, 40);
             b->OnMouseUp = Mouse(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"ShapeButtonOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvShapeButton>(F, H, 40, 40);
             b->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"ShapeButtonOnMouseDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvShapeButton>(F, H, 40, 40);
             b->OnMouseDown = Mouse(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"ShapeButtonOnDblClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvShapeButton>(F, H, 40, 40);
             b->OnDblClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { DoubleClickAt(F, C); }},
        {"OfficeCheckBoxOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvOfficeCheckBox>(F, H);
             b->OnClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) {
             // The first press gives the box the focus; the second clicks.
             ClickAt(F, C);
             if (F->FindComponent(L"FreeMe")) ClickAt(F, C);
         }},
        {"OfficeCheckBoxOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvOfficeCheckBox>(F, H);
             b->OnMouseUp = Mouse(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"GroupBoxOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGroupBox>(F, H, 120, 80);
             b->OnMouseUp = Mouse(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"SpinEditOnChange",
         [](TForm* F, TFreeingHandler& H) {
             auto* e = Place<TAdvSpinEdit>(F, H, 120, 24);
             e->OnChange = Notify(H);
             return e;
         },
         [](TForm*, TControl* C) { KeyTo(C, VK_UP); }},
        {"SpinEditOnUpClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* e = Place<TAdvSpinEdit>(F, H, 120, 24);
             e->OnUpClick = Notify(H);
             return e;
         },
         [](TForm*, TControl* C) { KeyTo(C, VK_UP); }},
        {"SpinEditOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* e = Place<TAdvSpinEdit>(F, H, 120, 24);
             e->OnMouseUp = Mouse(H);
             return e;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"ComboBoxOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvComboBox>(F, H, 120, 24);
             c->OnMouseUp = Mouse(H);
             return c;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"SpinEditOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* e = Place<TAdvSpinEdit>(F, H, 120, 24);
             e->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return e;
         },
         [](TForm*, TControl* C) { SendMouse(static_cast<TWinControl*>(C), WM_MOUSEMOVE, 10, 10); }},
        {"OfficeCheckBoxOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvOfficeCheckBox>(F, H);
             b->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"GroupBoxOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGroupBox>(F, H, 120, 80);
             b->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"ComboBoxOnMouseMove",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvComboBox>(F, H, 120, 24);
             c->OnMouseMove = TMouseMoveEvent(&H, &TFreeingHandler::Move);
             return c;
         },
         [](TForm*, TControl* C) { SendMouse(static_cast<TWinControl*>(C), WM_MOUSEMOVE, 10, 10); }},
        {"GlowButtonOnEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowButton>(F, H);
             b->OnEnter = Notify(H);
             return b;
         },
         [](TForm*, TControl* C) { static_cast<TWinControl*>(C)->SetFocus(); }},
        {"GlowButtonOnExit",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGlowButton>(F, H);
             b->OnExit = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { freeing::FocusThenLeave(F, C); }},
        {"OfficeCheckBoxOnEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvOfficeCheckBox>(F, H);
             b->OnEnter = Notify(H);
             return b;
         },
         [](TForm*, TControl* C) { static_cast<TWinControl*>(C)->SetFocus(); }},
        {"OfficeCheckBoxOnExit",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvOfficeCheckBox>(F, H);
             b->OnExit = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { freeing::FocusThenLeave(F, C); }},
        {"SpinEditOnEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvSpinEdit>(F, H, 120, 24);
             c->OnEnter = Notify(H);
             return c;
         },
         [](TForm*, TControl* C) { SetFocus(static_cast<TWinControl*>(C)->GetHandle()); }},
        {"SpinEditOnExit",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvSpinEdit>(F, H, 120, 24);
             c->OnExit = Notify(H);
             return c;
         },
         [](TForm* F, TControl* C) { freeing::FocusThenLeave(F, C); }},
        {"SpinEditOnKeyDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* e = Place<TAdvSpinEdit>(F, H, 120, 24);
             e->OnKeyDown = TKeyEvent(&H, &TFreeingHandler::Key);
             return e;
         },
         [](TForm*, TControl* C) {
             SetFocus(static_cast<TWinControl*>(C)->GetHandle());
             PressKey(VK_UP);
         }},
        {"SpinEditOnKeyPress",
         [](TForm* F, TFreeingHandler& H) {
             auto* e = Place<TAdvSpinEdit>(F, H, 120, 24);
             e->OnKeyPress = TKeyPressEvent(&H, &TFreeingHandler::KeyPress);
             return e;
         },
         [](TForm*, TControl* C) {
             SetFocus(static_cast<TWinControl*>(C)->GetHandle());
             PressKey('5');
         }},
        {"ComboBoxOnKeyDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvComboBox>(F, H, 120, 24);
             c->OnKeyDown = TKeyEvent(&H, &TFreeingHandler::Key);
             return c;
         },
         [](TForm*, TControl* C) { KeyTo(C, VK_DOWN); }},
        {"OfficeCheckBoxOnKeyDown",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvOfficeCheckBox>(F, H);
             b->OnKeyDown = TKeyEvent(&H, &TFreeingHandler::Key);
             return b;
         },
         [](TForm*, TControl* C) {
             static_cast<TWinControl*>(C)->SetFocus();
             PressKey(VK_SPACE);
         }},
        {"ComboBoxOnEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvComboBox>(F, H, 120, 24);
             c->OnEnter = Notify(H);
             return c;
         },
         [](TForm*, TControl* C) { SetFocus(static_cast<TWinControl*>(C)->GetHandle()); }},
        {"ComboBoxOnExit",
         [](TForm* F, TFreeingHandler& H) {
             auto* c = Place<TAdvComboBox>(F, H, 120, 24);
             c->OnExit = Notify(H);
             return c;
         },
         [](TForm* F, TControl* C) { freeing::FocusThenLeave(F, C); }},
        {"ThemeNotifierWindowOnOfficeThemeChange",
         [](TForm* F, TFreeingHandler& H) {
             auto* w = Place<TThemeNotifierWindow>(F, H, 10, 10);
             w->SetOnOfficeThemeChange(Notify(H));
             return w;
         },
         [](TForm*, TControl* C) {
             SendMessageW(static_cast<TWinControl*>(C)->GetHandle(), WM_REGMONITORCHANGE, 0, 0);
         }},
        {"SplitterOnMouseUp",
         [](TForm* F, TFreeingHandler& H) {
             auto* s = Place<TAdvSplitter>(F, H, 100, 30);
             s->OnMouseUp = Mouse(H);
             return s;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"SplitterOnDblClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* s = Place<TAdvSplitter>(F, H, 100, 30);
             s->OnDblClick = Notify(H);
             return s;
         },
         [](TForm* F, TControl* C) { DoubleClickAt(F, C); }},
        {"GroupBoxOnClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvGroupBox>(F, H, 120, 80);
             b->OnClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { ClickAt(F, C); }},
        {"ShapeButtonOnMouseEnter",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvShapeButton>(F, H, 40, 40);
             b->OnMouseEnter = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { PassOver(F, C); }},
        {"ShapeButtonOnMouseLeave",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvShapeButton>(F, H, 40, 40);
             b->OnMouseLeave = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { PassOver(F, C); }},
        {"SpinButtonOnUpClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvSpinButton>(F, H, 20, 40);
             b->OnUpClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { freeing::ClickAt(F, static_cast<TWinControl*>(C), 10, 5); }},
        {"SpinButtonOnDownClick",
         [](TForm* F, TFreeingHandler& H) {
             auto* b = Place<TAdvSpinButton>(F, H, 20, 40);
             b->OnDownClick = Notify(H);
             return b;
         },
         [](TForm* F, TControl* C) { freeing::ClickAt(F, static_cast<TWinControl*>(C), 10, 35); }},
    };
}

TEST(FreeFromEvents, EachControlFreedFromEachOfItsEvents) {
    ShownForm shown(300, 160, 640, 470);
    RunFreeCases(shown, Cases());
}

// The paint event: a glow button freed by its OnDrawButton handler while it
// paints (through a real WM_PAINT of its window).
class TPaintFreeingHandler : public TFreeingHandler {
public:
    void DrawButton(TObject* Sender, TCanvas*, TRect, TGlowButtonState) { Notify(Sender); }
};

TEST(FreeFromEvents, AGlowButtonFreedFromOnDrawButtonWhilePainting) {
    ShownForm shown(300, 160, 640, 470);
    for (bool rounded : {true, false}) {
        SCOPED_TRACE(rounded);
        TPaintFreeingHandler handler;
        TFaultingHeapScope faulting;
        auto* b = Place<TAdvGlowButton>(shown.Form, handler);
        b->SetRounded(rounded);
        PumpPending();
        b->OnDrawButton = TGlowButtonDrawEvent(&handler, &TPaintFreeingHandler::DrawButton);
        freeing::PaintNow(b);
        PumpPending();
        EXPECT_EQ(handler.Calls, 1);
        EXPECT_TRUE(freeing::Gone(shown.Form));
        if (TComponent* left = shown.Form->FindComponent(L"FreeMe")) delete left;
        freeing::PaintNow(shown.Form);
    }
}

// The question a data button asks before it acts: a handler that frees the
// button (and asks nothing, so no box shows) ends the click there.
class TConfirmFreeingHandler : public TFreeingHandler {
public:
    void GetConfirm(TObject* Sender, String& Question, TMsgDlgButtons&, int&) {
        Question.clear();
        Notify(Sender);
    }
};

TEST(FreeFromEvents, ADataButtonFreedFromOnGetConfirm) {
    ShownForm shown(300, 160, 640, 470);
    TConfirmFreeingHandler handler;
    TFaultingHeapScope faulting;
    auto* b = Place<TDBAdvGlowButton>(shown.Form, handler);
    b->SetConfirmAction(true);
    b->OnGetConfirm = TGetConfirmEvent(&handler, &TConfirmFreeingHandler::GetConfirm);
    PumpPending();
    ClickAt(shown.Form, b);
    PumpPending();
    EXPECT_EQ(handler.Calls, 1);
    EXPECT_TRUE(freeing::Gone(shown.Form));
}

}  // namespace

// A container's own work fires its children's and neighbours' events, and
// a control painting through its parent runs the form's OnPaint: a handler
// there may free the container, the control, or the form.
namespace {

// A group box whose caption check box acts on its children: a check box, an
// office check box and an edit, the first two unchecked. Made without the
// caption check's state, so nothing has run on the children yet.
TAdvGroupBox* MakeCheckGroup(TForm* F, AdvGroupBox::TCheckBoxAction Action, bool Hidden = false) {
    auto* g = Create<TAdvGroupBox>(F);
    g->SetBounds(20, 20, 220, 150);
    // Hidden, it gets its window only when asked.
    g->SetVisible(!Hidden);
    g->SetParent(F);
    g->GetCheckBox()->SetVisible(true);
    g->GetCheckBox()->SetAction(Action);
    return g;
}

void AddCheckChildren(TAdvGroupBox* G) {
    auto* box = Create<TCheckBox>(G);
    box->SetBounds(10, 30, 100, 20);
    box->SetParent(G);
    auto* office = Create<TAdvOfficeCheckBox>(G);
    office->SetBounds(10, 60, 100, 20);
    office->SetParent(G);
    auto* edit = Create<TEdit>(G);
    edit->SetBounds(10, 90, 100, 20);
    edit->SetParent(G);
}

TCheckBox* PlainBox(TAdvGroupBox* G) { return static_cast<TCheckBox*>(G->GetControl(0)); }
TAdvOfficeCheckBox* OfficeBox(TAdvGroupBox* G) { return static_cast<TAdvOfficeCheckBox*>(G->GetControl(1)); }
TEdit* ChildEdit(TAdvGroupBox* G) { return static_cast<TEdit*>(G->GetControl(2)); }

// The victim a group-box row frees: the group box or the form.
TComponent* Pick(TForm* F, TAdvGroupBox* G, bool Form) { return Form ? static_cast<TComponent*>(F) : G; }

// A splitter aligned Align under a neighbour panel, both on a panel named
// Host; DefaultSize set so that a double click resizes the neighbour.
struct SplitScene {
    TPanel* Host;
    TPanel* Neighbour;
    TAdvSplitter* Splitter;
};

SplitScene MakeSplit(TForm* F, TAlign Align) {
    SplitScene s{};
    s.Host = Create<TPanel>(F);
    s.Host->SetName(L"Host");
    s.Host->SetBounds(10, 10, 400, 300);
    s.Host->SetParent(F);
    s.Neighbour = Create<TPanel>(F);
    s.Neighbour->SetBounds(0, Align == alBottom ? 200 : 0, 400, 100);
    s.Neighbour->SetAlign(Align);
    s.Neighbour->SetParent(s.Host);
    s.Splitter = Create<TAdvSplitter>(F);
    s.Splitter->SetBounds(0, Align == alBottom ? 150 : 120, 400, 6);
    s.Splitter->SetAlign(Align);
    s.Splitter->SetParent(s.Host);
    s.Splitter->SetDefaultSize(50);
    return s;
}

// A double click on the splitter, through its parent.
void DoubleClickSplitter(TVictimFreer& Freer, TPanel* Host, TAdvSplitter* Splitter) {
    const int x = Splitter->GetLeft() + 100, y = Splitter->GetTop() + 3;
    SendMouse(Host, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    if (Freer.Calls) return;
    SendMouse(Host, WM_LBUTTONUP, x, y);
    if (Freer.Calls) return;
    SendMouse(Host, WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
}

std::vector<VictimCase> OtherObjectCases() {
    std::vector<VictimCase> rows;
    // Checking the caption check box checks each child check box: a child's
    // OnClick frees the group box or the form.
    for (bool form : {false, true}) {
        rows.push_back({form ? "GroupBoxCheckAllFormFreedByACheckBoxsOnClick" : "GroupBoxCheckAllFreedByACheckBoxsOnClick",
                        [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            TAdvGroupBox* g = MakeCheckGroup(F, AdvGroupBox::caCheckAll);
                            AddCheckChildren(g);
                            R.Victim = Pick(F, g, form);
                            PlainBox(g)->OnClick = TNotifyEvent(&R, &TVictimFreer::Notify);
                            return [g] { g->GetCheckBox()->SetChecked(true); };
                        }});
        rows.push_back({form ? "GroupBoxCheckAllFormFreedByAnOfficeCheckBoxsOnClick"
                             : "GroupBoxCheckAllFreedByAnOfficeCheckBoxsOnClick",
                        [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            TAdvGroupBox* g = MakeCheckGroup(F, AdvGroupBox::caCheckAll);
                            AddCheckChildren(g);
                            R.Victim = Pick(F, g, form);
                            OfficeBox(g)->OnClick = TNotifyEvent(&R, &TVictimFreer::Notify);
                            return [g] { g->GetCheckBox()->SetChecked(true); };
                        }});
        // Unchecking disables the children: the focused edit loses the focus.
        rows.push_back({form ? "GroupBoxDisableFormFreedByTheFocusedChildsOnExit" : "GroupBoxDisableFreedByTheFocusedChildsOnExit",
                        [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            TAdvGroupBox* g = MakeCheckGroup(F, AdvGroupBox::caDisable);
                            g->GetCheckBox()->SetChecked(true);
                            AddCheckChildren(g);
                            R.Victim = Pick(F, g, form);
                            return [g, &R] {
                                ChildEdit(g)->SetFocus();
                                PumpPending();
                                ChildEdit(g)->OnExit = TNotifyEvent(&R, &TVictimFreer::Notify);
                                g->GetCheckBox()->SetChecked(false);
                            };
                        }});
    }
    // The same loop runs as the group box's window is made and as it is
    // read from a form description.
    rows.push_back({"GroupBoxCheckAllFreedByAChildsOnClickAsItsWindowIsMade",
                    [](TForm* F, TVictimFreer& R) -> std::function<void()> {
                        TAdvGroupBox* g = MakeCheckGroup(F, AdvGroupBox::caCheckAll, true);
                        g->GetCheckBox()->SetChecked(true);
                        AddCheckChildren(g);
                        R.Victim = g;
                        PlainBox(g)->OnClick = TNotifyEvent(&R, &TVictimFreer::Notify);
                        return [g] { g->HandleNeeded(); };
                    }});
    rows.push_back({"GroupBoxCheckAllFreedByAChildsOnClickWhenLoaded",
                    [](TForm* F, TVictimFreer& R) -> std::function<void()> {
                        TAdvGroupBox* g = MakeCheckGroup(F, AdvGroupBox::caCheckAll);
                        g->GetCheckBox()->SetChecked(true);
                        AddCheckChildren(g);
                        g->Loading();
                        R.Victim = g;
                        OfficeBox(g)->OnClick = TNotifyEvent(&R, &TVictimFreer::Notify);
                        return [g] { g->Loaded(); };
                    }});
    // A double click gives the neighbour the default size: its OnResize
    // frees the neighbour or the panel both sit on.
    for (TAlign align : {alTop, alBottom})
        for (bool host : {false, true}) {
            static const char* names[2][2] = {
                {"SplitterTopNeighbourFreedByItsOnResize", "SplitterTopHostFreedByTheNeighboursOnResize"},
                {"SplitterBottomNeighbourFreedByItsOnResize", "SplitterBottomHostFreedByTheNeighboursOnResize"}};
            rows.push_back({names[align == alBottom][host], [align, host](TForm* F, TVictimFreer& R) -> std::function<void()> {
                                SplitScene s = MakeSplit(F, align);
                                R.Victim = host ? static_cast<TComponent*>(s.Host) : s.Neighbour;
                                return [s, &R] {
                                    s.Neighbour->OnResize = TNotifyEvent(&R, &TVictimFreer::Notify);
                                    DoubleClickSplitter(R, s.Host, s.Splitter);
                                };
                            }});
        }
    // Painted through its parent, a transparent group box, an office check
    // box or a transparent spin edit runs the form's OnPaint, which frees the
    // control or the form. The spin edit paints its parent in the erase that
    // the system's paint sends.
    enum TPainter { pGroupBox, pOfficeCheckBox, pSpinEdit };
    for (TPainter kind : {pGroupBox, pOfficeCheckBox, pSpinEdit})
        for (bool form : {false, true}) {
            static const char* names[3][2] = {
                {"TransparentGroupBoxFreedByTheFormsOnPaint", "TransparentGroupBoxFormFreedByItsOnPaint"},
                {"OfficeCheckBoxFreedByTheFormsOnPaint", "OfficeCheckBoxFormFreedByItsOnPaint"},
                {"TransparentSpinEditFreedByTheFormsOnPaint", "TransparentSpinEditFormFreedByItsOnPaint"}};
            rows.push_back({names[kind][form], [kind, form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                                TWinControl* c;
                                if (kind == pOfficeCheckBox) {
                                    c = Create<TAdvOfficeCheckBox>(F);
                                    c->SetBounds(20, 20, 120, 20);
                                } else if (kind == pSpinEdit) {
                                    auto* e = Create<TAdvSpinEdit>(F);
                                    e->SetTransparent(true);
                                    e->SetBounds(20, 20, 120, 24);
                                    c = e;
                                } else {
                                    c = Create<TAdvGroupBox>(F);
                                    c->SetBounds(20, 20, 160, 100);
                                }
                                c->SetParent(F);
                                R.Victim = form ? static_cast<TComponent*>(F) : c;
                                return [F, c, kind, &R] {
                                    F->OnPaint = TNotifyEvent(&R, &TVictimFreer::Notify);
                                    if (kind != pSpinEdit) {
                                        freeing::PaintNow(c);
                                        return;
                                    }
                                    const HWND wnd = c->GetHandle();
                                    InvalidateRect(wnd, nullptr, TRUE);
                                    UpdateWindow(wnd);
                                };
                            }});
        }
    // The pointer entering or leaving the application button repaints it at
    // once, and its paint shows the form behind it: the form's OnPaint frees
    // the button or the form.
    for (bool leave : {false, true})
        for (bool form : {false, true}) {
            static const char* names[2][2] = {
                {"ShapeButtonEnterFreedByTheFormsOnPaint", "ShapeButtonEnterFormFreedByItsOnPaint"},
                {"ShapeButtonLeaveFreedByTheFormsOnPaint", "ShapeButtonLeaveFormFreedByItsOnPaint"}};
            rows.push_back({names[leave][form], [leave, form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                                auto* b = Create<TAdvShapeButton>(F);
                                b->SetBounds(20, 20, 40, 40);
                                b->SetParent(F);
                                R.Victim = form ? static_cast<TComponent*>(F) : b;
                                return [F, b, leave, &R] {
                                    if (leave) b->Perform(CM_MOUSEENTER, 0, 0);
                                    F->OnPaint = TNotifyEvent(&R, &TVictimFreer::Notify);
                                    b->Perform(leave ? CM_MOUSELEAVE : CM_MOUSEENTER, 0, 0);
                                };
                            }});
        }
    // A glow button's drop-down menu runs its OnPopup and its items'
    // actions' OnUpdate: each frees the button, the panel it sits on or the
    // form, by a press on the button or by the drop-down alone (the keys).
    enum { kButton, kPanel, kForm };
    for (bool press : {false, true})
        for (bool update : {false, true})
            for (int victim : {kButton, kPanel, kForm}) {
                // The drop-down alone shares the press's path from the menu on.
                if (!press && victim != kButton) continue;
                static const char* names[2][2][3] = {
                    {{"GlowButtonDropDownFreedByTheMenusOnPopup", "GlowButtonDropDownPanelFreedByTheMenusOnPopup",
                      "GlowButtonDropDownFormFreedByTheMenusOnPopup"},
                     {"GlowButtonDropDownFreedByAnItemsActionsOnUpdate", "GlowButtonDropDownPanelFreedByAnItemsActionsOnUpdate",
                      "GlowButtonDropDownFormFreedByAnItemsActionsOnUpdate"}},
                    {{"GlowButtonPressFreedByTheMenusOnPopup", "GlowButtonPressPanelFreedByTheMenusOnPopup",
                      "GlowButtonPressFormFreedByTheMenusOnPopup"},
                     {"GlowButtonPressFreedByAnItemsActionsOnUpdate", "GlowButtonPressPanelFreedByAnItemsActionsOnUpdate",
                      "GlowButtonPressFormFreedByAnItemsActionsOnUpdate"}}};
                rows.push_back({names[press][update][victim], [press, update, victim](TForm* F, TVictimFreer& R) -> std::function<void()> {
                                    auto* panel = Create<TPanel>(F);
                                    panel->SetBounds(10, 10, 200, 100);
                                    panel->SetParent(F);
                                    auto* button = Create<TAdvGlowButton>(F);
                                    button->SetBounds(10, 10, 100, 30);
                                    button->SetParent(panel);
                                    button->SetDropDownButton(true);
                                    auto* menu = Create<TPopupMenu>(F);
                                    auto* item = Create<TMenuItem>(menu);
                                    menu->GetItems()->Add(item);
                                    auto* list = Create<TActionList>(F);
                                    auto* action = Create<TAction>(F);
                                    action->SetCaption(L"Run");
                                    action->SetActionList(list);
                                    item->SetAction(action);
                                    button->SetDropDownMenu(menu);
                                    R.Victim = victim == kButton ? static_cast<TComponent*>(button)
                                               : victim == kPanel ? static_cast<TComponent*>(panel)
                                                                  : F;
                                    if (update)
                                        action->OnUpdate = TNotifyEvent(&R, &TVictimFreer::Notify);
                                    else
                                        menu->OnPopup = TNotifyEvent(&R, &TVictimFreer::Notify);
                                    return [F, button, press] {
                                        TMenuCloser closer(F);
                                        if (press)
                                            SendMouse(button, WM_LBUTTONDOWN, 94, 15, MK_LBUTTON);  // on the arrow
                                        else
                                            button->DoDropDown();
                                    };
                                }});
            }
    return rows;
}

TEST(FreeFromEvents, AnotherObjectsHandlerFreesTheContainerTheControlOrTheForm) {
    RunVictimCases(OtherObjectCases());
}

}  // namespace
