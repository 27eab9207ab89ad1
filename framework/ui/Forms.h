// Forms, frames, the application object and the screen.
//
// A form made with the one-argument constructor reads its description (the
// form resource of its class and of its ancestors, see Streaming.h) in
// AfterConstruction, which Create<T>() and TApplication::CreateForm call
// once the whole object is built: only then can the description set the
// derived form's properties and bind its handlers by name. Work that the
// platform's derived constructors do after the description is read goes
// into an AfterConstruction override that calls the inherited one first
// (or into OnCreate). The two-argument constructor (CreateNew) reads no
// description.
//
// The application runs the message loop (Run, HandleMessage,
// ProcessMessages) with the framework's key handling (CN_KEYDOWN to the
// focused control, dialog keys, shortcuts), keeps a hidden window of its
// own (Handle), shows exceptions that escape handlers (HandleException; the
// display is replaceable through OnException or SetShowExceptionProc) and runs
// the hint system (HintWindowClass, THintInfo, CM_HINTSHOW, OnShowHint).
//
// The unit's code lies in one file per class (Form.cpp, Frame.cpp,
// Screen.cpp, Application.cpp,
// ApplicationEvents.cpp; the globals in Forms.cpp), which share
// FormsInternal.h.
#pragma once

#include "Controls.h"
#include "GlassFrame.h"
#include "Lists.h"

#include <vector>

class TForm;
class TCustomForm;
class TApplication;
class TScreen;
class TMonitor;
class TApplicationEvents;
class TMenuItem;
class TCustomHint;
class TBasicAction;
class TTimer;

// ---------------------------------------------------------------------------
// Enumerations

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TTileMode { tbHorizontal, tbVertical };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
enum TMonitorDefaultTo { mdNearest, mdNull, mdPrimary };

T_ENUM_INFO(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop);
T_ENUM_INFO(TTileMode, tbHorizontal, tbVertical);
T_ENUM_INFO(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp);
T_SET_INFO(TBorderIcons, TBorderIcon)
T_ENUM_INFO(TWindowState, wsNormal, wsMinimized, wsMaximized);
T_ENUM_INFO(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
            poMainFormCenter, poOwnerFormCenter);
T_ENUM_INFO(TCloseAction, caNone, caHide, caFree, caMinimize);
T_ENUM_INFO(TDefaultMonitor, dmDesktop, dmPrimary, dmMainForm, dmActiveForm);

using TCloseEvent = Delegate<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = Delegate<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = Delegate<void(TMessage& Msg, bool& Handled)>;
using TMessageEvent = Delegate<void(MSG& Msg, bool& Handled)>;
using TExceptionEvent = Delegate<void(TObject* Sender, Exception& E)>;
// One C++ type with TCloseQueryEvent; OnIdle names its own record.
using TIdleEvent = Delegate<void(TObject* Sender, bool& Done)>;
using TShowHintEvent = Delegate<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using TActionEvent = Delegate<void(TBasicAction* Action, bool& Handled)>;

T_EVENT_INFO(TCloseEvent, L"Sender: TObject; var Action: TCloseAction")
T_EVENT_INFO(TCloseQueryEvent, L"Sender: TObject; var CanClose: Boolean")
T_EVENT_INFO(TShortCutEvent, L"var Msg: TWMKey; var Handled: Boolean")
T_EVENT_INFO(TMessageEvent, L"var Msg: TMsg; var Handled: Boolean")
T_EVENT_INFO(TExceptionEvent, L"Sender: TObject; E: Exception")
PTypeInfo TypeInfoTIdleEvent();
T_EVENT_INFO(TShowHintEvent, L"var HintStr: string; var CanShow: Boolean; var HintInfo: THintInfo")

// ---------------------------------------------------------------------------
// A windowed control whose area may be larger than its window. Scrolling is
// not implemented; AutoScroll is kept for the descriptions that set it.

class TScrollingWinControl : public TWinControl {
    T_CLASS(TScrollingWinControl, TWinControl)
public:
    explicit TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}
    bool GetAutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }

private:
    bool FAutoScroll = false;
};

