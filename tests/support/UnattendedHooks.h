// Test programs run unattended: nothing may stop one on a modal box. An
// exception that reaches the application's handling (from a message loop, a
// timer, a window procedure) and a message dialog that no test answers fail
// the running test with their text, and the program goes on with its next
// step and its next test instead of waiting for CTest's timeout.
#pragma once

#include "Dialogs.h"
#include "Forms.h"

namespace testsupport {

// Installed by every test program's start-up, before the first test.
void InstallUnattendedHooks();

// What the hooks do: a non-fatal failure of the running test (or of the
// program, outside a test) naming the exception's class and text, or the
// dialog's caption and message. An unanswered dialog gives the result its
// Cancel would.
void FailOnShownException(Exception& E);
TModalResult FailOnMessageDlg(const TMessageDlgRequest& Request);

}  // namespace testsupport
