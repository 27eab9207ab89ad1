#include <gtest/gtest.h>

#include <memory>

#include "Controls.h"
#include "Forms.h"
#include "WindowTest.h"

namespace {

using namespace testsupport;

// A windowed control with a sunken client edge, a white client area and a
// frame of its own: a red line on the window's outer pixels, drawn only
// through PaintNonClient. It counts how its paint paths are reached.
class TFramedControl : public TCustomControl {
    T_CLASS(TFramedControl, TCustomControl)
public:
    explicit TFramedControl(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(10, 10, 60, 40); }
    int NonClientPaints = 0;
    int GivenContextPaints = 0;

    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_PAINT && Message.WParam) ++GivenContextPaints;
        TCustomControl::WndProc(Message);
    }

protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomControl::CreateParams(Params);
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
    void Paint() override {
        FCanvas->GetBrush()->SetColor(clWhite);
        FCanvas->FillRect(GetClientRect());
    }
    void PaintNonClient(HDC DC) override {
        TCustomControl::PaintNonClient(DC);
        ++NonClientPaints;
        RECT r{0, 0, GetWidth(), GetHeight()};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FrameRect(DC, &r, red);
        DeleteObject(red);
    }
};

class NonClientPaint : public ::testing::Test {
protected:
    void SetUp() override {
        FForm.Raise();
        FControl = Create<TFramedControl>(FForm.Form);
        FControl->SetParent(FForm.Form);
    }
    ShownForm FForm{200, 120};
    TFramedControl* FControl = nullptr;
};

TEST_F(NonClientPaint, PaintToRendersTheFrameOverTheStandardEdge) {
    auto bmp = RenderControl(FControl);
    const int w = FControl->GetWidth(), h = FControl->GetHeight();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, 0}, {0, h / 2}})
        EXPECT_EQ(static_cast<TColor>(clRed), bmp->Pixel(x, y)) << x << "," << y;
    // Inside the red line the sunken edge the window's style asks for, then
    // the client area.
    EXPECT_NE(static_cast<TColor>(clRed), bmp->Pixel(1, h / 2));
    EXPECT_NE(static_cast<TColor>(clFuchsia), bmp->Pixel(1, h / 2));
    TRect client = FControl->GetClientRectInWindow();
    EXPECT_EQ(2, client.Left);
    EXPECT_EQ(static_cast<TColor>(clWhite), bmp->Pixel(client.Left + 2, client.Top + 2));
    EXPECT_GE(FControl->NonClientPaints, 1);
}

