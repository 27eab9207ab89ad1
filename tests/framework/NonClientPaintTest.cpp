#include <gtest/gtest.h>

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
