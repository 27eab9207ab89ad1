// The look of the component library: the interfaces through which a
// container or styler switches every control at once, colour tones, colour
// and system helpers, the installed office version and colour theme, and the
// process-wide notifier of office colour theme changes.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"
#include "Lists.h"
#include "Registry.h"
#include "Threads.h"

struct TRibbonPaintContext;

// Sent to the notifier's window and to every registered window when the
// watched office key changes: wParam the root key, lParam the key path
// (zero-terminated UTF-16, valid while the message is handled).
constexpr UINT WM_REGMONITORCHANGE = 2993;

// The order is fixed: implementers map it onto their own styles by ordinal.
enum TKelmStyle {
    tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic, tsOffice2007Luna,
    tsOffice2007Obsidian, tsWindowsXP, tsWhidbey, tsCustom, tsOffice2007Silver, tsWindowsVista,
    tsWindows7, tsTerminal, tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black
};
T_ENUM_INFO(TKelmStyle, tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic,
            tsOffice2007Luna, tsOffice2007Obsidian, tsWindowsXP, tsWhidbey, tsCustom, tsOffice2007Silver,
            tsWindowsVista, tsWindows7, tsTerminal, tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black);

enum TMetroStyle { msLight, msDark };
T_ENUM_INFO(TMetroStyle, msLight, msDark);

enum TOfficeTheme {
    ot2003Blue, ot2003Silver, ot2003Olive, ot2003Classic, ot2007Blue, ot2007Silver, ot2007Black,
    ot2010Blue, ot2010Silver, ot2010Black, otUnknown
};
T_ENUM_INFO(TOfficeTheme, ot2003Blue, ot2003Silver, ot2003Olive, ot2003Classic, ot2007Blue, ot2007Silver,
            ot2007Black, ot2010Blue, ot2010Silver, ot2010Black, otUnknown);

struct TColorTone {
    TColor BrushColor;
    TColor BorderColor;
    TColor TextColor;
};

// A set whose Background is all clNone is empty: the style applies instead.
struct TColorTones {
    TColorTone Background;
    TColorTone Foreground;
    TColorTone Selected;
    TColorTone Hover;
    TColorTone Disabled;
};

inline constexpr GUID IID_IKelmStyle = {0x11AC2DDC, 0xC087, 0x4298, {0xAB, 0x6E, 0xEA, 0x1B, 0x50, 0x17, 0x51, 0x1B}};
inline constexpr GUID IID_IKelmTones = {0x1F492643, 0x6699, 0x4F25, {0x8B, 0x34, 0x32, 0x33, 0xFA, 0x73, 0x50, 0x36}};

// A control that follows a named style family.
class IKelmStyle : public IInterface {
public:
    virtual void SetComponentStyle(TKelmStyle AStyle) = 0;
};

// A control that takes a free set of colour tones.
class IKelmTones : public IInterface {
public:
    virtual void SetColorTones(const TColorTones& ATones) = 0;
};

// What a foundation control asks of the toolbar container it lies on, found
// on its parents with dynamic_cast; the toolbar and ribbon libraries'
// containers implement it.
enum TAdvContainerRole {
    crToolBar,              // a toolbar: key tips of its controls show below it
    crRibbon,               // the ribbon's pager: key tips stay where they are
    crQuickAccessToolBar,   // the quick access toolbar: button images drawn keyed
    crCompactWindow         // a folded group's pop-up: tips there are placed as on the ribbon
};
class IAdvToolBarContainer : public IInterface {
public:
    virtual TAdvContainerRole ContainerRole() const = 0;
};
// The role of Control when it is such a container; false when it is none.
inline bool ContainerRoleOf(const TControl* Control, TAdvContainerRole& Role) {
    auto* container = dynamic_cast<const IAdvToolBarContainer*>(Control);
    if (container) Role = container->ContainerRole();
    return container != nullptr;
}

