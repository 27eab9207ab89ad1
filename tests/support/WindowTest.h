// Window and pixel helpers for tests of controls: a memory bitmap to render
// into and probe, rendering a control through PaintTo, pumping the
// application's message loop with a bounded wait, mouse messages, and PNG
// pictures of controls saved into the build folder for people to look at.
#pragma once

#include "Controls.h"
#include "Forms.h"

#include <memory>

namespace testsupport {

// A 32-bit top-down DIB section selected into its own memory DC.
class MemoryBitmap {
public:
    MemoryBitmap(int Width, int Height, TColor Fill = clWhite);
    ~MemoryBitmap();
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    HDC DC() const { return FDc; }
    HBITMAP Bitmap() const { return FBmp; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The pixel as a TColor (0x00BBGGRR); clNone outside the bitmap.
    TColor Pixel(int X, int Y) const;
    void Fill(TColor Color);
    // Number of pixels of Color in the rectangle (clipped to the bitmap).
    int Count(TColor Color, const TRect& R) const;
    bool SavePng(const String& Path) const;

private:
    HDC FDc = nullptr;
    HBITMAP FBmp = nullptr;
    HGDIOBJ FOld = nullptr;
    uint32_t* FBits = nullptr;
    int FWidth = 0;
    int FHeight = 0;
};

// Renders Control (windowed or not) through PaintTo into a new bitmap of its
// size, first filled with Background.
std::unique_ptr<MemoryBitmap> RenderControl(TControl* Control, TColor Background = clFuchsia);

// Handles the application's messages (the framework's loop, with its key
// handling) until Pred() holds or TimeoutMs passes; returns Pred().
template <class Pred>
bool PumpAppUntil(Pred pred, DWORD TimeoutMs = 5000) {
    DWORD start = GetTickCount();
    for (;;) {
        Application->ProcessMessages();
        if (pred()) return true;
        if (GetTickCount() - start > TimeoutMs) return pred();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Handles what is in the queue now (and what that posts, a few rounds).
void PumpPending();
// Whether this process can make a window at all (there is a display);
// programs that cannot say so and stop instead of failing deep inside.
bool CanMakeWindows();

// A mouse message to a windowed control at a point of its client area; the
// cursor is moved there first, so code that asks where the mouse is agrees.
LRESULT SendMouse(TWinControl* Control, UINT Msg, int X, int Y, WPARAM Keys = 0);
// A key press (down, char, up) posted to the focused window and handled by
// the application's loop.
void PressKey(uint16_t VK, bool Alt = false);
// A real key going down or up through the system's input queue, to the
// foreground window (as a person's keyboard reaches it).
void SendKey(uint16_t VK, bool Up);

// A new form without an owner, read from a form description's text.
std::unique_ptr<TForm> FormFromText(const String& Text);

// The build folder (the parent of the test program's bin folder).
String BuildFolder();
// Renders Control and saves it as <build>/screenshots/<Name>.png; returns
// the path, or "" when saving failed.
String SaveControlPng(TControl* Control, const String& Name);

// A shown form at a fixed place on the screen, away from the top-left corner
// where forms of other tests open, freed at the end of a test.
struct ShownForm {
    explicit ShownForm(int ClientWidth = 300, int ClientHeight = 200, int Left = 600, int Top = 500);
    ~ShownForm();
    // Puts the form above the other windows again, active.
    void Raise();
    TForm* operator->() const { return Form; }
    TForm* Form;
};

}  // namespace testsupport
