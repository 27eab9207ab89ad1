// The arrow keys on a toolbar's glow buttons: Left and Right walk the
// focusable controls of the toolbar in tab order, also into and out of the
// toolbar containers that hold glow buttons.
#include "AdvToolBar.h"
#include "AdvToolBarDraw.h"

#include <vector>

void TAdvCustomToolBar::GlowButtonKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    auto* button = dynamic_cast<TWinControl*>(Sender);
    if (!button || (Key != VK_LEFT && Key != VK_RIGHT)) return;
    std::vector<TWinControl*> order;
    GetTabOrderList(order);
    TList list;
    for (TWinControl* w : order) list.Add(static_cast<TObject*>(w));
    RemoveUnfocusableControls(&list);
    int at = list.IndexOf(static_cast<TObject*>(button));
    if (at < 0) return;
    int next = Key == VK_LEFT ? at - 1 : at + 1;
    if (next < 0 || next >= list.Count()) return;
    if (auto* target = dynamic_cast<TWinControl*>(static_cast<TObject*>(list.Get(next)))) target->SetFocus();
}