// A control that takes shortcuts on its form's behalf (a toolbar that stands
// in for the form's menu bar). A key nobody else wanted is offered to each
// such control among the form's children, after the form's own menu; true
// when the control ran something for it.
class IFormShortCutTarget {
public:
    virtual bool FormShortCut(TMessage& Message) = 0;

protected:
    ~IFormShortCutTarget() = default;
};

// ---------------------------------------------------------------------------
// Forms

class TCustomForm : public TScrollingWinControl, public IParentForm {
    T_PUBLISHED_CLASS(TCustomForm, TScrollingWinControl)
    T_PUBLISHED_ACCESS
public:
    // Create: the description is read in AfterConstruction.
    explicit TCustomForm(TComponent* AOwner);
    // CreateNew: no description.
    TCustomForm(TComponent* AOwner, int Dummy);
    ~TCustomForm() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Showing and closing.
    void Show();
    void Hide() { SetVisible(false); }
    void Close();
    virtual bool CloseQuery();
    virtual int ShowModal();
    // Frees the form once the messages in the queue are handled (CM_RELEASE).
    void Release();
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    // Focus.
    TWinControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    void FocusControl(TWinControl* Control) override;
    void DefocusControl(TWinControl* Control, bool Removing) override;
    bool SetFocusedControl(TWinControl* Control) override;
    void SetFocus() override;
    bool GetActive() const { return FActive; }
    void SendCancelMode(TControl* Sender) override;
    bool IsShortCut(TMessage& Message) override;

    // Appearance.
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TFormStyle GetFormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TWindowState GetWindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    // Records the state without showing, hiding or resizing the window:
    // for a caller that leaves the window as it is (an MDI form whose
    // window the client area arranges, a main form the application
    // minimizes as a whole).
    void StoreWindowState(TWindowState Value) { FWindowState = Value; }
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition Value);
    TDefaultMonitor GetDefaultMonitor() const { return FDefaultMonitor; }
    void SetDefaultMonitor(TDefaultMonitor Value) { FDefaultMonitor = Value; }
    bool GetKeyPreview() const override { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TMainMenu* GetMenu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);

    // Multiple documents. A form with FormStyle fsMDIForm keeps a system
    // MDI client window (ClientHandle) in the part of its client area that
    // its aligned controls leave free; forms with fsMDIChild are made inside
    // the main form's client window. WindowMenu is the item whose submenu
    // the system fills with the list of child windows.
    HWND GetClientHandle() const { return FClientHandle; }
    int GetMDIChildCount();
    TForm* GetMDIChildren(int Index);
    TForm* GetActiveMDIChild();
    TMenuItem* GetWindowMenu() const { return FWindowMenu; }
    void SetWindowMenu(TMenuItem* Value);
    TTileMode GetTileMode() const { return FTileMode; }
    void SetTileMode(TTileMode Value) { FTileMode = Value; }
    void Cascade();
    void Tile();
    void ArrangeIcons();
    void Next();
    void Previous();
    bool GetOldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
    // Visible as the description sets it: kept until the form is created.
    void SetFormVisible(bool Value);
    int32_t GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }
    bool GetScaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    TCanvas* GetCanvas() const { return FCanvas; }
    // How far the desktop's glass reaches into the client area; applied to
    // the window whenever it changes and when the window is made.
    TGlassFrame* GetGlassFrame() const { return FGlassFrame; }
    void SetGlassFrame(TGlassFrame* Value) { FGlassFrame->Assign(Value); }
    TFormState FormState;
    // The client size: while the description is read it is kept and applied
    // once the form is loaded.
    void SetClientWidth(int32_t Value);
    void SetClientHeight(int32_t Value);
    int32_t GetClientWidth() { return TControl::GetClientWidth(); }
    int32_t GetClientHeight() { return TControl::GetClientHeight(); }

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void SetParent(TWinControl* AParent) override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void Loaded() override;

    // Events.
    TNotifyEvent OnActivate;
    TNotifyEvent OnCreate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnHide;
    TNotifyEvent OnPaint;
    TNotifyEvent OnShow;
    TShortCutEvent OnShortCut;

