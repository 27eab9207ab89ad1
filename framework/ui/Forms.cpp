// The Forms unit's globals and routines: the application and screen objects, the exception display
// hook.
#include "FormsInternal.h"

using namespace formsinternal;

namespace formsinternal {
int& FocusCount() {
    static int count = 0;
    return count;
}
}  // namespace formsinternal

namespace {
TShowExceptionProc showExceptionProc = nullptr;
}  // namespace

TShowExceptionProc GetShowExceptionProc() { return showExceptionProc; }

TShowExceptionProc SetShowExceptionProc(TShowExceptionProc Proc) {
    TShowExceptionProc old = showExceptionProc;
    showExceptionProc = Proc;
    return old;
}

PTypeInfo TypeInfoTIdleEvent() {
    static const PTypeInfo info =
        MakeEventTypeInfo(L"TIdleEvent", L"Sender: TObject; var Done: Boolean", String(), typeid(TIdleEvent));
    return info;
}

// ---------------------------------------------------------------------------
// Globals

TCustomForm* FindFormByHandle(HWND Handle) {
    return dynamic_cast<TCustomForm*>(FindControl(Handle));
}

TScreen* Screen = nullptr;

TApplication* Application = nullptr;

namespace {
void HandleApplicationException(TObject* Sender) {
    if (Application) Application->HandleException(Sender);
}
}  // namespace

void InitializeApplication() {
    if (!Screen) Screen = new TScreen(nullptr);
    if (!Application) Application = new TApplication(nullptr);
    ApplicationHandleException = &HandleApplicationException;
    Application->Initialize();
}
