// A host for the tests of the standard controls: one shown form shared by
// their suites (a top-level window costs the window system seconds to take
// down, so it is made once and freed when the program's tests end) and, per
// test, a container on it that takes the test's controls with it.
#pragma once

#include "Forms.h"
#include "WindowTest.h"

namespace ctltest {

// The client size of the host.
constexpr int HostWidth = 540;
constexpr int HostHeight = 480;

// The shared form, made on first use, at the right of the screen where the
// other tests' windows are not.
TForm* SharedForm();

// A container filling the shared form; the controls of a test go on it.
class THostPanel : public TCustomControl {
    T_CLASS(THostPanel, TCustomControl)
public:
    explicit THostPanel(TComponent* AOwner) : TCustomControl(AOwner) { ControlStyle.Include(csAcceptsControls); }

protected:
    void Paint() override {
        FCanvas->GetBrush()->SetColor(clBtnFace);
        FCanvas->FillRect(GetClientRect());
    }
};

struct Host {
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    THostPanel* Panel;
};

}  // namespace ctltest
