#include "GlassFrame.h"

#include "TypInfo.h"

#include <cstdlib>
#include <string>

namespace DwmLibrary {
namespace {
using TDefWindowProc = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
using TExtendFrame = HRESULT(WINAPI*)(HWND, const MARGINS*);
using TIsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);

struct TBinding {
    std::wstring Name = L"DWMAPI.DLL";
    HMODULE Library = nullptr;
    TDefWindowProc DefWindowProc = nullptr;
    TExtendFrame ExtendFrame = nullptr;
    TIsCompositionEnabled IsCompositionEnabled = nullptr;
    bool FreedAtExit = false;  // Free is registered to run at exit
};

TBinding& Binding() {
    static TBinding binding;
    return binding;
}

void __cdecl Free() {
    TBinding& b = Binding();
    if (b.Library) FreeLibrary(b.Library);
    b.Library = nullptr;
    b.DefWindowProc = nullptr;
    b.ExtendFrame = nullptr;
    b.IsCompositionEnabled = nullptr;
}

// Looks the entry up once the library is there; the address is kept.
template <class F>
F Entry(F& Cache, const char* Name) {
    if (!Cache && Load())
        Cache = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(Binding().Library, Name)));
    return Cache;
}
}  // namespace

HMODULE Load() {
    TBinding& b = Binding();
    if (!b.Library) {
        b.Library = LoadLibraryW(b.Name.c_str());
        if (b.Library && !b.FreedAtExit) b.FreedAtExit = std::atexit(Free) == 0;
    }
    return b.Library;
}

bool DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT* Result) {
    auto f = Entry(Binding().DefWindowProc, "DwmDefWindowProc");
    return f && f(Wnd, Msg, WParam, LParam, Result);
}

HRESULT ExtendFrameIntoClientArea(HWND Wnd, const MARGINS* Inset) {
    auto f = Entry(Binding().ExtendFrame, "DwmExtendFrameIntoClientArea");
    return f ? f(Wnd, Inset) : E_NOTIMPL;
}

HRESULT IsCompositionEnabled(BOOL* Enabled) {
    auto f = Entry(Binding().IsCompositionEnabled, "DwmIsCompositionEnabled");
    return f ? f(Enabled) : E_NOTIMPL;
}

void SetName(const wchar_t* LibName) {
    Free();
    Binding().Name = LibName;
}

namespace {
int compositionStandIn = -1;
}  // namespace

bool CompositionEnabled() {
    if (compositionStandIn >= 0) return compositionStandIn == 1;
    BOOL on = FALSE;
    return SUCCEEDED(IsCompositionEnabled(&on)) && on;
}

int CompositionStandIn() { return compositionStandIn; }
void SetCompositionStandIn(int Value) { compositionStandIn = Value < 0 ? -1 : Value != 0; }
}  // namespace DwmLibrary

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

bool TGlassFrame::FrameExtended() const {
    return FEnabled && (FSheetOfGlass || FLeft > 0 || FTop > 0 || FRight > 0 || FBottom > 0) &&
           CompositionEnabled();
}

bool TGlassFrame::Apply(HWND Window) const {
    if (!Window || !CompositionEnabled()) return false;
    MARGINS m{0, 0, 0, 0};
    if (FrameExtended()) {
        if (FSheetOfGlass)
            m = {-1, -1, -1, -1};
        else
            m = {FLeft, FRight, FTop, FBottom};
    }
    return SUCCEEDED(DwmLibrary::ExtendFrameIntoClientArea(Window, &m));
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
