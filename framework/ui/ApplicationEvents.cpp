// TApplicationEvents: components that receive the application's events.
#include "FormsInternal.h"

using namespace formsinternal;

// ---------------------------------------------------------------------------
// TApplicationEvents

TApplicationEvents::TApplicationEvents(TComponent* AOwner) : TComponent(AOwner) {
    if (Application) Application->FEvents.insert(Application->FEvents.begin(), this);
}

TApplicationEvents::~TApplicationEvents() {
    if (Application) EraseValue(Application->FEvents, this);
}

void TApplicationEvents::Activate() {
    if (!Application) return;
    EraseValue(Application->FEvents, this);
    Application->FEvents.insert(Application->FEvents.begin(), this);
}

T_PUBLISHED(TApplicationEvents) {
    P.Unit(L"AppEvnts");
    P.Prop(L"OnActivate", &C::OnActivate);
    P.Prop(L"OnDeactivate", &C::OnDeactivate);
    P.Prop(L"OnException", &C::OnException);
    P.Prop(L"OnHint", &C::OnHint);
    P.Prop(L"OnIdle", &C::OnIdle).Type(TypeInfoTIdleEvent());
    P.Prop(L"OnMessage", &C::OnMessage);
    P.Prop(L"OnShowHint", &C::OnShowHint);
    P.Prop(L"OnActionExecute", &C::OnActionExecute);
    P.Prop(L"OnActionUpdate", &C::OnActionUpdate);
}
