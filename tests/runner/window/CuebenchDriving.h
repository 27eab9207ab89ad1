// How Cuebench's window tests drive the main window as a user does: clicks in
// the middle of a control, keys on the real keyboard path, focus, and the
// lines of a list, answers for the message and file dialogs, and the
// surroundings every window test stands in.
#pragma once

#include <gtest/gtest.h>

#include "CuebenchMain.h"
#include "Dialogs.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <deque>
#include <vector>

namespace cuebenchdriving {

// A click in the middle of a control, on its own window or its parent's.
inline void Click(TControl* c) {
    auto* target = dynamic_cast<TWinControl*>(c);
    TPoint p(c->GetWidth() / 2, c->GetHeight() / 2);
    if (!target) {
        target = c->GetParent();
        p = TPoint(c->GetLeft() + p.X, c->GetTop() + p.Y);
    }
    testsupport::SendMouse(target, WM_LBUTTONDOWN, p.X, p.Y, MK_LBUTTON);
    testsupport::SendMouse(target, WM_LBUTTONUP, p.X, p.Y);
    testsupport::PumpPending();
}

// A key typed on the real keyboard path: the system's input queue, so that
// the key state (Ctrl) is what the window sees; done once the key and Ctrl
// read as released again.
inline void Type(uint16_t Key, bool Ctrl = false) {
    std::vector<INPUT> in;
    auto add = [&](uint16_t vk, bool up) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    if (Ctrl) add(VK_CONTROL, false);
    add(Key, false);
    add(Key, true);
    if (Ctrl) add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    testsupport::PumpAppUntil([Key] { return GetKeyState(Key) >= 0 && GetKeyState(VK_CONTROL) >= 0; }, 2000);
    testsupport::PumpPending();
}

inline void Focus(TWinControl* c) {
    c->SetFocus();
    testsupport::PumpAppUntil([&] { return c->Focused(); }, 2000);
}

inline std::vector<String> Lines(TCustomListBox* List) {
    std::vector<String> r;
    for (int i = 0; i < List->GetItems()->Count(); ++i) r.push_back(List->GetItems()->Strings(i));
    return r;
}

inline bool HasLineWith(TCustomListBox* List, const String& Part) {
    for (const String& l : Lines(List))
        if (l.find(Part) != String::npos) return true;
    return false;
}

// Answers for the message and file dialogs (the real ones would block).

inline std::deque<TModalResult> DlgAnswers;
inline std::vector<String> DlgMessages;
inline std::deque<String> FileAnswers;  // "" cancels
inline std::vector<bool> FileDialogsShown;  // true for a save dialog

inline TModalResult AnswerDlg(const TMessageDlgRequest& Request) {
    DlgMessages.push_back(Request.Msg);
    if (DlgAnswers.empty()) return mrCancel;
    TModalResult r = DlgAnswers.front();
    DlgAnswers.pop_front();
    return r;
}

inline bool AnswerFile(TOpenDialog* Dialog, HWND) {
    FileDialogsShown.push_back(Dialog->IsSaveDialog());
    if (FileAnswers.empty()) return false;
    String name = FileAnswers.front();
    FileAnswers.pop_front();
    if (name.empty()) return false;
    Dialog->SetFileName(name);
    return true;
}

inline const char* const QvHeader =
    "// Qv commands\r\n"
    "#define CMD_GAIN\t12\t// Gain in dB\r\n"
    "#define CMD_LEVEL\t13\t// Level\r\n"
    "#define CMD_NAME\t14\t// Name of the unit\r\n";

// What each Cuebench window test stands in: a folder of its own as the
// current one, holding the API header; the message dialogs answered by Dlg
// and the file dialogs by File; and the window's settings under the registry
// key Root, removed afterwards.
class CuebenchFixture : public ::testing::Test {
protected:
    CuebenchFixture(String Root, TMessageDlgProc Dlg, TFileDialogProc File)
        : FRoot(std::move(Root)), FDlg(Dlg), FFile(File) {}
    static void SetUpTestSuite() { RegisterCuebenchClasses(); }

    void SetUp() override {
        wchar_t cwd[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, cwd);
        FOldDir = cwd;
        SetCurrentDirectoryW(FDir.Path().c_str());
        testsupport::WriteFileBytes(FDir.File(L"TeQvApi.h"), QvHeader);
        FOldDlg = SetMessageDlgProc(FDlg);
        FOldFile = SetFileDialogProc(FFile);
        DlgAnswers.clear();
        DlgMessages.clear();
        FileAnswers.clear();
        FileDialogsShown.clear();
    }

    void TearDown() override {
        delete Frm;
        Frm = nullptr;
        testsupport::PumpPending();
        SetMessageDlgProc(FOldDlg);
        SetFileDialogProc(FOldFile);
        SetCurrentDirectoryW(FOldDir.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, FRoot.c_str());
    }

    // The window at (40, Top), 760 x Height, shown and in front, with its
    // settings under the test's own key.
    TCuebenchFrm* ShowAt(int Top, int Height) {
        Frm = Create<TCuebenchFrm>(nullptr);
        if (TComponent* storage = Frm->FindComponent(L"JvAppRegistryStorage")) SetStrProp(storage, L"Root", FRoot);
        Frm->SetBounds(40, Top, 760, Height);
        Frm->Show();
        SetForegroundWindow(Frm->GetHandle());
        testsupport::PumpPending();
        return Frm;
    }

    // A script of that text in the test's folder; its path.
    String WriteScript(const wchar_t* Name, const AnsiString& Text) {
        String path = FDir.File(Name);
        testsupport::WriteFileBytes(path, Text);
        return path;
    }

    // Opens a script through Ctrl+O and the open dialog.
    void Open(const String& Path) {
        FileAnswers.push_back(Path);
        Focus(Frm->StepList);
        Type('O', true);
    }

    testsupport::TempDir FDir;
    String FOldDir;
    TMessageDlgProc FOldDlg = nullptr;
    TFileDialogProc FOldFile = nullptr;
    TCuebenchFrm* Frm = nullptr;

private:
    String FRoot;
    TMessageDlgProc FDlg;
    TFileDialogProc FFile;
};

}  // namespace cuebenchdriving
