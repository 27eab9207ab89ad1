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

TCustomForm* GetParentForm(TControl* Control, bool TopForm) {
    TCustomForm* found = nullptr;
    for (TControl* c = Control; c; c = c->GetParent()) {
        if (auto* f = dynamic_cast<TCustomForm*>(c)) {
            found = f;
            if (!TopForm) break;
        }
    }
    return found;
}

TCustomForm* ValidParentForm(TControl* Control, bool TopForm) {
    TCustomForm* f = GetParentForm(Control, TopForm);
    if (!f) ParentRequired(Control);
    return f;
}

TScreen* Screen = nullptr;

TApplication* Application = nullptr;

namespace {
void HandleApplicationException(TObject* Sender) {
    if (Application) Application->HandleException(Sender);
}

// The menus' view of the application and the screen.
class TMenuHost final : public IMenuHost {
public:
    void ShowItemHint(const String& Hint) override {
        if (Application) Application->SetHint(GetLongHint(Hint));
    }
    TFont* GetMenuFont() const override { return Screen ? Screen->GetMenuFont() : nullptr; }
};
TMenuHost TheMenuHost;
}  // namespace

// The controls, the menus and the actions stand below the forms and reach
// the application and the screen through the interfaces they declare: each
// is registered as soon as its object is made.
void InitializeApplication() {
    SetMenuHost(&TheMenuHost);
    if (!Screen) Screen = new TScreen(nullptr);
    SetScreenResources(Screen);
    if (!Application) Application = new TApplication(nullptr);
    SetHintHost(Application);
    SetActionDispatcher(Application);
    ApplicationHandleException = &HandleApplicationException;
    Application->Initialize();
}
