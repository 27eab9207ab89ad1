// The root classes of the settings library: its component base and the
// exception that its components raise.
#pragma once

#include "Classes.h"
#include "SysUtils.h"

T_EXCEPTION(EJvException, Exception);

// Runs a component's automatic load or save (as its form is read, as it is
// freed): what it raises goes to the application's exception handling and
// the caller goes on. Thrown on, it would stop the form opening, or leave a
// destructor and end the program.
template <class F>
void WithFailuresReported(TObject* Sender, F Action) {
    try {
        Action();
    } catch (...) {
        if (ApplicationHandleException) ApplicationHandleException(Sender);
    }
}

// Base of the settings library's components.
class TJvComponent : public TComponent {
    T_CLASS(TJvComponent, TComponent)
public:
    explicit TJvComponent(TComponent* AOwner) : TComponent(AOwner) {}
};
