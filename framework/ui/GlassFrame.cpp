#include "GlassFrame.h"

#include "TypInfo.h"

namespace {
// The desktop window manager is optional: it is bound by name on first use.
struct DwmBinding {
    using IsCompositionEnabledProc = HRESULT(WINAPI*)(BOOL*);
    struct Margins {
        int cxLeftWidth, cxRightWidth, cyTopHeight, cyBottomHeight;
    };
    using ExtendFrameProc = HRESULT(WINAPI*)(HWND, const Margins*);

    DwmBinding() {
        HMODULE lib = LoadLibraryW(L"dwmapi.dll");
        if (!lib) return;
        IsCompositionEnabled =
            reinterpret_cast<IsCompositionEnabledProc>(
            reinterpret_cast<void*>(GetProcAddress(lib, "DwmIsCompositionEnabled")));
        ExtendFrame = reinterpret_cast<ExtendFrameProc>(
            reinterpret_cast<void*>(GetProcAddress(lib, "DwmExtendFrameIntoClientArea")));
    }
    IsCompositionEnabledProc IsCompositionEnabled = nullptr;
    ExtendFrameProc ExtendFrame = nullptr;
};

const DwmBinding& Dwm() {
    static DwmBinding binding;
    return binding;
}
}  // namespace

void TGlassFrame::Assign(TPersistent* Source) {
    if (auto* g = dynamic_cast<TGlassFrame*>(Source)) {
        FEnabled = g->FEnabled;
        FLeft = g->FLeft;
        FTop = g->FTop;
        FRight = g->FRight;
        FBottom = g->FBottom;
        FSheetOfGlass = g->FSheetOfGlass;
        Change();
        return;
    }
    TPersistent::Assign(Source);
}

void TGlassFrame::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Change();
}

// A negative margin means the whole client area to the platform; here the
// sheet says that, so margins are kept at 0 or above.
void TGlassFrame::SetSide(int32_t& Side, int32_t Value) {
    if (Value < 0) Value = 0;
    if (Side == Value) return;
    Side = Value;
    Change();
}

void TGlassFrame::SetLeft(int32_t Value) { SetSide(FLeft, Value); }
void TGlassFrame::SetTop(int32_t Value) { SetSide(FTop, Value); }
void TGlassFrame::SetRight(int32_t Value) { SetSide(FRight, Value); }
void TGlassFrame::SetBottom(int32_t Value) { SetSide(FBottom, Value); }

void TGlassFrame::SetSheetOfGlass(bool Value) {
    if (FSheetOfGlass == Value) return;
    FSheetOfGlass = Value;
    Change();
}

void TGlassFrame::Change() {
    if (OnChange) OnChange(this);
}

bool TGlassFrame::CompositionEnabled() {
    BOOL on = FALSE;
    auto proc = Dwm().IsCompositionEnabled;
    return proc && SUCCEEDED(proc(&on)) && on;
}

bool TGlassFrame::FrameExtended() const {
    return FEnabled && (FSheetOfGlass || FLeft > 0 || FTop > 0 || FRight > 0 || FBottom > 0) &&
           CompositionEnabled();
}

bool TGlassFrame::Apply(HWND Window) const {
    auto proc = Dwm().ExtendFrame;
    if (!Window || !proc || !CompositionEnabled()) return false;
    DwmBinding::Margins m{0, 0, 0, 0};
    if (FrameExtended()) {
        if (FSheetOfGlass)
            m = {-1, -1, -1, -1};
        else
            m = {FLeft, FRight, FTop, FBottom};
    }
    return SUCCEEDED(proc(Window, &m));
}

bool TGlassFrame::IntersectsRect(const TRect& R, int ClientWidth, int ClientHeight) const {
    if (!FrameExtended()) return false;
    if (FSheetOfGlass) return true;
    return R.Left < FLeft || R.Top < FTop || R.Right > ClientWidth - FRight || R.Bottom > ClientHeight - FBottom;
}

T_PUBLISHED(TGlassFrame) {
    P.Unit(L"Forms");
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(false);
    P.Prop(L"Left", &C::GetLeft, &C::SetLeft).Default(0);
    P.Prop(L"Top", &C::GetTop, &C::SetTop).Default(0);
    P.Prop(L"Right", &C::GetRight, &C::SetRight).Default(0);
    P.Prop(L"Bottom", &C::GetBottom, &C::SetBottom).Default(0);
    P.Prop(L"SheetOfGlass", &C::GetSheetOfGlass, &C::SetSheetOfGlass).Default(false);
}
