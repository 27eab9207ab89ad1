#include "ControlHost.h"

#include <gtest/gtest.h>

namespace ctltest {

namespace {

TForm* sharedForm = nullptr;

// Frees the shared form once every test has run.
class SharedFormEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete sharedForm;
        sharedForm = nullptr;
        testsupport::PumpPending();
    }
};

const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new SharedFormEnvironment);

}  // namespace

TForm* SharedForm() {
    if (!sharedForm) {
        // Borderless: nothing of the form's own needs testing here.
        sharedForm = Create<TForm>(nullptr, 0);
        sharedForm->SetBorderStyle(bsNone);
        sharedForm->SetBounds(720, 40, HostWidth, HostHeight);
        sharedForm->Show();
        testsupport::PumpPending();
    }
    return sharedForm;
}

Host::Host() {
    Panel = Create<THostPanel>(nullptr);
    Panel->SetBounds(0, 0, HostWidth, HostHeight);
    Panel->SetParent(SharedForm());
    Panel->HandleNeeded();
    // Above the other tests' windows, so that the pointer finds it.
    SetWindowPos(SharedForm()->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    testsupport::PumpPending();
}

Host::~Host() {
    delete Panel;
    testsupport::PumpPending();
}

}  // namespace ctltest