protected:
    friend class TApplication;
    friend class TScreen;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void DestroyWindowHandle() override;
    void AttachMenuBar();
    void DetachMenuBar();
    void AlignControls(TControl* AControl, TRect& Rect) override;
    bool IsTopLevelWindow() override { return true; }
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Paint();
    void PaintWindow(HDC DC) override;
    void SetActive(bool Value);
    void SetWindowFocus();
    void CloseModal();
    void UpdateWindowState();
    void ApplyPosition();

    void WMActivate(TMessage& Message);
    void WMClose(TMessage& Message);
    void WMSysColorChange(TMessage& Message);
    void WMPaintForm(TMessage& Message);
    void WMSizeForm(TMessage& Message);
    void WMMDIActivate(TMessage& Message);
    void WMGetMinMaxInfo(TMessage& Message);
    bool WMSysCommand(TMessage& Message);
    void CMShowingChangedForm(TMessage& Message);
    void CMActivate(TMessage& Message);
    void CMDeactivate(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void CMRelease(TMessage& Message);
    // An action looks for a target: the active control, the form, then
    // every visible control of the form (Result 1 when one took it).
    void CMActionExecute(TMessage& Message);
    void CMActionUpdate(TMessage& Message);
    void GlassFrameChanged(TObject* Sender);

    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormBorderStyle FBorderStyle = bsSizeable;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    TPosition FPosition = poDesigned;
    TDefaultMonitor FDefaultMonitor = dmActiveForm;
    TModalResult FModalResult = mrNone;
    TMainMenu* FMenu = nullptr;
    TMenuItem* FWindowMenu = nullptr;
    HWND FClientHandle = nullptr;
    TTileMode FTileMode = tbHorizontal;
    TControlCanvas* FCanvas;
    TGlassFrame* FGlassFrame;
    int32_t FClientWidth = 0;
    int32_t FClientHeight = 0;
    int32_t FPixelsPerInch = 96;
    bool FKeyPreview = false;
    bool FOldCreateOrder = false;
    bool FScaled = true;
    bool FActive = false;
    bool FCreatedNew = false;
    bool FPositioned = false;

private:
    void InitForm();
    // The main form's MDI client window, for a form made as an MDI child.
    static HWND MDIClientOfMainForm();
    HMENU WindowMenuHandle();
};

class TForm : public TCustomForm {
    T_CLASS(TForm, TCustomForm)
public:
    using TCustomForm::TCustomForm;
};

// Makes a form of class T without a description (the platform's CreateNew:
// the two-argument constructor), fully built: AfterConstruction has run,
// so OnCreate has fired. For pop-up windows and forms laid out in code.
template <class T>
T* CreateNew(TComponent* AOwner) {
    return Create<T>(AOwner, 0);
}
// The same for a form class known only at run time.
using TFormFactory = TCustomForm* (*)(TComponent* AOwner);
template <class T>
TFormFactory FormFactoryOf() {
    return [](TComponent* owner) -> TCustomForm* { return CreateNew<T>(owner); };
}

// A reusable group of controls with a description of its own, placed on a
// form (or another container) like a panel.
class TCustomFrame : public TScrollingWinControl {
    T_CLASS(TCustomFrame, TScrollingWinControl)
public:
    explicit TCustomFrame(TComponent* AOwner);
    void AfterConstruction() override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
};

class TFrame : public TCustomFrame {
    T_CLASS(TFrame, TCustomFrame)
public:
    using TCustomFrame::TCustomFrame;
};

// ---------------------------------------------------------------------------
// Monitors and the screen

class TMonitor : public TObject {
    T_CLASS(TMonitor, TObject)
public:
    HMONITOR GetHandle() const { return FHandle; }
    int GetMonitorNum() const { return FMonitorNum; }
    int GetLeft() const { return GetBoundsRect().Left; }
    int GetTop() const { return GetBoundsRect().Top; }
    int GetWidth() const { return GetBoundsRect().Width(); }
    int GetHeight() const { return GetBoundsRect().Height(); }
    TRect GetBoundsRect() const;
    TRect GetWorkareaRect() const;
    bool GetPrimary() const;

private:
    friend class TScreen;
    HMONITOR FHandle = nullptr;
    int FMonitorNum = 0;
};

