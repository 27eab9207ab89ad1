// A handler may free the object that called it: a button's OnClick freeing
// the button or its whole form, a control freeing itself in OnMouseUp,
// OnKeyDown, OnEnter, a paint event or a splitter's drag events. The
// dispatch that ran the handler must touch nothing of what went. The tests
// run on the faulting heap (FaultingHeap.h), where a read or write of a freed
// block stops the program at that access; besides, each handler fills the
// memory it freed with garbage (new blocks of the same size, which the
// ordinary heap hands out from what was just freed).
#include "Buttons.h"
#include "ControlHost.h"
#include "ExtCtrls.h"
#include "FaultingHeap.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "VictimFreer.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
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
    void FreeSenderOnMouseMove(TObject* Sender, TShiftState, int, int) { FreeAndScribble(Sender); }
    void FreeSenderOnCanResize(TObject* Sender, int&, bool&) { FreeAndScribble(Sender); }
    // Frees Target instead of the sender (a parent, a container).
    void FreeTarget(TObject*) { FreeAndScribble(Target); }

    TObject* FormToFree = nullptr;
    TObject* Target = nullptr;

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
        if (dynamic_cast<TSplitter*>(Object)) return sizeof(TSplitter);
        if (dynamic_cast<TPanel*>(Object)) return sizeof(TPanel);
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
    testsupport::TFaultingHeapScope FFaulting;
};

// What the framework keeps of a control that is no component's field (the
// graphic control holding the capture through its parent, the control under
// the mouse, the control whose hint is pending) goes with the control: moved
// to another container and freed with it, the control is read no more.
TEST_F(SafeDispatch, ACapturedHoveredOrHintingControlMovedAwayAndFreedIsForgotten) {
    struct Row {
        const char* Name;
        void (*Hold)(TControl* C);
        bool (*Held)(TControl* C);
    };
    const Row rows[] = {
        {"holding the capture", [](TControl* C) { SetCaptureControl(C); },
         [](TControl* C) { return GetCaptureControl() == C; }},
        {"under the mouse", [](TControl* C) { SendMouse(C->GetParent(), WM_MOUSEMOVE, C->GetLeft() + 5, C->GetTop() + 5); },
         [](TControl* C) { return GetMouseControl() == C; }},
        {"with its hint pending",
         [](TControl* C) {
             C->SetHint(L"tip");
             C->SetShowHint(true);
             TMessage m{WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0};
             Application->HintMouseMessage(C, m);
         },
         [](TControl*) { return true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        faultingheap::SetLabel(row.Name);
        auto* button = Make<TSpeedButton>(L"Held");
        row.Hold(button);
        ASSERT_TRUE(row.Held(button));
        auto* other = Create<TPanel>(FHost.Panel);
        other->SetBounds(200, 200, 100, 100);
        other->SetParent(FHost.Panel);
        button->SetParent(other);
        TControl* gone = button;
        delete other;  // takes the button along
        EXPECT_NE(GetCaptureControl(), gone);
        EXPECT_NE(GetMouseControl(), gone);
        PumpMore();
        TMessage m{WM_MOUSEMOVE, 0, MAKELPARAM(30, 30), 0};
        Application->HintMouseMessage(FHost.Panel, m);
        Application->CancelHint();
        SetCaptureControl(nullptr);
        faultingheap::SetLabel(nullptr);
    }
}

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

// A windowed control that paints through an event, as the components do.
class TPaintingControl : public TCustomControl {
    T_CLASS(TPaintingControl, TCustomControl)
public:
    explicit TPaintingControl(TComponent* AOwner) : TCustomControl(AOwner) { ControlStyle.Include(csAcceptsControls); }
    TNotifyEvent OnPaint;

protected:
    void Paint() override {
        FCanvas->FillRect(GetClientRect());
        if (OnPaint) OnPaint(this);
    }
};

// Each way a windowed control gets painted: its window procedure with a
// given context, the system's WM_PAINT, the same double-buffered, PaintTo,
// WM_PRINTCLIENT.
enum TPaintPath {
    ppGivenContext,
    ppSystemPaint,
    ppBufferedSystemPaint,
    ppPaintTo,
    ppPrintClient,
    ppPrintClientErasing,
    ppBufferedUnerasedSystemPaint  // repainted without the system's erase
};

void PaintBy(TWinControl* Control, TPaintPath Path) {
    switch (Path) {
    case ppGivenContext: {
        MemoryBitmap target(Control->GetWidth(), Control->GetHeight());
        Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.DC()), 0);
        break;
    }
    case ppBufferedSystemPaint:
        Control->SetDoubleBuffered(true);
        [[fallthrough]];
    case ppSystemPaint: {
        HWND wnd = Control->GetHandle();
        InvalidateRect(wnd, nullptr, TRUE);
        UpdateWindow(wnd);
        break;
    }
    case ppBufferedUnerasedSystemPaint: {
        Control->SetDoubleBuffered(true);
        HWND wnd = Control->GetHandle();
        ValidateRect(wnd, nullptr);
        InvalidateRect(wnd, nullptr, FALSE);
        UpdateWindow(wnd);
        break;
    }
    case ppPaintTo: {
        MemoryBitmap target(Control->GetWidth(), Control->GetHeight());
        Control->PaintTo(target.DC(), 0, 0);
        break;
    }
    case ppPrintClient: {
        MemoryBitmap target(Control->GetWidth(), Control->GetHeight());
        SendMessageW(Control->GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target.DC()),
                     PRF_CLIENT | PRF_CHILDREN);
        break;
    }
    case ppPrintClientErasing: {
        MemoryBitmap target(Control->GetWidth(), Control->GetHeight());
        SendMessageW(Control->GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target.DC()),
                     PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN);
        break;
    }
    }
}

