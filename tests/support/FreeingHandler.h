// A handler that frees the control whose event called it, then fills the
// freed memory with garbage (new blocks of the same size, which the heap hands
// out from what was just freed), so a dispatch that goes on using the object
// calls through garbage and crashes instead of passing by luck. Used by the
// tests that free each control from each of its events.
#pragma once

#include "Controls.h"
#include "Forms.h"
#include "WindowTest.h"

#include <cstring>
#include <functional>
#include <vector>

namespace testsupport {

class TFreeingHandler : public TObject {
public:
    ~TFreeingHandler() override {
        for (char* block : FScribbles) delete[] block;
    }
    int Calls = 0;
    // The size of the freed object's class (set by whoever makes it).
    size_t Size = 0;

    void Notify(TObject* Sender) { FreeAndScribble(Sender); }
    void Mouse(TObject* Sender, TMouseButton, TShiftState, int, int) { FreeAndScribble(Sender); }
    void Move(TObject* Sender, TShiftState, int, int) { FreeAndScribble(Sender); }
    void Index(TObject* Sender, int) { FreeAndScribble(Sender); }
    void Changing(TObject* Sender, int, int, bool&) { FreeAndScribble(Sender); }
    void Closing(TObject* Sender, int, bool&) { FreeAndScribble(Sender); }
    void Point(TObject* Sender, int, int) { FreeAndScribble(Sender); }

private:
    void FreeAndScribble(TObject* Object) {
        if (++Calls > 1) return;  // a second event of a freed control would be a fault of its own
        delete Object;
        for (int i = 0; i < 16 && Size; ++i) {
            char* block = new char[Size];
            std::memset(block, 0xA5, Size);
            FScribbles.push_back(block);
        }
    }
    std::vector<char*> FScribbles;
};

// How a row makes its control, binds the freeing handler and drives it.
struct FreeCase {
    const char* Name;
    std::function<TControl*(TForm* Form, TFreeingHandler& Handler)> Make;
    std::function<void(TForm* Form, TControl* Control)> Drive;
};

// Placing a control to be freed and clicking it: what comes after the free
// goes to the form (the tests of windowed containers use these).
namespace freeing {

template <class T>
T* Place(TForm* Form, TFreeingHandler& Handler, int Width, int Height) {
    auto* c = new T(Form);
    c->AfterConstruction();
    c->SetName(L"FreeMe");
    c->SetParent(Form);
    c->SetBounds(10, 10, Width, Height);
    Handler.Size = sizeof(T);
    return c;
}

inline bool Gone(TForm* Form) { return !Form->FindComponent(L"FreeMe"); }

// Move, press and release at (X, Y) of a windowed control; what comes after
// the free goes to the form.
inline void ClickAt(TForm* Form, TWinControl* Control, int X, int Y, UINT Down = WM_LBUTTONDOWN,
             UINT Up = WM_LBUTTONUP, WPARAM Keys = MK_LBUTTON) {
    SendMouse(Control, WM_MOUSEMOVE, X, Y);
    if (Gone(Form)) return;
    SendMouse(Control, Down, X, Y, Keys);
    SendMouse(Gone(Form) ? static_cast<TWinControl*>(Form) : Control, Up, X, Y);
}

inline TPoint Centre(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

}  // namespace freeing

}  // namespace testsupport