class TScreen : public TComponent, public IScreenResources {
    T_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    // Forms, the focus, the active form.
    // The TForm instances among CustomForms, in the same order.
    int GetFormCount() const;
    TForm* GetForm(int Index) const;
    int GetCustomFormCount() const { return static_cast<int>(FCustomForms.size()); }
    TCustomForm* GetCustomForm(int Index) const { return FCustomForms.at(static_cast<size_t>(Index)); }
    TWinControl* GetActiveControl() const { return FActiveControl; }
    TCustomForm* GetActiveCustomForm() const { return FActiveCustomForm; }
    TForm* GetActiveForm() const { return FActiveForm; }
    TCustomForm* GetFocusedForm() const { return FFocusedForm; }

    // Cursors: a cursor other than crDefault overrides every control's.
    TCursor GetCursor() const override { return FCursor; }
    void SetCursor(TCursor Value);
    HCURSOR GetCursors(int Index) override;
    void SetCursors(int Index, HCURSOR Handle);

    // Monitors and sizes.
    int GetMonitorCount();
    TMonitor* GetMonitor(int Index);
    TMonitor* MonitorFromPoint(const TPoint& Point, TMonitorDefaultTo MonitorDefault = mdNearest);
    TMonitor* MonitorFromWindow(HWND Handle, TMonitorDefaultTo MonitorDefault = mdNearest);
    TMonitor* MonitorFromRect(const TRect& Rect, TMonitorDefaultTo MonitorDefault = mdNearest);
    TMonitor* GetPrimaryMonitor();
    int GetWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
    int GetHeight() const { return GetSystemMetrics(SM_CYSCREEN); }
    int GetDesktopLeft() const { return GetSystemMetrics(SM_XVIRTUALSCREEN); }
    int GetDesktopTop() const { return GetSystemMetrics(SM_YVIRTUALSCREEN); }
    int GetDesktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
    int GetDesktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }
    TRect GetDesktopRect() const;
    TRect GetWorkAreaRect() const;
    int GetPixelsPerInch() const { return ScreenLogPixels(); }

    // Fonts: the system's menu, hint and icon fonts, and the names of the
    // installed font families (sorted).
    TFont* GetMenuFont() const { return FMenuFont; }
    TFont* GetHintFont() const override { return FHintFont; }
    TFont* GetIconFont() const { return FIconFont; }
    TStrings* GetFonts();

    TNotifyEvent OnActiveControlChange;
    TNotifyEvent OnActiveFormChange;

private:
    friend class TCustomForm;
    friend class TApplication;
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void UpdateMonitors();
    void SetActiveFocus(TCustomForm* Form, TWinControl* Control);
    void LoadSystemFonts();

    std::vector<TCustomForm*> FCustomForms;
    std::vector<TMonitor*> FMonitors;
    int FMonitorCount = 0;
    std::vector<std::pair<int, HCURSOR>> FCursors;
    TWinControl* FActiveControl = nullptr;
    TCustomForm* FActiveCustomForm = nullptr;
    TForm* FActiveForm = nullptr;
    TCustomForm* FFocusedForm = nullptr;
    std::vector<TCustomForm*> FSaveFocusedList;
    TCursor FCursor = crDefault;
    int FCursorCount = 0;
    TFont* FMenuFont;
    TFont* FHintFont;
    TFont* FIconFont;
    TStringList* FFonts = nullptr;
};

// ---------------------------------------------------------------------------
// The application