TEST_F(SafeDispatch, AControlFreedFromItsOwnPaintOnEachPaintPath) {
    int calls = 0;
    for (TPaintPath path : {ppGivenContext, ppSystemPaint, ppBufferedSystemPaint, ppPaintTo, ppPrintClient}) {
        SCOPED_TRACE(path);
        auto* c = Make<TPaintingControl>(L"FreeMe");
        PumpPending();
        c->OnPaint = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnClick);
        PaintBy(c, path);
        EXPECT_EQ(++calls, FHandlers.Calls);
        EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMe"));
        PumpMore();
    }
}

// A graphic control paints as its parent paints its children: a handler of
// its paint may free it, or the parent (and it with it).
TEST_F(SafeDispatch, AGraphicControlOrItsParentFreedFromTheGraphicControlsPaint) {
    for (bool freeParent : {false, true}) {
        SCOPED_TRACE(freeParent);
        auto* parent = Make<TPaintingControl>(L"FreeMe");
        parent->SetBounds(10, 10, 200, 100);
        PumpPending();
        auto* first = Create<TSplitter>(parent);
        first->SetAlign(alNone);
        first->SetBounds(10, 10, 20, 80);
        first->SetParent(parent);
        // A second one after it, so the parent's loop has more to do.
        auto* second = Create<TSplitter>(parent);
        second->SetAlign(alNone);
        second->SetBounds(50, 10, 20, 80);
        second->SetParent(parent);
        FHandlers.Target = freeParent ? static_cast<TObject*>(parent) : first;
        first->OnPaint = MakeEvent(&FHandlers, &TFreeingHandlers::FreeTarget);
        PaintBy(parent, ppGivenContext);
        EXPECT_EQ(freeParent ? 2 : 1, FHandlers.Calls);
        if (!freeParent) {
            ASSERT_EQ(1, parent->GetControlCount());
            EXPECT_EQ(second, parent->GetControl(0));
            delete parent;
        }
        EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMe"));
        PumpMore();
    }
}

// A control that shows its parent behind itself runs the parent's erase and
// paint inside its own erase, on each path that erases it. The parent's
// paint handler frees the control, the parent (the control with it) or,
// while the parent paints its children, the child after the control; a
// parent that shows its own parent behind itself runs that one's handler,
// which frees it, inside the same erase.
TEST_F(SafeDispatch, AParentsPaintRunBehindAChildFreesTheChildTheParentOrTheNextChild) {
    enum TVictim { vChild, vParent, vNextChild, vParentByTheGrandparent };
    struct TNthCallFreer : TObject {
        TComponent* Victim = nullptr;
        int FreeOn = 1;
        int Calls = 0;
        void Paint(TObject*) {
            if (++Calls != FreeOn) return;
            delete Victim;
            Victim = nullptr;
        }
    };
    struct Row {
        TPaintPath Path;
        TVictim Victim;
    };
    const Row rows[] = {{ppSystemPaint, vChild},
                        {ppSystemPaint, vParent},
                        {ppBufferedSystemPaint, vChild},
                        {ppBufferedSystemPaint, vParent},
                        {ppBufferedUnerasedSystemPaint, vChild},
                        {ppPaintTo, vChild},
                        {ppPaintTo, vParent},
                        {ppPrintClientErasing, vChild},
                        {ppPrintClientErasing, vParent},
                        // The parent painted with its children: its own paint
                        // first, then the one behind the first child.
                        {ppPaintTo, vNextChild},
                        {ppPrintClient, vNextChild},
                        {ppSystemPaint, vParentByTheGrandparent}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "path " << row.Path << ", victim " << row.Victim);
        auto* grandparent = Make<TPaintingControl>(L"FreeMe");
        grandparent->SetBounds(10, 10, 400, 200);
        auto* parent = Create<TPaintingControl>(grandparent);
        parent->SetBounds(10, 10, 300, 120);
        parent->SetParentBackground(true);
        parent->SetParent(grandparent);
        TPaintingControl* children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = Create<TPaintingControl>(parent);
            children[i]->SetBounds(10 + 100 * i, 10, 80, 40);
            children[i]->SetParentBackground(true);
            children[i]->SetParent(parent);
        }
        PumpPending();
        TNthCallFreer freer;
        freer.Victim = row.Victim == vChild       ? children[0]
                       : row.Victim == vNextChild ? children[1]
                                                  : static_cast<TComponent*>(parent);
        freer.FreeOn = row.Victim == vNextChild ? 2 : 1;
        TFreeGuard victimAlive(freer.Victim);
        (row.Victim == vParentByTheGrandparent ? grandparent : parent)->OnPaint =
            MakeEvent(&freer, &TNthCallFreer::Paint);
        PaintBy(row.Victim == vNextChild ? static_cast<TWinControl*>(parent) : children[0], row.Path);
        EXPECT_TRUE(victimAlive.Freed());
        grandparent->OnPaint = TNotifyEvent();
        delete grandparent;
        EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMe"));
        PumpMore();
    }
}

