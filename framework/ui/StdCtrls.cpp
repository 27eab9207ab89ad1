// The StdCtrls unit's type records.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

PTypeInfo TypeInfoTLeftRight() {
    static const PTypeInfo info = MakeSubrangeTypeInfo(L"TLeftRight", TypeInfo<TAlignment>(), taLeftJustify, taRightJustify);
    return info;
}