class TApplication : public TComponent, public IHintHost, public IActionDispatcher {
    T_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Start-up: registers the framework's classes for form streaming
    // (RegisterUIClasses). Programs call it before they make their forms.
    void Initialize();
    // Makes a form owned by the application (the first becomes MainForm)
    // and stores it in Reference.
    template <class T>
    void CreateForm(T*& Reference) {
        Reference = nullptr;
        T* form = new T(this);
        Reference = form;
        TScopeExit failed([&] {
            Reference = nullptr;
            Free(form);
        });
        form->AfterConstruction();
        failed.Release();
        if (!FMainForm) SetMainForm(form);
    }
    // Shows the main form and handles messages until Terminate.
    void Run();
    // Handles the messages in the queue, then returns.
    void ProcessMessages();
    // Handles one message, waiting (idle) when there is none.
    void HandleMessage();
    void Terminate();
    bool GetTerminated() const { return FTerminated; }

    TForm* GetMainForm() const { return FMainForm; }
    void SetMainForm(TForm* Value);
    bool GetMainFormOnTaskBar() const { return FMainFormOnTaskBar; }
    void SetMainFormOnTaskBar(bool Value) { FMainFormOnTaskBar = Value; }
    bool GetShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool Value) { FShowMainForm = Value; }
    // The application's hidden window (made on first use).
    HWND GetHandle();
    String GetExeName() const;
    String GetTitle() const { return FTitle; }
    void SetTitle(const String& Value);
    bool GetActive() const { return FActive; }
    void Minimize();
    void Restore();
    void BringToFront();

    // Exceptions: HandleException is called inside a catch block (it
    // rethrows to look at the exception); EAbort is ignored, OnException
    // (or, when unassigned, the way SetShowExceptionProc put) gets the rest; other thrown
    // objects become an Exception with an empty message.
    void HandleException(TObject* Sender);
    void ShowException(Exception& E);

    // Hints.
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    String GetHint() const { return FHint; }
    void SetHint(const String& Value);
    TColor GetHintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    int GetHintPause() const { return FHintPause; }
    void SetHintPause(int Value) { FHintPause = Value; }
    int GetHintShortPause() const { return FHintShortPause; }
    void SetHintShortPause(int Value) { FHintShortPause = Value; }
    int GetHintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int Value) { FHintHidePause = Value; }
    THintWindowClass GetHintWindowClass() const override { return FHintWindowClass; }
    void SetHintWindowClass(THintWindowClass Value);
    THintWindow* GetHintWindow() const { return FHintWindow; }
    void ActivateHint(const TPoint& CursorPos);
    void CancelHint();
    void HideHint();
    // The mouse moved over Control (called by the controls).
    void HintMouseMessage(TControl* Control, TMessage& Message) override;
    void ControlDestroyed(TControl* Control) override;
    // The custom hint showing now (a control's CustomHint), or null.
    TCustomHint* GetActiveCustomHint() const { return FActiveCustomHint; }

    // The program's icon: the icon resource "MAINICON" when the program
    // has one, else the system's application icon. The application's
    // window answers WM_GETICON with it.
    TIcon* GetIcon();
    void SetIcon(TIcon* Value);

    // Actions looking for a target: OnActionExecute (OnActionUpdate) may
    // take them; true when it did.
    bool ExecuteAction(TBasicAction* Action) override;
    bool UpdateAction(TBasicAction* Action) override;
    // Offers an action to the active form, then to the main form
    // (CM_ACTIONEXECUTE or CM_ACTIONUPDATE); true when a control took it.
    bool DispatchAction(UINT Msg, TBasicAction* Action) override;
    // Sends Msg to every form.
    void NotifyForms(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

    // The loop's pieces, for private (nested) loops.
    bool ProcessMessage(MSG& Msg);
    bool IsKeyMsg(MSG& Msg);
    bool IsHintMsg(MSG& Msg);
    bool IsDlgMsg(MSG& Msg);
    void Idle(const MSG& Msg);
    void ModalStarted();
    void ModalFinished();
    int GetModalLevel() const { return FModalLevel; }

    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
    TShowHintEvent OnShowHint;
    TNotifyEvent OnHint;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnModalBegin;
    TNotifyEvent OnModalEnd;
    TActionEvent OnActionExecute;
    TActionEvent OnActionUpdate;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TApplicationEvents;
    void IconChanged(TObject* Sender);
    void SettingChange(TMessage& Message);
    friend class TCustomForm;
    static LRESULT CALLBACK AppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    void WndProc(TMessage& Message);
    void DoMouseIdle();
    void StartHintTimer(int Value, int TimerMode);
    void StopHintTimer();
    void HintTimerExpired(TObject* Sender);
    TControl* GetHintControl(TControl* Control);
    // Whether the hint shows: false also when a handler freed the hint control.
    [[nodiscard]] bool DoShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo);
    void DoIdle(bool& Done);
    bool DoMessage(MSG& Msg);
    void DoActivate(bool Activating);
    template <class TTell, class TDone>
    void TellEvents(TTell Tell, TDone Done);

    HWND FHandle = nullptr;
    TForm* FMainForm = nullptr;
    String FTitle;
    String FHint;
    bool FTerminated = false;
    bool FMainFormOnTaskBar = false;
    bool FShowMainForm = true;
    bool FActive = true;
    bool FShowHint = false;
    bool FHintActive = false;
    int FModalLevel = 0;
    TColor FHintColor = clInfoBk;
    int FHintPause = 500;
    int FHintShortPause = 50;
    int FHintHidePause = 2500;
    THintWindowClass FHintWindowClass;
    THintWindow* FHintWindow = nullptr;
    TControl* FHintControl = nullptr;
    TRect FHintCursorRect;
    // Shows or hides the hint (FHintTimerMode says which); made on first use.
    TTimer* FHintTimer = nullptr;
    int FHintTimerMode = 0;
    TCustomHint* FActiveCustomHint = nullptr;
    TIcon* FIcon = nullptr;
    std::vector<TApplicationEvents*> FEvents;
};

