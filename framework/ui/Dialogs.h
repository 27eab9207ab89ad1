// Dialogs: the open and save file dialogs and the message dialog.
//
// Every dialog here is modal and would block a test, so each goes through
// a replaceable procedure: one answers MessageDlg and ShowMessage, the other
// runs the file dialogs. Both start as the real dialogs
// (ShowMessageDlgWindow, ShowFileDialogWindow); a test puts its own in place
// through a stand-in (TMessageDlgStandIn, TFileDialogStandIn) to answer
// without showing anything, and the stand-in puts the old one back.
#pragma once

#include "Classes.h"
#include "Controls.h"
#include "Lists.h"

// ---------------------------------------------------------------------------
// Common dialogs

class TCommonDialog : public TComponent {
    T_PUBLISHED_CLASS(TCommonDialog, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCommonDialog(TComponent* AOwner);
    // Shows the dialog; true when the user accepted it.
    virtual bool Execute() = 0;
    int32_t GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t Value) { FHelpContext = Value; }
    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value) { FCtl3D = Value; }

protected:
    // The window that owns a dialog shown now: the active form, else the
    // active window of the thread.
    static HWND OwnerWindow();

private:
    int32_t FHelpContext = 0;
    bool FCtl3D = true;
};

enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
    ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
    ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;
T_ENUM_INFO(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
            ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
            ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
            ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent,
            ofForceShowHidden);
T_SET_INFO(TOpenOptions, TOpenOption)

// The OPENFILENAME flags of a set of options.
DWORD OpenOptionsToFlags(TOpenOptions Options);

class TOpenDialog : public TCommonDialog {
    T_PUBLISHED_CLASS(TOpenDialog, TCommonDialog)
    T_PUBLISHED_ACCESS
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    // Shows the dialog through the file dialog procedure. On acceptance FileName holds
    // the chosen file (the first one with ofAllowMultiSelect) and Files
    // every chosen file; on cancel both keep their values.
    bool Execute() override;
    // Whether Execute shows the save dialog.
    virtual bool IsSaveDialog() const { return false; }

    // The extension added to a name typed without one; a leading period is
    // allowed (".qvcmds" and "qvcmds" are the same).
    const String& GetDefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String& Value) { FDefaultExt = Value; }
    const String& GetFileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    TStrings* GetFiles() const { return FFiles; }
    // "Text files|*.txt|All files|*.*": pairs of description and patterns.
    const String& GetFilter() const { return FFilter; }
    void SetFilter(const String& Value) { FFilter = Value; }
    // 1-based index of the chosen filter.
    int32_t GetFilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int32_t Value) { FFilterIndex = Value; }
    const String& GetInitialDir() const { return FInitialDir; }
    void SetInitialDir(const String& Value) { FInitialDir = Value; }
    TOpenOptions GetOptions() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }

private:
    String FDefaultExt;
    String FFileName;
    String FFilter;
    String FInitialDir;
    String FTitle;
    TStrings* FFiles;
    int32_t FFilterIndex = 1;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
    T_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* AOwner);
    bool IsSaveDialog() const override { return true; }
};

// Runs a file dialog: fills FileName, Files and FilterIndex of Dialog (and
// ofReadOnly / ofExtensionDifferent of its Options) when the user accepts;
// true then. Dialog->IsSaveDialog() tells open from save.
using TFileDialogProc = bool (*)(TOpenDialog* Dialog, HWND Owner);
// The system's open and save dialogs.
bool ShowFileDialogWindow(TOpenDialog* Dialog, HWND Owner);
// The way file dialogs run: the system's unless a test put its own in place.
TFileDialogProc GetFileDialogProc();
// Puts Proc in place (null: the system's) and returns the way it replaced.
TFileDialogProc SetFileDialogProc(TFileDialogProc Proc);
// Puts Proc in place for its lifetime and the earlier way back.
class TFileDialogStandIn {
public:
    explicit TFileDialogStandIn(TFileDialogProc Proc) : FOld(SetFileDialogProc(Proc)) {}
    ~TFileDialogStandIn() { SetFileDialogProc(FOld); }
    TFileDialogStandIn(const TFileDialogStandIn&) = delete;
    TFileDialogStandIn& operator=(const TFileDialogStandIn&) = delete;

private:
    TFileDialogProc FOld;
};

// ---------------------------------------------------------------------------
// Message dialogs

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
T_ENUM_INFO(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
T_ENUM_INFO(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
            mbHelp);
T_SET_INFO(TMsgDlgButtons, TMsgDlgBtn)

inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline const TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// The modal result a button gives (mrYes for mbYes ...; mrNone for mbHelp).
TModalResult ModalResultOf(TMsgDlgBtn Button);
// The result of a message dialog closed without a button (Esc, the close
// box): the Cancel button's, else No's, else OK's, else mrCancel.
TModalResult CancelResultOf(TMsgDlgButtons Buttons);
// The window title of a dialog type ("Warning", "Error", "Information",
// "Confirm"; the application's title for mtCustom).
String MessageDlgCaption(TMsgDlgType DlgType);

// One message dialog to show.
struct TMessageDlgRequest {
    String Caption;
    String Msg;
    TMsgDlgType DlgType = mtCustom;
    TMsgDlgButtons Buttons;
    int32_t HelpCtx = 0;
    // Screen position of the dialog; -1: centred on the screen.
    int X = -1;
    int Y = -1;
};
// Shows the request and returns the modal result of the button chosen.
using TMessageDlgProc = TModalResult (*)(const TMessageDlgRequest& Request);
// The real dialog: an icon of the type, the message and one button per
// member of Buttons (Yes, No, OK, Cancel, Abort, Retry, Ignore, All, No to
// All, Yes to All, Help in this order; Help leaves the dialog open).
TModalResult ShowMessageDlgWindow(const TMessageDlgRequest& Request);
// The way message dialogs are shown: the real dialog unless a test put its
// own answers in place.
TMessageDlgProc GetMessageDlgProc();
// Puts Proc in place (null: the real dialog) and returns the way it replaced.
TMessageDlgProc SetMessageDlgProc(TMessageDlgProc Proc);
// Puts Proc in place for its lifetime and the earlier way back.
class TMessageDlgStandIn {
public:
    explicit TMessageDlgStandIn(TMessageDlgProc Proc) : FOld(SetMessageDlgProc(Proc)) {}
    ~TMessageDlgStandIn() { SetMessageDlgProc(FOld); }
    TMessageDlgStandIn(const TMessageDlgStandIn&) = delete;
    TMessageDlgStandIn& operator=(const TMessageDlgStandIn&) = delete;

private:
    TMessageDlgProc FOld;
};

// The result of the button the user chose (see the mr... values).
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx);
TModalResult MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx, int X,
                           int Y);
// A message with an OK button under the application's title.
void ShowMessage(const String& Msg);
