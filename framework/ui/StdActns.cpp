#include "StdActns.h"

#include "TypInfo.h"

T_PUBLISHED(THintAction) {
    P.Unit(L"StdActns");
    P.Prop(L"Hint");
}