// The application button (AdvShapeButton) lies below the office and ribbon
// libraries; it reaches its menu and its pager through these.
class TGDIPPicture;

// The menu's drawing of the button on its top frame.
using TDrawButtonFrameTopEvent = Delegate<void(TObject* Sender, TCanvas* Canvas, const TRect& R)>;

// What the button asks of its application menu (the preview menu), a
// component of the office library above this one, which implements it.
class IAdvShapeButtonMenu : public IInterface {
public:
    // Makes the pop-up when needed and returns its size.
    virtual void GetMenuWindowSize(int& Width, int& Height) = 0;
    // Shows the menu with its top-left corner at the screen point.
    virtual void ShowMenu(int X, int Y) = 0;
    virtual bool MenuVisible() const = 0;
    virtual int32_t GetTopFrameHeight() const = 0;
    virtual void ShowShortCutHints() = 0;
    virtual void ChangeStyle(bool AWin7, int32_t AStyle) = 0;
    // The paint context of the ribbon the button stands in, which the menu
    // draws by until the button gives it another.
    virtual void SetRibbonPaintContext(const TRibbonPaintContext& Context) = 0;
    // The button's look, painted on the menu's top frame (scenic look).
    virtual void SetMenuButtonAppearance(TColor BorderColor, TColor InnerBorderColor, TColor Color, TColor ColorTo,
                                         TColor ColorMirror, TColor ColorMirrorTo, TColor ShapeColor,
                                         bool DefaultShape, TGDIPPicture* Picture, const String& AText,
                                         TFont* AFont) = 0;
    // Points the menu's OnDrawButtonFrameTop and OnPreviewHide at the
    // button's handlers, or clears them (null events).
    virtual void SetShapeButtonEvents(const TDrawButtonFrameTopEvent& DrawButtonFrameTop,
                                      const TNotifyEvent& PreviewHide) = 0;
};

// What the button asks of the ribbon pager it sits on, a control of the
// ribbon library above this one, which implements it.
class IAdvShapeButtonHost : public IInterface {
public:
    // The pager's caption height (0 when its caption is hidden).
    virtual int PagerCaptionHeight() = 0;
    // The application button redrew itself.
    virtual void ShapeButtonRefreshed() = 0;
    // The pager styler's glow-button colour (clNone without a styler).
    virtual TColor PagerStylerColor() = 0;
    // Whether the pager lies on the ribbon form, whose glass the button
    // draws on.
    virtual bool OnRibbonForm() = 0;
};

// Colours.
TColor DarkenColor(TColor Color, int32_t Percent);
void MakeMetroTones(bool Light, TColor Accent, TColorTones& Tones);
void MakeSystemTones(TColorTones& Tones);
void MakeEmptyTones(TColorTones& Tones);
bool TonesAreEmpty(const TColorTones& Tones);
void DefaultSystemFontName(String& Name);

// The running system, asked anew on every call.
bool HasGetLocaleInfoEx();
bool IsComCtl6OrLater();
// The most significant 32 bits of a file's version (its fixed version
// information); 0xFFFFFFFF when the file has none or the query fails.
uint32_t GetFileVersionMS(const String& FileName);
bool IsWinXPOrLater();
// The system reports a version above Major.0 (a later major version, or
// Major with a minor version above 0).
bool SystemVersionAbove(DWORD Major);

// A version number packed a byte a part, highest first, as "major.minor.release.build".
String VersionNumberText(uint32_t Nr);

// Office version and colour theme, read from HKEY_CURRENT_USER only.
// 2 for Office 14.0, 1 for 12.0, else 0.
uint8_t DetectOfficeVersion();
// The "Theme" integer of KeyPath; -1 when the key or the value is missing
// (or the value is not an integer).
int32_t ReadOfficeThemeValue(TRegistry* Registry, const String& KeyPath);
// The system's colour scheme: 1 blue, 2 olive, 3 silver, 0 none or unknown.
uint8_t DetectXPColorScheme();
// The scheme a theme colour name stands for (the tail of DetectXPColorScheme).
uint8_t XPColorSchemeOf(const String& ColorName);
TOfficeTheme DetectOfficeTheme();

