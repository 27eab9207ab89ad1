#include "Dialogs.h"

#include "Forms.h"
#include "SysUtils.h"

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace {
TFileDialogProc fileDialogProc = ShowFileDialogWindow;
TMessageDlgProc messageDlgProc = ShowMessageDlgWindow;
}  // namespace

TFileDialogProc GetFileDialogProc() { return fileDialogProc; }

TFileDialogProc SetFileDialogProc(TFileDialogProc Proc) {
    TFileDialogProc old = fileDialogProc;
    fileDialogProc = Proc ? Proc : ShowFileDialogWindow;
    return old;
}

TMessageDlgProc GetMessageDlgProc() { return messageDlgProc; }

TMessageDlgProc SetMessageDlgProc(TMessageDlgProc Proc) {
    TMessageDlgProc old = messageDlgProc;
    messageDlgProc = Proc ? Proc : ShowMessageDlgWindow;
    return old;
}

// ---------------------------------------------------------------------------
// TCommonDialog

T_PUBLISHED(TCommonDialog) {
    P.Unit(L"Dialogs");
    P.Prop(L"Ctl3D", &C::GetCtl3D, &C::SetCtl3D).Default(true);
    P.Prop(L"HelpContext", &C::GetHelpContext, &C::SetHelpContext).Default(0);
}

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

HWND TCommonDialog::OwnerWindow() {
    if (Screen)
        if (TCustomForm* form = Screen->GetActiveCustomForm(); form && form->HandleAllocated())
            return form->GetHandle();
    return GetActiveWindow();
}

// ---------------------------------------------------------------------------
// TOpenDialog

T_PUBLISHED(TOpenDialog) {
    P.Unit(L"Dialogs");
    P.Prop(L"DefaultExt", &C::GetDefaultExt, &C::SetDefaultExt);
    P.Prop(L"FileName", &C::GetFileName, &C::SetFileName);
    P.Prop(L"Filter", &C::GetFilter, &C::SetFilter);
    P.Prop(L"FilterIndex", &C::GetFilterIndex, &C::SetFilterIndex).Default(1);
    P.Prop(L"InitialDir", &C::GetInitialDir, &C::SetInitialDir);
    P.Prop(L"Options", &C::GetOptions, &C::SetOptions).Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
    P.Prop(L"Title", &C::GetTitle, &C::SetTitle);
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) { FFiles = Create<TStringList>(); }

TOpenDialog::~TOpenDialog() { Free(FFiles); }