// Components that receive the application's events (several may exist; each
// gets them, the newest first).
class TApplicationEvents : public TComponent {
    T_PUBLISHED_CLASS(TApplicationEvents, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TApplicationEvents(TComponent* AOwner);
    ~TApplicationEvents() override;
    void CancelDispatch() { FCancelled = true; }
    void Activate();

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
    TShowHintEvent OnShowHint;
    TActionEvent OnActionExecute;
    TActionEvent OnActionUpdate;
    TNotifyEvent OnHint;

private:
    friend class TApplication;
    bool FCancelled = false;
};

extern TApplication* Application;
extern TScreen* Screen;

// The first call of a program's start-up (and of a test program's main),
// before any form or control is made: makes the program's Screen and
// Application (once; a later call makes nothing new), lets the application
// show exceptions that escape timer events, and registers the classes for
// form streaming (Application->Initialize()). No static initialiser makes
// them: a program that never calls this has neither.
void InitializeApplication();

// Registers every class of the UI library (and, through
// RegisterBaseClasses, of the base library) for form streaming; see
// Classes.h for why registration is a routine. Application->Initialize()
// calls it; so do test programs' start-ups.
void RegisterUIClasses();

// How HandleException shows an exception when the application has no
// OnException handler: a message box by default; tests replace it.
using TShowExceptionProc = void (*)(Exception& E);
TShowExceptionProc GetShowExceptionProc();
// Puts Proc in place (null: the message box) and returns the way it replaced.
TShowExceptionProc SetShowExceptionProc(TShowExceptionProc Proc);
// Puts Proc in place for its lifetime and the earlier way back.
class TShowExceptionStandIn {
public:
    explicit TShowExceptionStandIn(TShowExceptionProc Proc) : FOld(SetShowExceptionProc(Proc)) {}
    ~TShowExceptionStandIn() { SetShowExceptionProc(FOld); }
    TShowExceptionStandIn(const TShowExceptionStandIn&) = delete;
    TShowExceptionStandIn& operator=(const TShowExceptionStandIn&) = delete;

private:
    TShowExceptionProc FOld;
};

// The form a window belongs to, or null.
TCustomForm* FindFormByHandle(HWND Handle);
// The form a control is on (the outermost form, or the innermost when
// TopForm is false), or null.
TCustomForm* GetParentForm(TControl* Control, bool TopForm = true);
// The same; EInvalidOperation "Control '%s' has no parent window" when none.
TCustomForm* ValidParentForm(TControl* Control, bool TopForm = true);
