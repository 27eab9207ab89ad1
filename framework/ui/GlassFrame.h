// The glass frame of a form: how far the desktop's glass reaches into the
// client area from each edge, or the whole client area (SheetOfGlass).
// The settings are kept whatever the desktop does; the frame is extended
// only while desktop composition is on (FrameExtended), which it is not
// under every window manager. The form applies the frame to its window
// whenever a setting changes (OnChange) and when its window is made.
#pragma once

#include <windows.h>
#include <uxtheme.h>  // MARGINS

#include "Classes.h"
#include "Graphics.h"

// The desktop window manager's library, which not every system has: bound by
// name on first use, in this one place for the whole program, and freed at
// exit. A missing library is looked for again on the next call; a missing
// entry answers false or E_NOTIMPL.
namespace DwmLibrary {
HMODULE Load();
bool DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT* Result);
HRESULT ExtendFrameIntoClientArea(HWND Wnd, const MARGINS* Inset);
HRESULT IsCompositionEnabled(BOOL* Enabled);
// Frees the library and forgets every entry, then binds LibName from now on.
void SetName(const wchar_t* LibName);

// Whether the desktop composes windows now (false where the library or its
// entry is missing): the one question every glass path of the program asks.
bool CompositionEnabled();

// The test seam of that question: a stand-in answer, -1 (the program's case)
// to ask the system, 0 or 1 to answer for it. The desktop's state is one for
// the whole process, and so is the stand-in. A stand-in stands for a system
// that draws glass at all, too (visual styles, current common controls),
// which is what tests of glass paths need.
int CompositionStandIn();
void SetCompositionStandIn(int Value);
// Sets a stand-in for its lifetime and puts the earlier one back.
using TCompositionStandIn = TStandIn<int, CompositionStandIn, SetCompositionStandIn>;
}  // namespace DwmLibrary

class TGlassFrame : public TPersistent {
    T_PUBLISHED_CLASS(TGlassFrame, TPersistent)
    T_PUBLISHED_ACCESS
public:
    explicit TGlassFrame(TPersistent* AOwner) : FOwner(AOwner) {}
    void Assign(TPersistent* Source) override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int32_t GetLeft() const { return FLeft; }
    void SetLeft(int32_t Value);
    int32_t GetTop() const { return FTop; }
    void SetTop(int32_t Value);
    int32_t GetRight() const { return FRight; }
    void SetRight(int32_t Value);
    int32_t GetBottom() const { return FBottom; }
    void SetBottom(int32_t Value);
    bool GetSheetOfGlass() const { return FSheetOfGlass; }
    void SetSheetOfGlass(bool Value);

    // Enabled, with glass to show (a sheet or a margin above 0), and the
    // desktop composes windows.
    bool FrameExtended() const;
    // Whether the desktop composes windows now (DwmLibrary's answer).
    static bool CompositionEnabled() { return DwmLibrary::CompositionEnabled(); }
    // Extends the frame of Window as the settings say, or takes it back
    // (all margins 0) when the frame is not extended; false when the desktop
    // refused or does not compose.
    bool Apply(HWND Window) const;
    // Whether a rectangle of the client area (of size ClientWidth x
    // ClientHeight) lies at least partly on the glass.
    bool IntersectsRect(const TRect& R, int ClientWidth, int ClientHeight) const;

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    TPersistent* GetOwner() const override { return FOwner; }

private:
    void SetSide(int32_t& Side, int32_t Value);

    TPersistent* FOwner;
    bool FEnabled = false;
    int32_t FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
    bool FSheetOfGlass = false;
};
