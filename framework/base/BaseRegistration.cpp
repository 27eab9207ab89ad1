// The base library's classes for form streaming (see Classes.h for the rule).
#include "Classes.h"
#include "Timers.h"

void RegisterBaseClasses() {
    RegisterComponentClass<TTimer>();
}
