// Cuebench's main window while its border is dragged: every step of the drag
// is caught on the screen between the system's resize (with the erasing it
// does at once) and the paint that follows from the queue. The step list and
// the editors must show their faces in every such frame, never a plain fill.
#include <gtest/gtest.h>

#include "AdvCombo.h"
#include "AdvPanel.h"
#include "AdvSpin.h"
#include "CuebenchMain.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <string>

using namespace testsupport;

namespace {

// A script of a few steps whose second step has two actions, so that the
// step list, the title and the action list all show text.
AnsiString DragScript() {
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Rack:127.0.0.1:2100:0:Qv\r\n\r\n[Steps]\r\nCount=6\r\nRepeat=0\r\nLoop=0\r\n\r\n";
    for (int i = 1; i <= 6; ++i)
        s += "[Step" + std::to_string(i) + "]\r\nTitle=Step number " + std::to_string(i) +
             "\r\nTime=5\r\nActionCount=2\r\nAction1=1:SetValue:CMD_GAIN:" + std::to_string(i) +
             ":0:0\r\nAction2=1:GetValue:CMD_LEVEL::0:3\r\n\r\n";
    return s;
}

// What the window shows on the screen now, without asking anything of it to
// paint: its window surface copied as it stands.
std::unique_ptr<MemoryBitmap> ScreenOf(HWND Wnd) {
    RECT wr;
    GetWindowRect(Wnd, &wr);
    auto bmp = std::make_unique<MemoryBitmap>(wr.right - wr.left, wr.bottom - wr.top, clFuchsia);
    HDC dc = GetWindowDC(Wnd);
    BitBlt(bmp->DC(), 0, 0, bmp->Width(), bmp->Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(Wnd, dc);
    GdiFlush();
    return bmp;
}

// The client area of Control in the coordinates of ScreenOf(Top).
TRect WindowRectIn(TWinControl* Control, HWND Top) {
    RECT r;
    ::GetClientRect(Control->GetHandle(), &r);
    MapWindowPoints(Control->GetHandle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    RECT wr;
    GetWindowRect(Top, &wr);
    return TRect(r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top);
}

// Whether every pixel of R (less a margin that a frame may take) is one colour.
bool IsPlainFill(const MemoryBitmap& Bmp, TRect R) {
    R = TRect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    if (R.Right <= R.Left || R.Bottom <= R.Top) return true;
    TColor first = Bmp.Pixel(R.Left, R.Top);
    return Bmp.Count(first, R) == (R.Right - R.Left) * (R.Bottom - R.Top);
}

class CuebenchDrag : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCuebenchClasses(); }

    void SetUp() override {
        wchar_t cwd[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, cwd);
        FOldDir = cwd;
        SetCurrentDirectoryW(FDir.Path().c_str());
        WriteFileBytes(FDir.File(L"TeQvApi.h"),
                       "#define CMD_GAIN\t12\t// Gain in dB\r\n#define CMD_LEVEL\t13\t// Level\r\n");
    }

    void TearDown() override {
        delete Frm;
        PumpPending();
        SetCurrentDirectoryW(FOldDir.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, Root().c_str());
    }

    static String Root() { return L"Software\\TervaneCuebenchDragTest" + IntToStr(static_cast<int>(GetCurrentProcessId())); }

    TempDir FDir;
    String FOldDir;
    TCuebenchFrm* Frm = nullptr;
};

TEST_F(CuebenchDrag, NoFrameOfALiveBorderDragShowsAPlainList) {
    Frm = Create<TCuebenchFrm>(nullptr);
    if (TComponent* storage = Frm->FindComponent(L"JvAppRegistryStorage")) SetStrProp(storage, L"Root", Root());
    Frm->SetBounds(40, 40, 760, 700);
    Frm->Show();
    PumpPending();
    String path = FDir.File(L"Drag.qvcmds");
    WriteFileBytes(path, DragScript());
    ASSERT_TRUE(Frm->LoadScript(path));
    Frm->StepList->SetItemIndex(1);
    Frm->StepListClick(Frm->StepList);
    PumpAppUntil([&] { return GetUpdateRect(Frm->GetHandle(), nullptr, FALSE) == FALSE; }, 2000);
    PumpPending();
    HWND wnd = Frm->GetHandle();
    struct Area {
        const char* name;
        TWinControl* control;
    } areas[] = {
        {"step list", Frm->StepList},         {"step title", Frm->TitleEdit},
        {"step time", Frm->TimeEdit},         {"action list", Frm->ActionList},
        {"action unit", Frm->ActionUnit},     {"action command", Frm->ActionCommand},
        {"action value", Frm->ActionValue},   {"editors' panel", Frm->RHPanel},
    };
    // The faces as they look when painted in peace: none is a plain fill.
    {
        auto settled = ScreenOf(wnd);
        for (const Area& a : areas)
            ASSERT_FALSE(IsPlainFill(*settled, WindowRectIn(a.control, wnd))) << a.name;
    }

    // The system's resize loop: a WM_SIZING, then the move, whose erasing
    // happens before SetWindowPos returns; the paint waits in the queue.
    SendMessageW(wnd, WM_ENTERSIZEMOVE, 0, 0);
    RECT r;
    GetWindowRect(wnd, &r);
    int caughtBeforePaint = 0;
    const int steps[][2] = {{24, 16}, {24, 16}, {40, 0}, {0, 30}, {-16, -12}, {-40, -20}, {60, 40}, {-30, 0}};
    for (int i = 0; i < static_cast<int>(std::size(steps)); ++i) {
        RECT next{r.left, r.top, r.right + steps[i][0], r.bottom + steps[i][1]};
        SendMessageW(wnd, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&next));
        SetWindowPos(wnd, nullptr, next.left, next.top, next.right - next.left, next.bottom - next.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(wnd, &r);
        // The title editor changes its width with the window: its paint is
        // still to come, so this frame is the one a user sees in between.
        if (GetUpdateRect(Frm->TitleEdit->GetHandle(), nullptr, FALSE)) ++caughtBeforePaint;
        auto frame = ScreenOf(wnd);
        std::string plain;
        for (const Area& a : areas)
            if (IsPlainFill(*frame, WindowRectIn(a.control, wnd))) plain += std::string(plain.empty() ? "" : ", ") + a.name;
        if (!plain.empty()) {
            ADD_FAILURE() << "step " << i + 1 << " of the drag shows a plain fill for: " << plain;
            String dir = BuildFolder() + L"\\screenshots";
            CreateDirectoryW(dir.c_str(), nullptr);
            frame->SavePng(dir + L"\\CuebenchDragStep" + IntToStr(i + 1) + L".png");
        }
        // The rest of the step: the loop hands out what waits, the paint too.
        PumpPending();
    }
    SendMessageW(wnd, WM_EXITSIZEMOVE, 0, 0);
    PumpPending();
    EXPECT_GT(caughtBeforePaint, 0);
}

}  // namespace