bool TOpenDialog::Execute() {
    TFileDialogProc proc = fileDialogProc;
    String oldName = FFileName;
    TStringList saved;
    saved.Assign(FFiles);
    FFiles->Clear();
    if (!proc(this, OwnerWindow())) {
        FFileName = oldName;
        FFiles->Assign(&saved);
        return false;
    }
    if (FFiles->Count() == 0 && !FFileName.empty()) FFiles->Add(FFileName);
    if (FFileName.empty() && FFiles->Count() > 0) FFileName = FFiles->Strings(0);
    return true;
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

DWORD OpenOptionsToFlags(TOpenOptions Options) {
    static const DWORD flags[] = {
        OFN_READONLY, OFN_OVERWRITEPROMPT, OFN_HIDEREADONLY, OFN_NOCHANGEDIR, OFN_SHOWHELP, OFN_NOVALIDATE,
        OFN_ALLOWMULTISELECT, OFN_EXTENSIONDIFFERENT, OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST, OFN_CREATEPROMPT,
        OFN_SHAREAWARE, OFN_NOREADONLYRETURN, OFN_NOTESTFILECREATE, OFN_NONETWORKBUTTON, OFN_NOLONGNAMES,
        0 /* ofOldStyleDialog: no OFN_EXPLORER */, OFN_NODEREFERENCELINKS, OFN_ENABLEINCLUDENOTIFY,
        OFN_ENABLESIZING, OFN_DONTADDTORECENT, OFN_FORCESHOWHIDDEN};
    DWORD result = Options.Contains(ofOldStyleDialog) ? 0 : OFN_EXPLORER;
    for (int i = 0; i <= ofForceShowHidden; ++i)
        if (Options.Contains(static_cast<TOpenOption>(i))) result |= flags[i];
    return result;
}

bool ShowFileDialogWindow(TOpenDialog* Dialog, HWND Owner) {
    // "Desc|*.a|Desc2|*.b" becomes "Desc\0*.a\0Desc2\0*.b\0\0".
    String filter = Dialog->GetFilter();
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    if (!filter.empty()) filter.append(2, L'\0');
    // The system wants the extension without its period.
    String defExt = Dialog->GetDefaultExt();
    if (!defExt.empty() && defExt[0] == L'.') defExt.erase(0, 1);
    const bool multi = Dialog->GetOptions().Contains(ofAllowMultiSelect);
    // Room for the longest path the system opens (32,767 characters), and
    // for the proposed name whole: a name cut here would be answered cut.
    const String& name = Dialog->GetFileName();
    std::vector<wchar_t> buffer(std::max<size_t>(multi ? 0x40000 : 0x8000, name.size() + 1), L'\0');
    std::copy(name.begin(), name.end(), buffer.begin());

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Owner;
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(std::max(Dialog->GetFilterIndex(), 0));
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = Dialog->GetInitialDir().empty() ? nullptr : Dialog->GetInitialDir().c_str();
    ofn.lpstrTitle = Dialog->GetTitle().empty() ? nullptr : Dialog->GetTitle().c_str();
    ofn.lpstrDefExt = defExt.empty() ? nullptr : defExt.c_str();
    ofn.Flags = OpenOptionsToFlags(Dialog->GetOptions());

    BOOL ok = Dialog->IsSaveDialog() ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    // A choice too long for the buffer is refused aloud, not taken for a
    // cancel.
    if (!ok && CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
        throw EInOutError(L"The chosen file names are too long to be taken");
    if (!ok) return false;

    TStrings* files = Dialog->GetFiles();
    files->Clear();
    const wchar_t* p = buffer.data();
    String first = p;
    p += first.size() + 1;
    if (multi && *p) {
        // A folder, then the names in it.
        String folder = IncludeTrailingPathDelimiter(first);
        while (*p) {
            String file = p;
            files->Add(folder + file);
            p += file.size() + 1;
        }
    } else {
        files->Add(first);
    }
    Dialog->SetFileName(files->Strings(0));
    Dialog->SetFilterIndex(static_cast<int32_t>(ofn.nFilterIndex));
    TOpenOptions options = Dialog->GetOptions();
    if (ofn.Flags & OFN_READONLY) options.Include(ofReadOnly); else options.Exclude(ofReadOnly);
    if (ofn.Flags & OFN_EXTENSIONDIFFERENT) options.Include(ofExtensionDifferent); else options.Exclude(ofExtensionDifferent);
    Dialog->SetOptions(options);
    return true;
}

// ---------------------------------------------------------------------------
// Message dialogs

TModalResult ModalResultOf(TMsgDlgBtn Button) {
    switch (Button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrNone;
    }
    return mrNone;
}

TModalResult CancelResultOf(TMsgDlgButtons Buttons) {
    if (Buttons.Contains(mbCancel)) return mrCancel;
    if (Buttons.Contains(mbNo)) return mrNo;
    if (Buttons.Contains(mbOK)) return mrOk;
    return mrCancel;
}

String MessageDlgCaption(TMsgDlgType DlgType) {
    switch (DlgType) {
    case mtWarning: return L"Warning";
    case mtError: return L"Error";
    case mtInformation: return L"Information";
    case mtConfirmation: return L"Confirm";
    case mtCustom: break;
    }
    return Application ? Application->GetTitle() : String();
}

namespace {

// An in-memory dialog template: the header, then one item per control,
// each on a DWORD boundary. Positions are made in WM_INITDIALOG, in pixels.
class TDialogTemplate {
public:
    TDialogTemplate(const String& Title, int ItemCount) {
        Align(4);
        DLGTEMPLATE t{};
        t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cdit = static_cast<WORD>(ItemCount);
        t.cx = 200;
        t.cy = 100;
        Put(&t, sizeof t);
        Word(0);  // no menu
        Word(0);  // the standard dialog class
        Text(Title);
        Word(8);  // font size
        Text(L"MS Shell Dlg");
    }
    void Item(WORD Id, WORD ClassAtom, DWORD Style, const String& Text) {
        Align(4);
        DLGITEMTEMPLATE it{};
        it.style = Style | WS_CHILD | WS_VISIBLE;
        it.cx = 10;
        it.cy = 10;
        it.id = Id;
        Put(&it, sizeof it);
        Word(0xFFFF);
        Word(ClassAtom);
        this->Text(Text);
        Word(0);  // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(FData.data()); }

private:
    void Put(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        FData.insert(FData.end(), b, b + n);
    }
    void Word(WORD w) { Put(&w, sizeof w); }
    void Text(const String& s) { Put(s.c_str(), (s.size() + 1) * sizeof(wchar_t)); }
    void Align(size_t a) {
        while (FData.size() % a) FData.push_back(0);
    }
    std::vector<unsigned char> FData;
};

constexpr WORD kIconId = 100;
constexpr WORD kTextId = 101;
constexpr WORD kHelpId = 102;
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;

struct TDialogState {
    const TMessageDlgRequest* Request;
    std::vector<TMsgDlgBtn> Buttons;
    TModalResult DefaultResult;
};

WORD ButtonId(TMsgDlgBtn b) { return b == mbHelp ? kHelpId : static_cast<WORD>(ModalResultOf(b)); }

const wchar_t* ButtonCaption(TMsgDlgBtn b) {
    switch (b) {
    case mbYes: return L"&Yes";
    case mbNo: return L"&No";
    case mbOK: return L"OK";
    case mbCancel: return L"Cancel";
    case mbAbort: return L"&Abort";
    case mbRetry: return L"&Retry";
    case mbIgnore: return L"&Ignore";
    case mbAll: return L"&All";
    case mbNoToAll: return L"N&o to All";
    case mbYesToAll: return L"Yes to &All";
    case mbHelp: return L"&Help";
    }
    return L"";
}

LPCWSTR IconOf(TMsgDlgType t) {
    switch (t) {
    case mtWarning: return IDI_WARNING;
    case mtError: return IDI_ERROR;
    case mtInformation: return IDI_INFORMATION;
    case mtConfirmation: return IDI_QUESTION;
    case mtCustom: break;
    }
    return nullptr;
}

// Lays the dialog out in pixels: icon and message on top, the buttons in a
// centred row below.
void LayOut(HWND dlg, const TDialogState& st) {
    TTextMeasure measure(reinterpret_cast<HFONT>(SendMessageW(dlg, WM_GETFONT, 0, 0)));
    const TEXTMETRICW tm = measure.Metrics();
    const int margin = 12, gap = 8;
    const int buttonH = std::max<int>(23, tm.tmHeight + 10);
    int buttonW = 75;
    for (TMsgDlgBtn b : st.Buttons) {
        const TRect caption = measure.TextRect(ButtonCaption(b), DT_SINGLELINE, TRect(0, 0, 0, 0));
        buttonW = std::max<int>(buttonW, caption.Right + 16);
    }
    const String& msg = st.Request->Msg;
    const TRect text = measure.TextRect(msg, DT_WORDBREAK | DT_NOPREFIX,
                                        TRect(0, 0, std::max(GetSystemMetrics(SM_CXSCREEN) / 2, 200), 0));

    const bool hasIcon = IconOf(st.Request->DlgType) != nullptr;
    const int iconW = hasIcon ? GetSystemMetrics(SM_CXICON) : 0;
    const int iconH = hasIcon ? GetSystemMetrics(SM_CYICON) : 0;
    const int textX = margin + (hasIcon ? iconW + margin : 0);
    const int rowW = static_cast<int>(st.Buttons.size()) * (buttonW + gap) - gap;
    const int textW = text.Right, textH = text.Bottom;
    const int clientW = std::max(textX + textW + margin, rowW + 2 * margin);
    const int topH = std::max(iconH, textH);
    const int buttonsY = margin + topH + margin;
    const int clientH = buttonsY + buttonH + margin;

    if (hasIcon) MoveWindow(GetDlgItem(dlg, kIconId), margin, margin, iconW, iconH, FALSE);
    MoveWindow(GetDlgItem(dlg, kTextId), textX, margin + (topH - textH) / 2, textW, textH, FALSE);
    int x = (clientW - rowW) / 2;
    for (TMsgDlgBtn b : st.Buttons) {
        MoveWindow(GetDlgItem(dlg, ButtonId(b)), x, buttonsY, buttonW, buttonH, FALSE);
        x += buttonW + gap;
    }
    RECT frame{0, 0, clientW, clientH};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_EXSTYLE)));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    int left = st.Request->X, top = st.Request->Y;
    if (left < 0 || top < 0) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        left = work.left + (work.right - work.left - w) / 2;
        top = work.top + (work.bottom - work.top - h) / 2;
    }
    SetWindowPos(dlg, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK MessageDlgWndProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* st = reinterpret_cast<TDialogState*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        if (LPCWSTR icon = IconOf(st->Request->DlgType))
            SendDlgItemMessageW(dlg, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, icon)), 0);
        LayOut(dlg, *st);
        // The default button takes the focus.
        for (TMsgDlgBtn b : st->Buttons)
            if (ModalResultOf(b) == st->DefaultResult) {
                HWND button = GetDlgItem(dlg, ButtonId(b));
                SendMessageW(dlg, DM_SETDEFID, ButtonId(b), 0);
                SetFocus(button);
                return FALSE;
            }
        return TRUE;
    }
    case WM_COMMAND: {
        auto* st = reinterpret_cast<TDialogState*>(GetWindowLongPtrW(dlg, DWLP_USER));
        if (!st || HIWORD(wp) != BN_CLICKED) return FALSE;
        WORD id = LOWORD(wp);
        if (id == kHelpId) return TRUE;
        if (id == IDCANCEL && !st->Request->Buttons.Contains(mbCancel)) {
            // Esc or the close box without a Cancel button.
            EndDialog(dlg, CancelResultOf(st->Request->Buttons));
            return TRUE;
        }
        for (TMsgDlgBtn b : st->Buttons)
            if (b != mbHelp && ButtonId(b) == id) {
                EndDialog(dlg, ModalResultOf(b));
                return TRUE;
            }
        return FALSE;
    }
    default: return FALSE;
    }
}

}  // namespace