// A client dragged with the pointer onto a dock site: a handler run on the
// way (the site asked where it takes the client, the site told the drag
// leaves it at the drop, the site told of the drop, or the client, or a child
// of it, resized as the site aligns it) frees the client or the site.
TEST_F(SafeDispatch, ADockSiteOrTheDraggedClientFreedByAHandlerOnTheWayIn) {
    enum TEvent { eSiteInfo, eDockOverAtTheDrop, eDockDrop, eClientResize, eChildResize };
    struct TFreer : TObject {
        TComponent* Victim = nullptr;
        int Calls = 0;
        void Free() {
            if (++Calls > 1) return;
            TComponent* victim = Victim;
            Victim = nullptr;
            delete victim;
        }
        void SiteInfo(TObject*, TControl*, TRect&, TPoint, bool&) { Free(); }
        void DockOver(TObject*, TDragDockObject*, int, int, TDragState State, bool&) {
            if (State == dsDragLeave) Free();
        }
        void DockDrop(TObject*, TDragDockObject*, int, int) { Free(); }
        void Resize(TObject*) { Free(); }
    };
    struct Row {
        TEvent Event;
        bool FreesSite;
    };
    const Row rows[] = {{eSiteInfo, false},     {eSiteInfo, true},     {eDockOverAtTheDrop, false},
                        {eDockOverAtTheDrop, true}, {eDockDrop, false},    {eDockDrop, true},
                        {eClientResize, false}, {eClientResize, true}, {eChildResize, false},
                        {eChildResize, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "event " << row.Event << (row.FreesSite ? ", frees the site" : ", frees the client"));
        auto* site = Make<TPanel>(L"Site");
        site->SetBounds(10, 10, 200, 150);
        site->SetDockSite(true);
        auto* client = Make<TPanel>(L"Client");
        client->SetBounds(260, 10, 60, 40);
        client->SetDragKind(dkDock);
        client->SetDragMode(dmAutomatic);
        auto* child = Create<TPanel>(client);
        child->SetAlign(alClient);
        child->SetParent(client);
        PumpPending();
        // Aligned to the site's top, the client takes the site's width there.
        if (row.Event == eClientResize || row.Event == eChildResize) {
            site->SetBounds(10, 10, 200, 150);
            client->SetAlign(alTop);
            client->SetBounds(260, 10, 60, 40);
            PumpPending();
        }
        TFreer freer;
        freer.Victim = row.FreesSite ? static_cast<TComponent*>(site) : client;
        TFreeGuard victimAlive(freer.Victim), siteAlive(site), clientAlive(client);
        switch (row.Event) {
        case eSiteInfo: site->OnGetSiteInfo = MakeEvent(&freer, &TFreer::SiteInfo); break;
        case eDockOverAtTheDrop: site->OnDockOver = MakeEvent(&freer, &TFreer::DockOver); break;
        case eDockDrop: site->OnDockDrop = MakeEvent(&freer, &TFreer::DockDrop); break;
        case eClientResize: client->OnResize = MakeEvent(&freer, &TFreer::Resize); break;
        case eChildResize: child->OnResize = MakeEvent(&freer, &TFreer::Resize); break;
        }
        const bool saved = Mouse->DragImmediate;
        Mouse->DragImmediate = false;
        SendMouse(client, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
        const TPoint over = site->ClientToScreen(TPoint(30, 40));
        for (int dx : {0, 1})
            if (HWND capture = GetCapture()) {
                const TPoint at(over.X + dx, over.Y);
                SetCursorPos(at.X, at.Y);
                POINT p{at.X, at.Y};
                ScreenToClient(capture, &p);
                SendMessageW(capture, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            }
        if (HWND capture = GetCapture()) SendMessageW(capture, WM_LBUTTONUP, 0, 0);
        Mouse->DragImmediate = saved;
        EXPECT_TRUE(victimAlive.Freed());
        if (!clientAlive.Freed()) delete client;
        if (!siteAlive.Freed()) delete site;
        PumpMore();
    }
}

TEST_F(SafeDispatch, AFormFreedFromItsOnPaint) {
    auto* form = Create<TForm>(nullptr, 0);
    form->SetBounds(620, 80, 240, 160);
    form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return form->GetShowing(); }));
    FHandlers.FormToFree = form;
    form->OnPaint = MakeEvent(&FHandlers, &TFreeingHandlers::FreeFormOnClick);
    HWND formWnd = form->GetHandle();
    InvalidateRect(formWnd, nullptr, TRUE);
    UpdateWindow(formWnd);
    EXPECT_EQ(1, FHandlers.Calls);
    EXPECT_FALSE(IsWindow(formWnd));
    PumpMore();
}

