#include "UnattendedHooks.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

std::string Narrow(const String& Text) {
    std::string out;
    out.reserve(Text.size());
    for (wchar_t c : Text) out += (c >= 32 && c < 127) || c == L'\n' ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace

void FailOnShownException(Exception& E) {
    ADD_FAILURE() << "An exception reached the application's handling: " << Narrow(E.ClassName()) << ": "
                  << Narrow(E.Message);
}

TModalResult FailOnMessageDlg(const TMessageDlgRequest& Request) {
    ADD_FAILURE() << "A message dialog was shown that no test answers: \"" << Narrow(Request.Caption) << "\": "
                  << Narrow(Request.Msg);
    return CancelResultOf(Request.Buttons);
}

void InstallUnattendedHooks() {
    SetShowExceptionProc(&FailOnShownException);
    SetMessageDlgProc(&FailOnMessageDlg);
}

}  // namespace testsupport