TModalResult ShowMessageDlgWindow(const TMessageDlgRequest& Request) {
    TDialogState st{&Request, {}, mrNone};
    for (int i = mbYes; i <= mbHelp; ++i)
        if (Request.Buttons.Contains(static_cast<TMsgDlgBtn>(i))) st.Buttons.push_back(static_cast<TMsgDlgBtn>(i));
    if (st.Buttons.empty()) st.Buttons.push_back(mbOK);
    st.DefaultResult = Request.Buttons.Contains(mbOK)    ? mrOk
                       : Request.Buttons.Contains(mbYes) ? mrYes
                                                         : ModalResultOf(st.Buttons.front());

    const bool hasIcon = IconOf(Request.DlgType) != nullptr;
    TDialogTemplate t(Request.Caption, static_cast<int>(st.Buttons.size()) + 1 + (hasIcon ? 1 : 0));
    if (hasIcon) t.Item(kIconId, kStaticAtom, SS_ICON, String());
    t.Item(kTextId, kStaticAtom, SS_LEFT | SS_NOPREFIX, Request.Msg);
    for (TMsgDlgBtn b : st.Buttons)
        t.Item(ButtonId(b), kButtonAtom,
               WS_TABSTOP | (ModalResultOf(b) == st.DefaultResult ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
               ButtonCaption(b));

    HWND owner = nullptr;
    if (Screen)
        if (TCustomForm* form = Screen->GetActiveCustomForm(); form && form->HandleAllocated()) owner = form->GetHandle();
    if (!owner) owner = GetActiveWindow();
    INT_PTR r = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), owner, MessageDlgWndProc,
                                        reinterpret_cast<LPARAM>(&st));
    if (r <= 0) return CancelResultOf(Request.Buttons);
    return static_cast<TModalResult>(r);
}

TModalResult MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx, int X,
                           int Y) {
    TMessageDlgRequest request;
    request.Caption = MessageDlgCaption(DlgType);
    request.Msg = Msg;
    request.DlgType = DlgType;
    request.Buttons = Buttons;
    request.HelpCtx = HelpCtx;
    request.X = X;
    request.Y = Y;
    TMessageDlgProc proc = messageDlgProc;
    return proc(request);
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx) {
    return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

void ShowMessage(const String& Msg) { MessageDlg(Msg, mtCustom, TMsgDlgButtons{mbOK}, 0); }