// The splitter's drag: the pointer's move over it, the checks and the
// resizes while it moves, the release and Esc; each handler frees it.
class SplitterDrag : public SafeDispatch {
protected:
    void SetUp() override {
        FSide = Create<TPanel>(FHost.Panel);
        FSide->SetBounds(0, 0, 100, 100);
        FSide->SetAlign(alLeft);
        FSide->SetParent(FHost.Panel);
        FSplitter = Create<TSplitter>(FHost.Panel);
        FSplitter->SetName(L"FreeMe");
        FSplitter->SetBounds(150, 0, 5, 100);
        FSplitter->SetParent(FHost.Panel);
        FRest = Create<TPanel>(FHost.Panel);
        FRest->SetAlign(alClient);
        FRest->SetParent(FHost.Panel);
        PumpPending();
    }
    // Press on the splitter and move right; the release when asked.
    void Drag(bool Release) {
        int x = FSplitter->GetLeft() + 2;
        SendMouse(FHost.Panel, WM_LBUTTONDOWN, x, 50, MK_LBUTTON);
        for (int dx : {10, 20, 30})
            if (FHost.Panel->FindComponent(L"FreeMe")) SendMouse(FHost.Panel, WM_MOUSEMOVE, x + dx, 50, MK_LBUTTON);
        if (Release) SendMouse(FHost.Panel, WM_LBUTTONUP, x + 30, 50);
        PumpPending();
    }
    void ExpectFreedOnce() {
        EXPECT_EQ(1, FHandlers.Calls);
        EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMe"));
        PumpMore();
    }
    TPanel* FSide = nullptr;
    TSplitter* FSplitter = nullptr;
    TPanel* FRest = nullptr;
};

TEST_F(SplitterDrag, FreedFromOnMouseMoveWhileDragging) {
    FSplitter->OnMouseMove = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnMouseMove);
    Drag(true);
    ExpectFreedOnce();
}

TEST_F(SplitterDrag, FreedFromOnCanResizeWhileMoving) {
    FSplitter->OnCanResize = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnCanResize);
    Drag(true);
    ExpectFreedOnce();
}

TEST_F(SplitterDrag, FreedFromOnMovedAtTheRelease) {
    FSplitter->OnMoved = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnClick);
    Drag(true);
    ExpectFreedOnce();
    EXPECT_EQ(130, FSide->GetWidth());
}

TEST_F(SplitterDrag, FreedFromOnMovedWhileResizingAsItMoves) {
    FSplitter->SetResizeStyle(rsUpdate);
    FSplitter->OnMoved = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnClick);
    Drag(true);
    ExpectFreedOnce();
    EXPECT_EQ(110, FSide->GetWidth());
}

TEST_F(SplitterDrag, FreedFromOnMovedWhenEscTakesTheDragBack) {
    auto* edit = Create<TEdit>(FRest);
    edit->SetParent(FRest);
    edit->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return edit->Focused(); }));
    FSplitter->SetResizeStyle(rsUpdate);
    Drag(false);
    ASSERT_EQ(0, FHandlers.Calls);
    FSplitter->OnMoved = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnClick);
    PressKey(VK_ESCAPE);
    SendMouse(FHost.Panel, WM_LBUTTONUP, 100, 50);
    ExpectFreedOnce();
    EXPECT_EQ(100, FSide->GetWidth());
}

// The focus reaches a control: OnEnter of the control, or of the container
// it is entered through, frees what the focus was going to.
TEST_F(SafeDispatch, AControlOrItsContainerFreedFromOnEnterAsTheFocusArrives) {
    for (bool container : {false, true}) {
        SCOPED_TRACE(container);
        auto* box = Make<TPanel>(L"FreeMe");
        box->SetBounds(10, 10, 200, 80);
        auto* edit = Create<TEdit>(box);
        edit->SetBounds(10, 10, 100, 24);
        edit->SetParent(box);
        PumpPending();
        FHandlers.Target = box;
        if (container)
            box->OnEnter = MakeEvent(&FHandlers, &TFreeingHandlers::FreeTarget);
        else
            edit->OnEnter = MakeEvent(&FHandlers, &TFreeingHandlers::FreeSenderOnClick);
        HWND target = edit->GetHandle();
        ::SetFocus(target);
        PumpPending();
        EXPECT_EQ(container ? 2 : 1, FHandlers.Calls);
        if (!container) delete box;
        EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMe"));
        EXPECT_FALSE(IsWindow(target));
        PumpMore();
    }
}