TEST_F(NonClientPaint, TheWindowsFramePaintReachesTheSameOverride) {
    FControl->GetHandle();
    PumpPending();
    int before = FControl->NonClientPaints;
    FControl->RedrawNonClient();
    EXPECT_EQ(before + 1, FControl->NonClientPaints);
    // And when the system asks for the frame itself.
    before = FControl->NonClientPaints;
    SetWindowPos(FControl->GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    EXPECT_GT(FControl->NonClientPaints, before);
}

TEST_F(NonClientPaint, BorderWidthIsPaintedInTheFrame) {
    FControl->SetColor(clLime);
    FControl->SetBorderWidth(4);
    auto bmp = RenderControl(FControl);
    TRect client = FControl->GetClientRectInWindow();
    EXPECT_EQ(static_cast<TColor>(clLime), bmp->Pixel(client.Left - 2, client.Top + 5));
    EXPECT_EQ(static_cast<TColor>(clWhite), bmp->Pixel(client.Left + 1, client.Top + 5));
    EXPECT_EQ(static_cast<TColor>(clRed), bmp->Pixel(0, 0));
}

// A parent that leaves its context's drawing state changed after its paint
// (a black brush, no pen, an inverting mix), and a framed child that draws
// with whatever state it is given and then drops its clip and fills far past
// its right edge. Painted at any origin, the child draws straight into the
// parent's rendering; else on a surface of its own.
class TStateLeavingParent : public TCustomControl {
    T_CLASS(TStateLeavingParent, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    void WndProc(TMessage& Message) override {
        TCustomControl::WndProc(Message);
        if (Message.Msg != WM_PAINT || !Message.WParam) return;
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        SelectObject(dc, GetStockObject(NULL_PEN));
        SetROP2(dc, R2_NOT);
    }

protected:
    void Paint() override {
        FCanvas->GetBrush()->SetColor(clYellow);
        FCanvas->FillRect(GetClientRect());
    }
};

class TRawChild : public TFramedControl {
public:
    TRawChild(TComponent* AOwner, bool AnyOrigin) : TFramedControl(AOwner), FAnyOrigin(AnyOrigin) {}
    POINT ViewportSeen{-1, -1};
    void WndProc(TMessage& Message) override {
        if (Message.Msg != WM_PAINT || !Message.WParam) {
            TFramedControl::WndProc(Message);
            return;
        }
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        GetViewportOrgEx(dc, &ViewportSeen);
        const TRect c = GetClientRect();
        Rectangle(dc, 0, 0, c.Width() / 2, c.Height());
        SelectClipRgn(dc, nullptr);
        RECT beyond{c.Width() / 2, -30, c.Width() + 60, c.Height() + 30};
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(dc, &beyond, green);
        DeleteObject(green);
        Message.Result = 0;
    }

protected:
    bool PaintsAtAnyOrigin() const override { return FAnyOrigin; }

private:
    bool FAnyOrigin;
};

TEST_F(NonClientPaint, AChildPaintedInPlaceShowsWhatItsOwnSurfaceShows) {
    std::unique_ptr<MemoryBitmap> renders[2];
    for (bool anyOrigin : {false, true}) {
        auto* parent = Create<TStateLeavingParent>(FForm.Form);
        parent->SetBounds(0, 0, 140, 70);
        parent->SetParent(FForm.Form);
        auto* child = Create<TRawChild>(parent, anyOrigin);
        child->SetBounds(20, 10, 60, 40);
        child->SetParent(parent);
        auto bmp = RenderControl(parent);
        const TRect client = child->GetClientRectInWindow();
        const int cx = 20 + client.Left, cy = 10 + client.Top, cw = client.Width(), ch = client.Height();
        // In place the child's client origin is moved onto it; on a surface
        // of its own it lies at the surface's corner.
        EXPECT_EQ(anyOrigin ? cx : 0, child->ViewportSeen.x) << anyOrigin;
        // The child starts from a new context's state: a white brush, a
        // black pen, plain copying.
        EXPECT_EQ(static_cast<TColor>(clWhite), bmp->Pixel(cx + cw / 4, cy + ch / 2)) << anyOrigin;
        EXPECT_EQ(static_cast<TColor>(clBlack), bmp->Pixel(cx, cy + ch / 2)) << anyOrigin;
        // Its own clip ends at its rectangle, whatever it does to the clip.
        EXPECT_EQ(static_cast<TColor>(clLime), bmp->Pixel(cx + cw * 3 / 4, cy + ch / 2)) << anyOrigin;
        EXPECT_EQ(static_cast<TColor>(clYellow), bmp->Pixel(20 + 60 + 5, cy + ch / 2)) << anyOrigin;
        EXPECT_EQ(static_cast<TColor>(clYellow), bmp->Pixel(cx + cw * 3 / 4, 5)) << anyOrigin;
        EXPECT_EQ(static_cast<TColor>(clRed), bmp->Pixel(20, 10)) << anyOrigin;
        renders[anyOrigin] = std::move(bmp);
        delete parent;
    }
    int differing = 0;
    for (int y = 0; y < renders[0]->Height(); ++y)
        for (int x = 0; x < renders[0]->Width(); ++x) differing += renders[0]->Pixel(x, y) != renders[1]->Pixel(x, y);
    EXPECT_EQ(0, differing);
}

TEST_F(NonClientPaint, DoubleBufferedPaintingGoesThroughTheControlsOwnPaintHandling) {
    for (bool buffered : {false, true}) {
        FControl->SetDoubleBuffered(buffered);
        FControl->GivenContextPaints = 0;
        FControl->Invalidate();
        UpdateWindow(FControl->GetHandle());
        // Unbuffered, the system's paint comes without a context; buffered,
        // the buffer is painted as a given context through WndProc.
        EXPECT_EQ(buffered ? 1 : 0, FControl->GivenContextPaints) << buffered;
    }
}

}  // namespace
