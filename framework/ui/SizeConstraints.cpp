// TSizeConstraints: the size limits of a control.
#include "ControlsInternal.h"

using namespace controlsinternal;

// ---------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
        FMinHeight = s->FMinHeight;
        FMaxHeight = s->FMaxHeight;
        FMinWidth = s->FMinWidth;
        FMaxWidth = s->FMaxWidth;
        Change();
        return;
    }
    TPersistent::Assign(Source);
}

// A maximum below the minimum raises the minimum with it (and the other way
// round), so the pair always describes a size that exists.
void TSizeConstraints::SetMaxHeight(int32_t Value) {
    if (Value < 0) Value = 0;
    if (Value == FMaxHeight) return;
    FMaxHeight = Value;
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMinHeight = FMaxHeight;
    Change();
}

void TSizeConstraints::SetMaxWidth(int32_t Value) {
    if (Value < 0) Value = 0;
    if (Value == FMaxWidth) return;
    FMaxWidth = Value;
    if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMinWidth = FMaxWidth;
    Change();
}

void TSizeConstraints::SetMinHeight(int32_t Value) {
    if (Value < 0) Value = 0;
    if (Value == FMinHeight) return;
    FMinHeight = Value;
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
    Change();
}

void TSizeConstraints::SetMinWidth(int32_t Value) {
    if (Value < 0) Value = 0;
    if (Value == FMinWidth) return;
    FMinWidth = Value;
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
    Change();
}

void TSizeConstraints::Change() {
    if (FControl) {
        // The control's new size runs its resize handlers, which may free
        // it, and these limits with it.
        TFreeGuard control(FControl);
        FControl->ConstraintsChanged(this);
        if (control.Freed()) return;
    }
    if (OnChange) OnChange(this);
}

TPersistent* TSizeConstraints::GetOwner() const { return FControl; }

T_PUBLISHED(TSizeConstraints) {
    P.Unit(L"Controls");
    P.Prop(L"MaxHeight", &C::GetMaxHeight, &C::SetMaxHeight).Default(0);
    P.Prop(L"MaxWidth", &C::GetMaxWidth, &C::SetMaxWidth).Default(0);
    P.Prop(L"MinHeight", &C::GetMinHeight, &C::SetMinHeight).Default(0);
    P.Prop(L"MinWidth", &C::GetMinWidth, &C::SetMinWidth).Default(0);
}
