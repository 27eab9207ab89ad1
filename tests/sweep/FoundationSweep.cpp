// The foundation library's share of the event sweep.
#include "AdvGroupBox.h"
#include "AdvOfficeButtons.h"
#include "AdvSpin.h"
#include "AdvSplitter.h"
#include "ExtCtrls.h"
#include "FoundationClasses.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "SweepLibrary.h"
#include "TypInfo.h"
#include "WindowTest.h"

namespace testsupport::sweep {

// A button with a drop-down arrow (the glow button and the buttons made
// from it): given a split arrow and a drop-down menu, the arrow pressed
// drops the menu down (OnDropDown), and so does F4 while it has the focus.
// The system menu the press opens is closed by the sweep as it waits.
TExtraDriver DropDownArrowDriver() {
    return {"drop-down arrow", [](TForm* Form, TControl* Control, const std::function<bool()>& Gone,
                                  const std::function<bool()>&) {
                if (!IsPublishedProp(Control, L"DropDownButton") || !IsPublishedProp(Control, L"DropDownMenu"))
                    return;
                auto* menu = Create<TPopupMenu>(Form);
                auto* item = Create<TMenuItem>(menu);
                item->SetCaption(L"Item");
                menu->GetItems()->Add(item);
                SetOrdProp(Control, L"DropDownButton", 1);
                if (IsPublishedProp(Control, L"DropDownSplit")) SetOrdProp(Control, L"DropDownSplit", 1);
                SetObjectProp(Control, L"DropDownMenu", menu);
                auto* w = dynamic_cast<TWinControl*>(Control);
                if (!w) return;
                const int x = std::max(1, w->GetWidth() - 4), y = std::max(1, w->GetHeight() - 4);
                SendMouse(w, WM_MOUSEMOVE, x, y);
                if (!Gone()) SendMouse(w, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
                if (!Gone()) SendMouse(w, WM_LBUTTONUP, x, y);
                if (!Gone()) PumpPending();
                if (Gone() || !w->CanFocus()) return;
                w->SetFocus();
                if (!Gone()) PumpPending();
                if (!Gone()) PressKey(VK_F4);
            }};
}

// A click at (X, Y) of the control: pointer there, pressed, released; a
// graphic control's goes to its parent at that place.
void ClickAt(TControl* Control, int X, int Y, const std::function<bool()>& Gone) {
    auto* w = dynamic_cast<TWinControl*>(Control);
    TWinControl* target = w ? w : Control->GetParent();
    if (!target) return;
    if (!w) X += Control->GetLeft(), Y += Control->GetTop();
    TFreeGuard alive(target);
    auto gone = [&] { return Gone() || alive.Freed(); };
    SendMouse(target, WM_MOUSEMOVE, X, Y);
    if (!gone()) SendMouse(target, WM_LBUTTONDOWN, X, Y, MK_LBUTTON);
    if (!gone()) SendMouse(target, WM_LBUTTONUP, X, Y);
    if (!gone()) PumpPending();
}

// The spin arrows, the spin editor's or the spin button's own: each arrow
// clicked, then the arrow keys on a spin button that takes the focus.
TExtraDriver SpinArrowsDriver() {
    return {"spin arrows", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                             const std::function<bool()>&) {
                auto* edit = dynamic_cast<TAdvSpinEdit*>(Control);
                auto* spin = edit ? edit->GetButton() : dynamic_cast<TAdvSpinButton*>(Control);
                if (!spin) return;
                const int x = std::max(1, spin->GetWidth() / 2), h = spin->GetHeight();
                for (int y : {h / 4, h * 3 / 4}) {
                    if (Gone()) return;
                    ClickAt(spin, x, std::max(1, y), Gone);
                }
                if (Gone() || edit) return;
                spin->SetTabStop(true);
                if (!spin->CanFocus()) return;
                spin->SetFocus();
                for (uint16_t key : {uint16_t(VK_UP), uint16_t(VK_DOWN)}) {
                    if (Gone()) return;
                    PumpPending();
                    if (!Gone()) PressKey(key);
                }
            }};
}

// The group box's caption check box shown and clicked: twice checking and
// unchecking the check boxes in it, then twice enabling and disabling its
// controls while its edit has the focus.
TExtraDriver CaptionCheckBoxDriver() {
    return {"caption check box", [](TForm* Form, TControl* Control, const std::function<bool()>& Gone,
                                    const std::function<bool()>&) {
                auto* box = dynamic_cast<TAdvCustomGroupBox*>(Control);
                if (!box) return;
                box->GetCheckBox()->SetVisible(true);
                PumpPending();
                for (AdvGroupBox::TCheckBoxAction action : {AdvGroupBox::caCheckAll, AdvGroupBox::caDisable}) {
                    if (Gone()) return;
                    box->GetCheckBox()->SetAction(action);
                    if (action == AdvGroupBox::caDisable)
                        if (auto* edit = dynamic_cast<TWinControl*>(Form->FindComponent(L"GroupEdit"));
                            edit && edit->CanFocus())
                            edit->SetFocus();
                    for (int i = 0; i < 2 && !Gone(); ++i) {
                        PumpPending();
                        if (Gone()) return;
                        TRect caption, check, text;
                        box->CaptionRects(caption, check, text);
                        ClickAt(box, (caption.Left + caption.Right) / 2, (caption.Top + caption.Bottom) / 2, Gone);
                    }
                }
            }};
}

// A caption with a link: the pointer finds it, enters it, clicks it (the
// first click takes the focus) and leaves it.
TExtraDriver AnchorDriver() {
    return {"anchor", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                         const std::function<bool()>&) {
                auto* box = dynamic_cast<TCustomAdvOfficeCheckBox*>(Control);
                if (!box) return;
                box->SetCaption(L"<a href=\"go\">go there now</a>");
                PumpPending();
                if (Gone()) return;
                TPoint at(-1, -1);
                for (int y = 2; y < box->GetHeight() && at.X < 0; y += 3)
                    for (int x = 2; x < box->GetWidth() && at.X < 0; x += 3)
                        if (!box->AnchorAt(x, y).empty()) at = TPoint(x, y);
                if (at.X < 0) return;
                SendMouse(box, WM_MOUSEMOVE, at.X, at.Y);
                for (int i = 0; i < 2 && !Gone(); ++i) ClickAt(box, at.X, at.Y, Gone);
                if (!Gone()) SendMouse(box, WM_MOUSEMOVE, 1, 1);
                if (!Gone()) PumpPending();
            }};
}

