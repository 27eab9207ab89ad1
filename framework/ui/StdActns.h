// Standard actions. THintAction carries a hint text to whoever wants to
// show it: the application fires one whenever its Hint changes and nobody
// handles OnHint; it is routed like any action (the application's
// OnActionExecute, then the active form and its controls' ExecuteAction,
// where a status bar with AutoHint takes it).
#pragma once

#include "ActnList.h"

class TCustomHintAction : public TCustomAction {
    T_CLASS(TCustomHintAction, TCustomAction)
public:
    explicit TCustomHintAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

class THintAction : public TCustomHintAction {
    T_PUBLISHED_CLASS(THintAction, TCustomHintAction)
    T_PUBLISHED_ACCESS
public:
    explicit THintAction(TComponent* AOwner) : TCustomHintAction(AOwner) {}
};
