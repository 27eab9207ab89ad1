// The StdCtrls unit's type records.
#include "StdCtrlsInternal.h"

PTypeInfo TypeInfoTLeftRight() {
    static const PTypeInfo info = MakeSubrangeTypeInfo(L"TLeftRight", TypeInfo<TAlignment>(), taLeftJustify, taRightJustify);
    return info;
}
