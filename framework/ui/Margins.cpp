#include "Margins.h"

#include "TypInfo.h"

void TMargins::Assign(TPersistent* Source) {
    if (auto* m = dynamic_cast<TMargins*>(Source)) {
        SetBounds(m->FLeft, m->FTop, m->FRight, m->FBottom);
        return;
    }
    TPersistent::Assign(Source);
}

void TMargins::SetBounds(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
    if (FLeft == ALeft && FTop == ATop && FRight == ARight && FBottom == ABottom) return;
    FLeft = ALeft;
    FTop = ATop;
    FRight = ARight;
    FBottom = ABottom;
    Change();
}

void TMargins::Change() {
    if (OnChange) OnChange(this);
}

T_PUBLISHED(TMargins) {
    P.Unit(L"Controls");
    P.Prop(L"Left", &C::GetLeft, &C::SetLeft).Default(3);
    P.Prop(L"Top", &C::GetTop, &C::SetTop).Default(3);
    P.Prop(L"Right", &C::GetRight, &C::SetRight).Default(3);
    P.Prop(L"Bottom", &C::GetBottom, &C::SetBottom).Default(3);
}

T_PUBLISHED(TPadding) {
    P.Unit(L"Controls");
    P.Prop(L"Left").Default(0);
    P.Prop(L"Top").Default(0);
    P.Prop(L"Right").Default(0);
    P.Prop(L"Bottom").Default(0);
}
