// Message and file dialogs, answered through their seams and, once each,
// as the real dialogs driven by posted clicks; the clipboard.
#include "Clipbrd.h"
#include "Dialogs.h"
#include "Forms.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <functional>
#include <vector>

using namespace testsupport;

namespace {

std::vector<TMessageDlgRequest> requests;
TModalResult answer = mrNone;

TModalResult Answer(const TMessageDlgRequest& r) {
    requests.push_back(r);
    return answer;
}

// Watches for a modal dialog of this thread (a thread timer, which the
// dialog's own loop dispatches) and hands it to Act once it shows.
class DialogDriver {
public:
    explicit DialogDriver(std::function<void(HWND)> act) : FAct(std::move(act)) {
        FCurrent = this;
        FTimer = SetTimer(nullptr, 0, 30, &DialogDriver::Tick);
    }
    ~DialogDriver() {
        KillTimer(nullptr, FTimer);
        FCurrent = nullptr;
    }
    bool Acted() const { return FActed; }

private:
    static BOOL CALLBACK Find(HWND w, LPARAM lp) {
        wchar_t cls[64] = {};
        GetClassNameW(w, cls, 64);
        if (String(cls) == L"#32770" && IsWindowVisible(w)) {
            *reinterpret_cast<HWND*>(lp) = w;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogDriver* d = FCurrent;
        if (!d || d->FActed) return;
        HWND dlg = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &DialogDriver::Find, reinterpret_cast<LPARAM>(&dlg));
        if (dlg) {
            d->FActed = true;
            d->FAct(dlg);
        } else if (++d->FTicks > 300) {
            d->FActed = true;  // never showed: nothing to close
        }
    }
    static inline DialogDriver* FCurrent = nullptr;
    std::function<void(HWND)> FAct;
    UINT_PTR FTimer = 0;
    int FTicks = 0;
    bool FActed = false;
};

void Click(HWND dlg, int id) {
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

String WindowText(HWND w) {
    wchar_t buf[512] = {};
    GetWindowTextW(w, buf, 511);
    return buf;
}

}  // namespace

TEST(DialogsTest, MessageDlgAsksThroughItsSeam) {
    TMessageDlgStandIn seam(Answer);
    requests.clear();
    answer = mrNo;
    EXPECT_EQ(mrNo, MessageDlg(L"File changed.\nSave File?", mtConfirmation, mbYesNoCancel, 0));
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(L"File changed.\nSave File?", requests[0].Msg);
    EXPECT_EQ(L"Confirm", requests[0].Caption);
    EXPECT_EQ(mtConfirmation, requests[0].DlgType);
    EXPECT_TRUE(requests[0].Buttons == mbYesNoCancel);
    EXPECT_EQ(-1, requests[0].X);

    answer = mrOk;
    ShowMessage(L"Done");
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(mtCustom, requests[1].DlgType);
    EXPECT_TRUE(requests[1].Buttons == TMsgDlgButtons{mbOK});
    EXPECT_EQ(Application->GetTitle(), requests[1].Caption);

    MessageDlgPos(L"Here", mtWarning, mbOKCancel, 7, 40, 50);
    EXPECT_EQ(L"Warning", requests[2].Caption);
    EXPECT_EQ(40, requests[2].X);
    EXPECT_EQ(50, requests[2].Y);
    EXPECT_EQ(7, requests[2].HelpCtx);

    EXPECT_EQ(L"Error", MessageDlgCaption(mtError));
    EXPECT_EQ(L"Information", MessageDlgCaption(mtInformation));
}

TEST(DialogsTest, TheRealMessageDialogShowsItsButtonsAndGivesTheChosenOne) {
    // Test programs answer stray dialogs with a failure; this test shows the real one and closes it itself.
    TMessageDlgStandIn real(&ShowMessageDlgWindow);
    std::vector<int> buttons;
    String text;
    DialogDriver driver([&](HWND dlg) {
        for (int id : {int(mrYes), int(mrNo), int(mrCancel), int(mrOk)})
            if (GetDlgItem(dlg, id)) buttons.push_back(id);
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (WindowText(c).find(L"Save File?") != String::npos) text = WindowText(c);
        Click(dlg, mrNo);
    });
    EXPECT_EQ(mrNo, MessageDlg(L"File changed.\nSave File?", mtConfirmation, mbYesNoCancel, 0));
    EXPECT_TRUE(driver.Acted());
    EXPECT_EQ(std::vector<int>({mrYes, mrNo, mrCancel}), buttons);
    EXPECT_EQ(L"File changed.\nSave File?", text);

    // Closing a dialog without a Cancel button gives No.
    DialogDriver esc([](HWND dlg) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_EQ(mrNo, MessageDlg(L"Really?", mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0));
    EXPECT_EQ(mrCancel, CancelResultOf(mbAbortRetryIgnore));
    EXPECT_EQ(mrOk, CancelResultOf(TMsgDlgButtons{mbOK}));
}

TEST(DialogsTest, FileDialogsRunThroughTheirSeam) {
    static std::vector<String> seen;
    static String chosen;
    seen.clear();
    TFileDialogStandIn seam([](TOpenDialog* d, HWND) {
        seen.push_back((d->IsSaveDialog() ? L"save " : L"open ") + d->GetFilter() + L" " + d->GetDefaultExt() +
                       L" " + d->GetFileName());
        if (chosen.empty()) return false;
        d->SetFileName(chosen);
        return true;
    });
    auto* owner = Create<TComponent>(nullptr);
    auto* open = Create<TOpenDialog>(owner);
    open->SetFilter(L"Qv Command Files|*.qvcmds");
    open->SetDefaultExt(L".qvcmds");
    open->SetFileName(L"*.qvcmds");
    auto* save = Create<TSaveDialog>(owner);

    chosen = L"C:\\scripts\\a.qvcmds";
    EXPECT_TRUE(open->Execute());
    EXPECT_EQ(chosen, open->GetFileName());
    ASSERT_EQ(1, open->GetFiles()->Count());
    EXPECT_EQ(chosen, open->GetFiles()->Strings(0));

    // A cancelled dialog keeps what was there.
    chosen.clear();
    EXPECT_FALSE(open->Execute());
    EXPECT_EQ(L"C:\\scripts\\a.qvcmds", open->GetFileName());
    EXPECT_EQ(1, open->GetFiles()->Count());
    EXPECT_FALSE(save->Execute());
    EXPECT_EQ(std::vector<String>({L"open Qv Command Files|*.qvcmds .qvcmds *.qvcmds",
                                   L"open Qv Command Files|*.qvcmds .qvcmds C:\\scripts\\a.qvcmds", L"save   "}),
              seen);
    delete owner;
}

TEST(DialogsTest, TheRealSaveDialogAddsTheDefaultExtensionGivenWithAPeriod) {
    ASSERT_EQ(GetFileDialogProc(), &ShowFileDialogWindow);
    TempDir dir;
    auto* owner = Create<TComponent>(nullptr);
    auto* save = Create<TSaveDialog>(owner);
    save->SetFilter(L"Qv Command Files|*.qvcmds");
    save->SetDefaultExt(L".qvcmds");
    save->SetInitialDir(dir.Path());
    DialogDriver driver([&](HWND dlg) {
        // The file name box: an edit of its own, or the edit of a combo box.
        HWND box = GetDlgItem(dlg, 0x480);
        if (!box) box = GetDlgItem(dlg, 0x47c);
        SetWindowTextW(box, (dir.Path() + L"script").c_str());
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    bool ok = save->Execute();
    EXPECT_TRUE(driver.Acted());
    ASSERT_TRUE(ok);
    EXPECT_TRUE(SameText(dir.Path() + L"script.qvcmds", save->GetFileName())) << save->GetFileName();
    EXPECT_EQ(1, save->GetFilterIndex());
    delete owner;
}

TEST(DialogsTest, OptionsMapToTheSystemsFlags) {
    EXPECT_EQ(DWORD(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING), OpenOptionsToFlags({ofHideReadOnly, ofEnableSizing}));
    EXPECT_EQ(DWORD(OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT),
              OpenOptionsToFlags({ofPathMustExist, ofFileMustExist, ofOverwritePrompt}));
    EXPECT_EQ(DWORD(OFN_ALLOWMULTISELECT | OFN_FORCESHOWHIDDEN), OpenOptionsToFlags({ofOldStyleDialog, ofAllowMultiSelect, ofForceShowHidden}));
}

TEST(DialogsTest, TheClipboardKeepsText) {
    TClipboard* clip = Clipboard();
    clip->SetAsText(L"Step 1 \u00e9\u20ac");
    EXPECT_EQ(L"Step 1 \u00e9\u20ac", clip->GetAsText());
    EXPECT_TRUE(clip->HasFormat(CF_UNICODETEXT));

    // Other programs see it as text on the clipboard.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    String raw = h ? static_cast<const wchar_t*>(GlobalLock(h)) : L"";
    if (h) GlobalUnlock(h);
    CloseClipboard();
    EXPECT_EQ(L"Step 1 \u00e9\u20ac", raw);

    // Within one Open, the first data replaces the old content.
    clip->Open();
    clip->SetAsText(L"one");
    clip->SetAsText(L"two");
    clip->Close();
    EXPECT_EQ(L"two", clip->GetAsText());
    clip->Clear();
    EXPECT_EQ(L"", clip->GetAsText());
    EXPECT_FALSE(clip->HasFormat(CF_UNICODETEXT));
}
