// The foundation library's share of the event sweep.
#include "FoundationClasses.h"
#include "Menus.h"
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

const TSweepLibrary& FoundationSweep() {
    static const TSweepLibrary library{
        "foundation",
        &RegisterFoundationClasses,
        {},  // makers
        {DropDownArrowDriver()},
        {},  // pending
    };
    return library;
}

}  // namespace testsupport::sweep
