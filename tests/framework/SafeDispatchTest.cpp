// A handler may free the object that called it: a button's OnClick freeing
// the button or its whole form, a control freeing itself in OnMouseUp or
// OnKeyDown. The dispatch that ran the handler must touch nothing of what
// went. Each handler fills the memory it freed with garbage (by making new
// blocks of the same size, which the heap hands out from what was just
// freed), so a dispatch that goes on using the object calls through garbage
// and crashes instead of passing by luck.
#include "Buttons.h"
#include "ControlHost.h"
#include "StdCtrls.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

class TFreeingHandlers : public TObject {
public:
    ~TFreeingHandlers() override {
        for (char* block : FScribbles) delete[] block;
    }
    int Calls = 0;

    void FreeSenderOnClick(TObject* Sender) { FreeAndScribble(Sender); }
    void FreeFormOnClick(TObject*) { FreeAndScribble(FormToFree); }
    void FreeSenderOnMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) { FreeAndScribble(Sender); }
    void FreeSenderOnKeyDown(TObject* Sender, uint16_t&, TShiftState) { FreeAndScribble(Sender); }

    TObject* FormToFree = nullptr;

private:
    void FreeAndScribble(TObject* Object) {
        ++Calls;
        size_t size = Object ? SizeOf(Object) : 0;
        delete Object;
        for (int i = 0; i < 16 && size; ++i) {
            char* block = new char[size];
            std::memset(block, 0xA5, size);
            FScribbles.push_back(block);
        }
    }
    static size_t SizeOf(TObject* Object) {
        if (dynamic_cast<TForm*>(Object)) return sizeof(TForm);
        if (dynamic_cast<TButton*>(Object)) return sizeof(TButton);
        if (dynamic_cast<TEdit*>(Object)) return sizeof(TEdit);
        if (dynamic_cast<TSpeedButton*>(Object)) return sizeof(TSpeedButton);
        return sizeof(TCustomControl);
    }
    std::vector<char*> FScribbles;
};

class SafeDispatch : public ::testing::Test {
protected:
    template <class T>
    T* Make(const wchar_t* Name) {
        T* c = Create<T>(FHost.Panel);
        c->SetName(Name);
        c->SetBounds(20, 20, 80, 25);
        c->SetParent(FHost.Panel);
        return c;
    }
    // After the handler: the parent goes on getting messages.
    void PumpMore() {
        PumpPending();
        SendMouse(FHost.Panel, WM_MOUSEMOVE, 30, 30);
        SendMouse(FHost.Panel, WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
        SendMouse(FHost.Panel, WM_LBUTTONUP, 30, 30);
        PumpPending();
    }
    ctltest::Host FHost;
    TFreeingHandlers FHandlers;
};

TEST_F(SafeDispatch, AButtonFreedInItsOnClickByTheMouse) {
    auto* button = Make<TButton>(L"FreeMe");
    button->OnClick = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnClick);
    SendMouse(button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(button, WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(1, FHandlers.Calls);
    EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMe"));
    PumpMore();
}

TEST_F(SafeDispatch, AButtonFreedInItsOnClickByEnter) {
    auto* button = Make<TButton>(L"FreeMe");
    button->SetDefault(true);
    button->OnClick = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnClick);
    button->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return button->Focused(); }));
    PostMessageW(button->GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(GetFocus(), WM_KEYUP, VK_RETURN, 0xC0000001);
    PumpPending();
    EXPECT_EQ(1, FHandlers.Calls);
    EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMe"));
    PumpMore();
}

TEST_F(SafeDispatch, AFormFreedFromItsButtonsOnClick) {
    auto* form = Create<TForm>(nullptr, 0);
    form->SetBounds(620, 80, 240, 160);
    auto* button = Create<TButton>(form);
    button->SetBounds(20, 20, 80, 25);
    button->SetParent(form);
    form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return form->GetShowing(); }));
    FHandlers.FormToFree = form;
    button->OnClick = MakeEvent(&FHandlers, &TFreeingHandlers::FreeFormOnClick);
    HWND formWnd = form->GetHandle();
    SendMouse(button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(button, WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(1, FHandlers.Calls);
    EXPECT_FALSE(IsWindow(formWnd));
    PumpMore();
}

TEST_F(SafeDispatch, AControlFreedInItsOnMouseUp) {
    // A windowed control, and a graphic one reached through its parent.
    auto* panel = Make<ctltest::THostPanel>(L"FreeMe");
    panel->OnMouseUp = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnMouseUp);
    SendMouse(panel, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(panel, WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(1, FHandlers.Calls);

    auto* speed = Make<TSpeedButton>(L"FreeMeToo");
    speed->OnMouseUp = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnMouseUp);
    SendMouse(FHost.Panel, WM_LBUTTONDOWN, 25, 25, MK_LBUTTON);
    SendMouse(FHost.Panel, WM_LBUTTONUP, 25, 25);
    EXPECT_EQ(2, FHandlers.Calls);
    EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMeToo"));
    PumpMore();
}

TEST_F(SafeDispatch, AControlFreedInItsOnKeyDown) {
    auto* edit = Make<TEdit>(L"FreeMe");
    edit->OnKeyDown = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnKeyDown);
    edit->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return edit->Focused(); }));
    PostMessageW(edit->GetHandle(), WM_KEYDOWN, 'A', 1);
    PumpPending();
    EXPECT_EQ(1, FHandlers.Calls);
    EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMe"));
    PumpMore();
}

}  // namespace
