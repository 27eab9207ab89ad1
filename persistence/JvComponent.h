// The root classes of the settings library: its component base and the
// exception that its components raise.
#pragma once

#include "Classes.h"
#include "SysUtils.h"

T_EXCEPTION(EJvException, Exception);

// Base of the settings library's components.
class TJvComponent : public TComponent {
    T_CLASS(TJvComponent, TComponent)
public:
    explicit TJvComponent(TComponent* AOwner) : TComponent(AOwner) {}
};