// The focus reaches a control of another form, whose OnEnter frees that
// whole form.
TEST_F(SafeDispatch, AFormFreedFromItsControlsOnEnter) {
    auto* form = Create<TForm>(nullptr, 0);
    form->SetBounds(620, 80, 240, 160);
    // The first takes the focus as the form shows; the second is entered.
    for (int top : {10, 50}) {
        auto* e = Create<TEdit>(form);
        e->SetBounds(10, top, 100, 24);
        e->SetParent(form);
    }
    auto* edit = static_cast<TEdit*>(form->GetControl(1));
    form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return form->GetShowing(); }));
    FHandlers.FormToFree = form;
    edit->OnEnter = MakeEvent(&FHandlers, &TFreeingHandlers::FreeFormOnClick);
    HWND formWnd = form->GetHandle();
    ::SetFocus(edit->GetHandle());
    PumpPending();
    EXPECT_EQ(1, FHandlers.Calls);
    EXPECT_FALSE(IsWindow(formWnd));
    PumpMore();
}

}  // namespace

namespace {

// A resize handler that frees its Target the first time it runs once armed.
struct TResizeFreer : TObject {
    TComponent* Target = nullptr;
    bool Armed = false;
    int Calls = 0;
    void CanResize(TObject*, int&, int&, bool&) { Free(); }
    void Resize(TObject*) { Free(); }
    void Free() {
        if (!Armed) return;
        Armed = false;
        ++Calls;
        delete Target;
    }
};

// The framework sizes and aligns controls by itself (a control shown, an
// auto-sized control measuring itself, a new child joining its parent); a
// resize handler run on the way frees the control asking, or the form that
// holds it, and the framework reads neither afterwards.
TEST(SafeSizing, AResizeHandlerFreesWhatTheFrameworkIsSizingOrAligning) {
    testsupport::TFaultingHeapScope faulting;
    enum TWay { wShown, wAutoSized, wChildJoins, wRecreated };
    for (TWay way : {wShown, wAutoSized, wChildJoins, wRecreated}) {
        SCOPED_TRACE(way);
        auto* form = Create<TForm>(nullptr, 0);
        form->SetBounds(620, 80, 300, 200);
        auto* panel = Create<TPanel>(form);
        panel->SetBounds(0, 0, 300, 40);
        panel->SetAlign(alTop);
        panel->SetParent(form);
        auto* inner = Create<TPanel>(panel);
        inner->SetBounds(4, 4, 40, 20);
        inner->SetParent(panel);
        form->Show();
        PumpPending();
        TResizeFreer freer;
        panel->OnCanResize = MakeEvent(&freer, &TResizeFreer::CanResize);
        TFreeGuard formAlive(form);
        switch (way) {
        case wShown:
            // The panel asks its form to align it, and goes in its own check.
            panel->SetVisible(false);
            freer.Target = panel;
            freer.Armed = true;
            panel->SetVisible(true);
            break;
        case wAutoSized:
            panel->SetAlign(alNone);
            freer.Target = panel;
            freer.Armed = true;
            panel->SetAutoSize(true);
            break;
        case wChildJoins: {
            // An auto-sized edit made on the form realigns it: the panel's
            // handler frees the form, and the edit with it.
            freer.Target = form;
            freer.Armed = true;
            auto* edit = Create<TEdit>(form);
            edit->SetBounds(10, 100, 80, 24);
            edit->SetParent(form);
            break;
        }
        case wRecreated:
            // The new window's first size reaches OnResize.
            panel->OnCanResize = TCanResizeEvent();
            panel->OnResize = MakeEvent(&freer, &TResizeFreer::Resize);
            freer.Target = panel;
            freer.Armed = true;
            panel->RecreateWnd();
            break;
        }
        PumpPending();
        EXPECT_EQ(1, freer.Calls);
        EXPECT_EQ(way == wChildJoins, formAlive.Freed());
        if (!formAlive.Freed()) {
            EXPECT_EQ(0, form->GetControlCount());
            MemoryBitmap bitmap(300, 200);
            form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.DC()), 0);
            delete form;
        }
        PumpPending();
    }
}

}  // namespace

