// Reads a form description that names a control class no code of this
// program names (a check-list box). Only the UI library's registration
// routine, reached through Application->Initialize(), keeps that class in
// the program and makes it known by name; a registration left to a static
// initialiser would be dropped by the linker, and reading would fail with
// "Class ... not found".
#include <windows.h>

#include <cstdio>

#include "Forms.h"
#include "TypInfo.h"

class TRegistrationForm : public TForm {
    T_PUBLISHED_CLASS(TRegistrationForm, TForm)
public:
    explicit TRegistrationForm(TComponent* AOwner) : TForm(AOwner) {}
};

T_PUBLISHED(TRegistrationForm) {}

namespace {

int Fail(const wchar_t* what) {
    fwprintf(stderr, L"registration: %ls\n", what);
    return 1;
}

}  // namespace

int wmain() {
    InitializeApplication();
    TRegistrationForm* form = nullptr;
    try {
        form = Create<TRegistrationForm>(nullptr);
    } catch (Exception& e) {
        return Fail(e.Message.c_str());
    }
    TComponent* checks = form->FindComponent(L"Checks");
    if (!checks) return Fail(L"the description's control was not made");
    if (checks->ClassName() != L"TCheckListBox") return Fail(L"the control has the wrong class");
    auto* control = dynamic_cast<TControl*>(checks);
    if (!control || control->GetParent() != form) return Fail(L"the control did not join the form");
    if (GetOrdProp(checks, L"AllowGrayed") != 1) return Fail(L"the control's property was not read");
    delete form;
    fwprintf(stdout, L"registration: the class named only by the description was made\n");
    return 0;
}