// A combo box drawn by its owner: its lines measured and drawn as its list
// drops down.
TExtraDriver OwnerDrawnListDriver() {
    return {"owner-drawn list", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                   const std::function<bool()>&) {
                auto* combo = dynamic_cast<TCustomComboBox*>(Control);
                if (!combo || !IsPublishedProp(Control, L"Style")) return;
                SetOrdProp(Control, L"Style", csOwnerDrawVariable);
                PumpPending();
                if (Gone() || !combo->CanFocus()) return;
                // Each line added is measured.
                for (const wchar_t* line : {L"one", L"two"}) {
                    if (Gone()) return;
                    combo->GetItems()->Add(line);
                }
                if (Gone()) return;
                combo->SetFocus();
                PumpPending();
                if (Gone()) return;
                combo->SetDroppedDown(true);
                PumpPending();
                if (!Gone() && combo->GetDroppedDown()) combo->SetDroppedDown(false);
                if (!Gone()) PumpPending();
                // A list style has no edit of its own: a key typed is the
                // combo box's.
                if (!Gone()) PressKey('O');
            }};
}

// A splitter between a panel and the rest of the form, dragged a little
// and let go.
TExtraDriver SplitterDragDriver() {
    return {"splitter drag", [](TForm*, TControl* Control, const std::function<bool()>& Gone,
                                const std::function<bool()>&) {
                auto* splitter = dynamic_cast<TSplitter*>(Control);
                TWinControl* parent = splitter ? splitter->GetParent() : nullptr;
                if (!parent) return;
                TFreeGuard alive(parent);
                auto gone = [&] { return Gone() || alive.Freed(); };
                const int x = splitter->GetLeft() + splitter->GetWidth() / 2, y = splitter->GetTop() + 20;
                SendMouse(parent, WM_MOUSEMOVE, x, y);
                if (!gone()) SendMouse(parent, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
                for (int dx : {10, 20}) {
                    if (gone()) return;
                    SendMouse(parent, WM_MOUSEMOVE, x + dx, y, MK_LBUTTON);
                }
                if (!gone()) SendMouse(parent, WM_LBUTTONUP, x + 20, y);
                if (!gone()) PumpPending();
            }};
}

const TSweepLibrary& FoundationSweep() {
    static const TSweepLibrary library{
        "foundation",
        &RegisterFoundationClasses,
        {
            // A group box as a form holds one: its caption check box shown
            // and checking all, around a plain and an office check box (both
            // checked, so that reading the form unchecks them) and an edit
            // with the focus.
            {"TAdvGroupBox",
             [](TForm* Form) -> TControl* {
                 auto* box = static_cast<TAdvGroupBox*>(
                     PlaceFreeMe(Form, TAdvGroupBox::StaticClass(), nullptr, TRect(10, 10, 250, 150)));
                 box->SetCaption(L"Group");
                 box->HandleNeeded();
                 box->GetCheckBox()->SetAction(AdvGroupBox::caCheckAll);
                 box->GetCheckBox()->SetVisible(true);
                 auto* plain = Create<TCheckBox>(Form);
                 plain->SetName(L"GroupPlain");
                 plain->SetBounds(10, 24, 100, 20);
                 plain->SetParent(box);
                 plain->SetChecked(true);
                 auto* office = Create<TAdvOfficeCheckBox>(Form);
                 office->SetName(L"GroupOffice");
                 office->SetBounds(10, 48, 100, 20);
                 office->SetParent(box);
                 office->SetChecked(true);
                 auto* edit = Create<TEdit>(Form);
                 edit->SetName(L"GroupEdit");
                 edit->SetBounds(10, 72, 100, 20);
                 edit->SetParent(box);
                 if (edit->CanFocus()) edit->SetFocus();
                 return box;
             }},
            // A splitter sizes its neighbour: a panel on the form's left; a
            // double click gives it its default size.
            {"TAdvSplitter",
             [](TForm* Form) -> TControl* {
                 auto* panel = Create<TPanel>(Form);
                 panel->SetBounds(0, 0, 120, 100);
                 panel->SetAlign(alLeft);
                 panel->SetParent(Form);
                 auto* splitter = dynamic_cast<TControl*>(TAdvSplitter::StaticClass()->Factory(Form));
                 splitter->SetName(L"FreeMe");
                 splitter->SetAlign(alLeft);
                 splitter->SetBounds(120, 0, 6, 100);
                 splitter->SetParent(Form);
                 static_cast<TAdvSplitter*>(splitter)->SetDefaultSize(80);
                 return splitter;
             }},
        },
        {DropDownArrowDriver(), SpinArrowsDriver(), CaptionCheckBoxDriver(), AnchorDriver(), OwnerDrawnListDriver(),
         SplitterDragDriver()},
        {},
    };
    return library;
}

}  // namespace testsupport::sweep