namespace {

// Forwards the application's events, and the screen's, to a victim freer.
struct TAppEventsFreer : TObject {
    TVictimFreer* Freer = nullptr;
    void Message(MSG&, bool&) { Freer->Free(); }
    void Idle(TObject*, bool& Done) {
        Done = false;  // no wait for a message after it
        Freer->Free();
    }
    void ShowHint(String&, bool&, THintInfo&) { Freer->Free(); }
    void Raised(TObject*, Exception&) { Freer->Free(); }
    void Action(TBasicAction*, bool&) { Freer->Free(); }
    void Notify(TObject*) { Freer->Free(); }
};

// Several events objects hear the application's events, newest first. A
// handler of the newest frees it, the older one after it, or the form owning
// both; the application reads neither afterwards (neither the object's
// handler nor whether it cancelled the dispatch).
TEST(SafeDispatchApplicationEvents, AHandlerFreesItsEventsObjectTheNextOneOrTheirForm) {
    enum TEvent { eMessage, eIdle, eShowHint, eException, eActionExecute, eActionUpdate, eHint, eActivate };
    static const char* eventNames[] = {"OnMessage",        "OnIdle",         "OnShowHint", "OnException",
                                       "OnActionExecute", "OnActionUpdate", "OnHint",     "OnActivate"};
    enum TVictim { vItself, vTheNext, vTheForm };
    static const char* victimNames[] = {"frees its events object", "frees the next events object",
                                        "frees the form"};
    static std::vector<std::string> names;
    names.clear();
    names.reserve(32);
    static TAppEventsFreer forwarder;
    std::vector<VictimCase> rows;
    for (TEvent event : {eMessage, eIdle, eShowHint, eException, eActionExecute, eActionUpdate, eHint, eActivate})
        for (TVictim victim : {vItself, vTheNext, vTheForm}) {
            names.push_back(std::string(eventNames[event]) + " " + victimNames[victim]);
            rows.push_back({names.back().c_str(), [event, victim](TForm* F, TVictimFreer& R) -> std::function<void()> {
                                auto* older = Create<TApplicationEvents>(F);
                                auto* newer = Create<TApplicationEvents>(F);
                                auto* panel = Create<TPanel>(F);
                                panel->SetBounds(20, 20, 120, 60);
                                panel->SetHint(L"tip");
                                panel->SetShowHint(true);
                                panel->SetParent(F);
                                R.Victim = victim == vItself    ? static_cast<TComponent*>(newer)
                                           : victim == vTheNext ? static_cast<TComponent*>(older)
                                                                : F;
                                forwarder.Freer = &R;
                                return [event, newer, panel] {
                                    TAppEventsFreer* f = &forwarder;
                                    switch (event) {
                                    case eMessage:
                                        newer->OnMessage = MakeEvent(f, &TAppEventsFreer::Message);
                                        PostMessageW(Application->GetHandle(), WM_NULL, 0, 0);
                                        Application->ProcessMessages();
                                        break;
                                    case eIdle: {
                                        newer->OnIdle = MakeEvent(f, &TAppEventsFreer::Idle);
                                        MSG msg{};
                                        Application->Idle(msg);
                                        break;
                                    }
                                    case eShowHint: {
                                        newer->OnShowHint = MakeEvent(f, &TAppEventsFreer::ShowHint);
                                        TMessage m{WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0};
                                        Application->HintMouseMessage(panel, m);
                                        Application->ActivateHint(panel->ClientToScreen(TPoint(10, 10)));
                                        Application->CancelHint();
                                        break;
                                    }
                                    case eException:
                                        newer->OnException = MakeEvent(f, &TAppEventsFreer::Raised);
                                        try {
                                            throw Exception(L"thrown for the handlers");
                                        } catch (...) {
                                            Application->HandleException(nullptr);
                                        }
                                        break;
                                    case eActionExecute:
                                        newer->OnActionExecute = MakeEvent(f, &TAppEventsFreer::Action);
                                        Application->ExecuteAction(nullptr);
                                        break;
                                    case eActionUpdate:
                                        newer->OnActionUpdate = MakeEvent(f, &TAppEventsFreer::Action);
                                        Application->UpdateAction(nullptr);
                                        break;
                                    case eHint:
                                        newer->OnHint = MakeEvent(f, &TAppEventsFreer::Notify);
                                        Application->SetHint(Application->GetHint() + L"+");
                                        break;
                                    case eActivate:
                                        newer->OnActivate = MakeEvent(f, &TAppEventsFreer::Notify);
                                        SendMessageW(Application->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
                                        break;
                                    }
                                };
                            }});
        }
    RunVictimCases(rows);
}

// The screen tells of the new active control before the control hears of its
// focus: the screen's handler frees the control taking the focus, or its
// form. The focus goes nowhere, and the screen keeps neither.
TEST(SafeDispatchFocus, TheScreensActiveControlChangeFreesTheControlTakingTheFocusOrItsForm) {
    struct TFocusFreer : TObject {
        TVictimFreer* Freer = nullptr;
        TWinControl* Taking = nullptr;
        void Changed(TObject*) {
            if (Screen->GetActiveControl() == Taking) Freer->Free();
        }
    };
    static TFocusFreer forwarder;
    std::vector<VictimCase> rows;
    for (bool form : {false, true})
        rows.push_back({form ? "the form" : "the control", [form](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            auto* first = Create<TEdit>(F);
                            first->SetBounds(10, 10, 100, 24);
                            first->SetParent(F);
                            auto* edit = Create<TEdit>(F);
                            edit->SetBounds(10, 50, 100, 24);
                            edit->SetParent(F);
                            R.Victim = form ? static_cast<TComponent*>(F) : edit;
                            forwarder.Freer = &R;
                            forwarder.Taking = edit;
                            return [edit] {
                                TScopeExit unbind([] { Screen->OnActiveControlChange = TNotifyEvent(); });
                                Screen->OnActiveControlChange = MakeEvent(&forwarder, &TFocusFreer::Changed);
                                HWND target = edit->GetHandle();
                                ::SetFocus(target);
                                EXPECT_FALSE(IsWindow(target));
                                EXPECT_NE(Screen->GetActiveControl(), static_cast<TWinControl*>(edit));
                            };
                        }});
    RunVictimCases(rows);
}

// The focused control answers the cancel that goes before a context menu,
// and its answer frees the control whose menu it is, the form, or the menu.
// No menu opens, and nothing of what went is read.
class TCancelAnswering : public TCustomControl {
    T_CLASS(TCancelAnswering, TCustomControl)
public:
    explicit TCancelAnswering(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
    TNotifyEvent OnCancelMode;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == CM_CANCELMODE && OnCancelMode) {
            OnCancelMode(this);
            return;
        }
        TCustomControl::WndProc(Message);
    }
};

TEST(SafeDispatchContextMenu, TheCancelBeforeAContextMenuFreesTheControlTheFormOrTheMenu) {
    enum TVictim { vControl, vForm, vMenu };
    static const char* names[] = {"the control", "the form", "the menu"};
    std::vector<VictimCase> rows;
    for (TVictim victim : {vControl, vForm, vMenu})
        rows.push_back({names[victim], [victim](TForm* F, TVictimFreer& R) -> std::function<void()> {
                            auto* control = Create<TCancelAnswering>(F);
                            control->SetBounds(20, 20, 120, 60);
                            control->SetParent(F);
                            auto* menu = Create<TPopupMenu>(F);
                            auto* item = Create<TMenuItem>(menu);
                            item->SetCaption(L"Go");
                            menu->GetItems()->Add(item);
                            control->SetPopupMenu(menu);
                            R.Victim = victim == vControl ? static_cast<TComponent*>(control)
                                       : victim == vForm  ? static_cast<TComponent*>(F)
                                                          : menu;
                            return [F, control, &R] {
                                control->SetFocus();
                                EXPECT_TRUE(PumpAppUntil([&] { return control->Focused(); }));
                                control->OnCancelMode = TNotifyEvent(&R, &TVictimFreer::Notify);
                                TMenuCloser closer(F);
                                const TPoint at = control->ClientToScreen(TPoint(10, 10));
                                HWND wnd = control->GetHandle();
                                SendMessageW(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(at.X, at.Y));
                            };
                        }});
    RunVictimCases(rows);
}

// A drop site frees itself as the drag leaves it at the release: the drag
// ended on nothing, so it ends as canceled, and the dragged control hears of
// the cancel and of its end with no target.
class TDragSource : public TPanel {
    T_CLASS(TDragSource, TPanel)
public:
    using TPanel::TPanel;
    int Canceled = 0;

protected:
    void DragCanceled() override {
        ++Canceled;
        TPanel::DragCanceled();
    }
};

TEST_F(SafeDispatch, ADropSiteFreedAsTheDragLeavesItAtTheReleaseEndsTheDragAsCanceled) {
    struct TSiteFreer : TObject {
        TComponent* Site = nullptr;
        int Ends = 0;
        TObject* EndTarget = reinterpret_cast<TObject*>(1);
        void Over(TObject*, TObject*, int, int, TDragState State, bool& Accept) {
            Accept = true;
            if (State == dsDragLeave && Site) {
                TComponent* site = Site;
                Site = nullptr;
                delete site;
            }
        }
        void End(TObject*, TObject* Target, int, int) {
            ++Ends;
            EndTarget = Target;
        }
    } freer;
    auto* source = Make<TDragSource>(L"Source");
    source->SetBounds(10, 10, 80, 60);
    source->SetDragMode(dmAutomatic);
    source->OnEndDrag = MakeEvent(&freer, &TSiteFreer::End);
    auto* site = Make<TPanel>(L"FreeMe");
    site->SetBounds(150, 10, 100, 80);
    site->OnDragOver = MakeEvent(&freer, &TSiteFreer::Over);
    freer.Site = site;
    PumpPending();
    const bool saved = Mouse->DragImmediate;
    Mouse->DragImmediate = false;
    SendMouse(source, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    ASSERT_TRUE(source->Dragging());
    for (int dx : {0, 1}) {
        const TPoint at = site->ClientToScreen(TPoint(30 + dx, 40));
        SetCursorPos(at.X, at.Y);
        HWND capture = GetCapture();
        POINT p{at.X, at.Y};
        ScreenToClient(capture, &p);
        SendMessageW(capture, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    SendMessageW(GetCapture(), WM_LBUTTONUP, 0, 0);
    Mouse->DragImmediate = saved;
    EXPECT_EQ(nullptr, freer.Site);
    EXPECT_EQ(nullptr, FHost.Panel->FindComponent(L"FreeMe"));
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(1, source->Canceled);
    EXPECT_EQ(1, freer.Ends);
    EXPECT_EQ(nullptr, freer.EndTarget);
    PumpMore();
}

}  // namespace

namespace {

// A form whose description binds a panel's OnCanResize to the freer that the
// running row names.
TNthCallFreer* loadingFreer = nullptr;

class TLoadFreeForm : public TForm {
    T_PUBLISHED_CLASS(TLoadFreeForm, TForm)
public:
    explicit TLoadFreeForm(TComponent* AOwner) : TForm(AOwner, 0) {}
    void BarCanResize(TObject* Sender, int& W, int& H, bool& Resize) {
        if (loadingFreer) loadingFreer->CanResize(Sender, W, H, Resize);
    }
};

const wchar_t kLoadFreeForm[] = LR"(object LoadFreeForm: TLoadFreeForm
  Left = 620
  Top = 80
  ClientWidth = 320
  ClientHeight = 200
  object Bar1: TPanel
    Align = alTop
    Height = 40
    OnCanResize = BarCanResize
  end
  object Later: TPanel
    Left = 10
    Top = 80
    Width = 100
    Height = 50
  end
end
)";

}  // namespace

T_PUBLISHED(TLoadFreeForm) { P.Method(L"BarCanResize", &C::BarCanResize); }

namespace {

// The reader's Loaded calls size the panels into place, which runs the
// first panel's OnCanResize before the second has had its Loaded: the
// handler frees the second, the first or the form, at each of its calls.
// What went gets no Loaded, the form lists nothing that went, and a form
// freed is handed to nobody.
TEST(SafeLoading, AHandlerRunByALoadedFreesAComponentOfTheSameRead) {
    RegisterComponentClass<TPanel>();
    RegisterComponentClass<TLoadFreeForm>();
    static const wchar_t* const victims[] = {L"Later", L"Bar1", nullptr};
    for (const wchar_t* victim : victims)
        for (int at = 1;; ++at) {
            const std::string label = std::string(victim ? StringToAnsi(victim) : "the form") + " freed at call " +
                                      std::to_string(at);
            SCOPED_TRACE(label);
            testsupport::TFaultingHeapScope faulting(label.c_str());
            auto* form = Create<TLoadFreeForm>(nullptr);
            TNthCallFreer freer;
            freer.At = at;
            freer.Victim = [&]() -> TComponent* { return victim ? form->FindComponent(victim) : form; };
            loadingFreer = &freer;
            TFreeGuard formAlive(form);
            TComponent* read = ReadComponentText(kLoadFreeForm, form);
            loadingFreer = nullptr;
            const bool done = freer.Calls < at;
            EXPECT_EQ(done, !freer.Freed);
            EXPECT_EQ(read == nullptr, formAlive.Freed());
            if (!formAlive.Freed()) {
                EXPECT_EQ(read, form);
                EXPECT_EQ(form->GetControlCount(), done ? 2 : 1);
                for (int i = 0; i < form->GetControlCount(); ++i) {
                    ASSERT_FALSE(testsupport::faultingheap::IsFreedBlock(form->GetControl(i))) << i;
                    EXPECT_FALSE(form->GetControl(i)->ComponentState().Contains(csLoading)) << i;
                }
                // The form goes on with what is left.
                form->Show();
                PumpPending();
                delete form;
            }
            PumpPending();
            if (done) break;
            ASSERT_LT(at, 50) << "the Loaded calls never end their handler calls";
        }
}

// A panel holding the focused edit is moved out of its host: the focus
// leaving runs the host's OnExit, which frees the panel, the host (the panel
// with it) or the form. The move stops there, and what lives lists nothing
// that went.
TEST(SafeReparenting, TheOldParentsOnExitFreesTheMovedControlItsParentOrTheForm) {
    enum TVictim { vMoved, vHost, vForm };
    static const char* const names[] = {"the moved panel", "its host", "the form"};
    for (TVictim victim : {vMoved, vHost, vForm}) {
        SCOPED_TRACE(names[victim]);
        testsupport::TFaultingHeapScope faulting(names[victim]);
        auto* form = Create<TForm>(nullptr, 0);
        form->SetBounds(620, 80, 320, 240);
        auto* host = Create<TPanel>(form);
        host->SetBounds(10, 10, 200, 120);
        host->SetParent(form);
        auto* moved = Create<TPanel>(form);
        moved->SetBounds(10, 10, 150, 80);
        moved->SetParent(host);
        auto* edit = Create<TEdit>(form);
        edit->SetBounds(10, 10, 100, 24);
        edit->SetParent(moved);
        form->Show();
        ASSERT_TRUE(PumpAppUntil([&] { return form->GetActive(); }));
        edit->SetFocus();
        ASSERT_TRUE(PumpAppUntil([&] { return edit->Focused(); }));
        TVictimFreer freer;
        freer.Victim = victim == vMoved ? static_cast<TComponent*>(moved) : victim == vHost ? static_cast<TComponent*>(host) : form;
        host->OnExit = MakeEvent(&freer, &TVictimFreer::Notify);
        TFreeGuard formAlive(form), hostAlive(host), movedAlive(moved);
        moved->SetParent(form);
        PumpPending();
        EXPECT_EQ(1, freer.Calls);
        EXPECT_TRUE(victim != vMoved || movedAlive.Freed());
        EXPECT_EQ(victim == vForm, formAlive.Freed());
        if (!formAlive.Freed()) {
            for (int i = 0; i < form->GetControlCount(); ++i)
                ASSERT_FALSE(testsupport::faultingheap::IsFreedBlock(form->GetControl(i))) << i;
            if (!hostAlive.Freed()) {
                host->OnExit = nullptr;
                EXPECT_EQ(0, host->GetControlCount());
            }
            MemoryBitmap bitmap(320, 240);
            form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.DC()), 0);
            SendMouse(form, WM_MOUSEMOVE, 40, 40);
            PumpPending();
            delete form;
        }
        PumpPending();
    }
}

}  // namespace