// A list of window handles.
class THandleList : public TList {
    T_CLASS(THandleList, TList)
public:
    int32_t Add(HWND Value) { return TList::Add(Value); }
    void Insert(int32_t Index, HWND Value) { TList::Insert(Index, Value); }
    using TList::Delete;
    // Removes the first equal entry; nothing when absent.
    void DeleteValue(HWND Value);
    bool HasValue(HWND Value) const { return IndexOf(Value) >= 0; }
    HWND GetInteger(int32_t Index) const { return static_cast<HWND>(Get(Index)); }
    void SetInteger(int32_t Index, HWND Value) { Put(Index, Value); }
};

// Watches a registry key (always with its subtree) and sends
// WM_REGMONITORCHANGE synchronously to Wnd and then to every window of
// WinList each time it changes. Created suspended; Stop ends it.
class TRegMonitorThread : public TThread {
    T_CLASS(TRegMonitorThread, TThread)
public:
    TRegMonitorThread();
    ~TRegMonitorThread() override;

    // Marks the thread terminated and wakes its wait.
    void Stop();

    const String& GetKey() const { return FKey; }
    void SetKey(const String& Value) { FKey = Value; }
    HKEY GetRootKey() const { return FRootKey; }
    void SetRootKey(HKEY Value) { FRootKey = Value; }
    bool GetWatchSub() const { return FWatchSub; }
    void SetWatchSub(bool Value) { FWatchSub = Value; }
    // 15 (every kind of change) when never set.
    uint32_t GetFilter();
    void SetFilter(uint32_t Value) { FFilter = Value; }
    HWND GetWnd() const { return FWnd; }
    void SetWnd(HWND Value) { FWnd = Value; }
    // Changed by the main thread and walked by the watch thread: change it
    // through AddWindow and RemoveWindow, which hold the list's lock.
    const THandleList* GetWinList() const { return FWinList; }
    // Adds Value unless it is there already.
    void AddWindow(HWND Value);
    void RemoveWindow(HWND Value);
    // True while the thread waits in a send of a change for its handling.
    bool Sending() const { return FSending; }

protected:
    void Execute() override;

private:
    void StartWatch();
    void Arm();
    void SendChange(HWND Wnd, const String& Key, HKEY Root);

    TRegistry* FReg;
    HANDLE FEvent;
    String FKey;
    HKEY FRootKey = HKEY_CURRENT_USER;
    bool FWatchSub = false;
    uint32_t FFilter = 0;
    HWND FWnd = nullptr;
    THandleList* FWinList;
    TCriticalSection FWinListLock;
    std::atomic<bool> FSending{false};
};

// The notifier's hidden window: fires OnOfficeThemeChange on
// WM_REGMONITORCHANGE.
class TThemeNotifierWindow : public TWinControl {
    T_PUBLISHED_CLASS(TThemeNotifierWindow, TWinControl)
    T_PUBLISHED_ACCESS
public:
    explicit TThemeNotifierWindow(TComponent* AOwner);

    const TNotifyEvent& GetOnOfficeThemeChange() const { return FOnOfficeThemeChange; }
    void SetOnOfficeThemeChange(const TNotifyEvent& Value) { FOnOfficeThemeChange = Value; }

protected:
    void WndProc(TMessage& Message) override;

private:
    TNotifyEvent FOnOfficeThemeChange;
};

// Tells its own handler and the registered windows when the user changes
// the office colour theme. Watches only when Office 12.0 or 14.0 is there.
class TThemeNotifier : public TComponent {
    T_PUBLISHED_CLASS(TThemeNotifier, TComponent)
    T_PUBLISHED_ACCESS
public:
    // AOwner, when a windowed control, is the hidden window's parent.
    explicit TThemeNotifier(TComponent* AOwner);
    ~TThemeNotifier() override;

    void RegisterWindow(HWND Value);
    void UnRegisterWindow(HWND Hwnd);
    // Whether Wnd is among the windows told of a change. The notifier keeps
    // its own list, so this answers even where nothing is being watched.
    bool IsWindowRegistered(HWND Wnd) const;

    const TNotifyEvent& GetOnOfficeThemeChange() const { return FOnOfficeThemeChange; }
    void SetOnOfficeThemeChange(const TNotifyEvent& Value) { FOnOfficeThemeChange = Value; }

    // The watch thread, null without an office key to watch.
    TRegMonitorThread* RegMonitorThread = nullptr;
    TThemeNotifierWindow* GetNotifierWindow() const { return FNotifier; }

private:
    void DoOfficeThemeChange(TObject* Sender);

    TThemeNotifierWindow* FNotifier = nullptr;
    TNotifyEvent FOnOfficeThemeChange;
    std::vector<HWND> FWindows;
};

// The process-wide notifier, made on first call; owned by the main form when
// it has its window, else by AOwner.
TThemeNotifier* ThemeNotifierInstance(TComponent* AOwner);

// Handles a styler window's theme message: for WM_THEMECHANGED, and for
// WM_REGMONITORCHANGE when HearsOfficeTheme, fires Handler. False when the
// handler freed Window, which must then not be touched again.
bool FireThemeChange(TWinControl* Window, const TMessage& Message, const TNotifyEvent& Handler,
                     bool HearsOfficeTheme);

class TThemeFollower;

// The base of a styler's hidden theme window: tells its follower when its
// window is made.
class TThemeFollowerWindow : public TWinControl {
    T_CLASS(TThemeFollowerWindow, TWinControl)
public:
    using TWinControl::TWinControl;

protected:
    void CreateWnd() override;

private:
    friend class TThemeFollower;
    TThemeFollower* FFollower = nullptr;
};

// How a styler follows the theme: its hidden window (of the styler unit's own
// class, owned by the styler, parented to the first windowed control among
// the styler's owners, else parentless) and its window's registration with
// the process-wide notifier, which outlives every styler and must never send
// to a window that is gone. The styler holds one and passes its Notification
// on; going, the follower leaves the notifier and silences the window.
class TThemeFollower {
public:
    explicit TThemeFollower(TComponent* Styler) : FStyler(Styler) {}
    ~TThemeFollower();
    TThemeFollower(const TThemeFollower&) = delete;
    TThemeFollower& operator=(const TThemeFollower&) = delete;

    // Makes the window, its OnThemeChange bound to Handler.
    template <class TWindow>
    TWindow* MakeWindow(TComponent* AOwner, const TNotifyEvent& Handler) {
        auto* window = Create<TWindow>(FStyler);
        if constexpr (std::is_base_of_v<TThemeFollowerWindow, TWindow>) window->FFollower = this;
        Place(window, AOwner);
        window->OnThemeChange = Handler;
        FHandler = &window->OnThemeChange;
        return window;
    }
    // Registers the window with the notifier (once) or leaves it. A theme
    // window not made yet, whose form has no window either, is registered
    // when it is made, with its form's window at the latest.
    void Register(bool On);
    // The window was made (TThemeFollowerWindow).
    void WindowMade();
    void Notification(TComponent* AComponent, TOperation Operation);

    TWinControl* Window() const { return FWindow; }
    TThemeNotifier* Notifier() const { return FNotifier; }

private:
    void Place(TWinControl* Window, TComponent* AOwner);

    TComponent* FStyler;
    TWinControl* FWindow = nullptr;
    TNotifyEvent* FHandler = nullptr;  // the window's, while it lives
    TThemeNotifier* FNotifier = nullptr;
    HWND FRegisteredWnd = nullptr;
    bool FRegisterWhenMade = false;
};
