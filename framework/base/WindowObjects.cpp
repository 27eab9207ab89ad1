#include "WindowObjects.h"

#include "SysUtils.h"

#include <map>
#include <mutex>
#include <unordered_map>

// ---------------------------------------------------------------------------
// The mapping

namespace {
const wchar_t kObjectProp[] = L"TervaneObject";

// What the properties of this module's windows hold, kept beside them: every
// message of a framework window looks its object up, and reading a window
// property is a round trip to the window server. The property stays the
// mapping (it is set and removed with every entry here); the copy only
// answers for windows it knows.
std::mutex& ObjectsLock() {
    static auto* lock = new std::mutex();  // made on first use; outlives every window
    return *lock;
}
std::unordered_map<HWND, TObject*>& KnownObjects() {
    static auto* known = new std::unordered_map<HWND, TObject*>();  // outlives every window
    return *known;
}
}  // namespace

void SetWindowObject(HWND Wnd, TObject* Object) {
    if (!Wnd) return;
    {
        std::lock_guard<std::mutex> guard(ObjectsLock());
        if (Object)
            KnownObjects()[Wnd] = Object;
        else
            KnownObjects().erase(Wnd);
    }
    if (Object)
        SetPropW(Wnd, kObjectProp, Object);
    else
        RemovePropW(Wnd, kObjectProp);
}

TObject* GetWindowObject(HWND Wnd) {
    if (!Wnd) return nullptr;
    {
        std::lock_guard<std::mutex> guard(ObjectsLock());
        auto it = KnownObjects().find(Wnd);
        if (it != KnownObjects().end()) return it->second;
    }
    // A property of another process's window holds that process's pointer.
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(Wnd, &pid) || pid != GetCurrentProcessId()) return nullptr;
    return static_cast<TObject*>(GetPropW(Wnd, kObjectProp));
}

void RemoveWindowObject(HWND Wnd) {
    if (!Wnd) return;
    {
        std::lock_guard<std::mutex> guard(ObjectsLock());
        KnownObjects().erase(Wnd);
    }
    RemovePropW(Wnd, kObjectProp);
}

namespace {
thread_local TWindowCreation* currentCreation = nullptr;
}  // namespace

TWindowCreation::TWindowCreation(TObject* Object) : FObject(Object), FOuter(currentCreation) {
    currentCreation = this;
}

TWindowCreation::~TWindowCreation() { currentCreation = FOuter; }

TObject* TWindowCreation::Current() { return currentCreation ? currentCreation->FObject : nullptr; }

TObject* BindWindowAtCreation(HWND Wnd) {
    // Only this module's window procedures bind, and every window they serve
    // was bound through here: the copy alone answers, and a window it does
    // not know is the one being made (no property lookup, a round trip to
    // the window server on each new window's first message).
    {
        std::lock_guard<std::mutex> guard(ObjectsLock());
        auto it = KnownObjects().find(Wnd);
        if (it != KnownObjects().end()) return it->second;
    }
    TWindowCreation* creation = currentCreation;
    if (!creation || creation->FBound || !creation->FObject) return nullptr;
    creation->FBound = true;
    SetWindowObject(Wnd, creation->FObject);
    return creation->FObject;
}

// ---------------------------------------------------------------------------
// Window classes

void RegisterWindowClass(const WNDCLASSW& WindowClass) {
    if (!RegisterClassW(&WindowClass)) RaiseLastOSError();
}

const wchar_t* RegisterObjectWindowClass(TClass Class, WNDPROC Proc, UINT Style, HCURSOR Cursor) {
    struct TRegistered {
        WNDPROC Proc;
        UINT Style;
    };
    static std::mutex lock;
    static std::map<TClass, TRegistered> registered;
    std::lock_guard<std::mutex> guard(lock);
    auto it = registered.find(Class);
    if (it != registered.end()) {
        if (it->second.Proc != Proc || it->second.Style != Style)
            throw EOSError(String(L"Window class ") + Class->Name + L" registered twice differently");
        return Class->Name;
    }
    WNDCLASSW wc{};
    wc.style = Style;
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = Cursor;
    wc.lpszClassName = Class->Name;
    RegisterWindowClass(wc);
    registered.emplace(Class, TRegistered{Proc, Style});
    return Class->Name;
}

// ---------------------------------------------------------------------------
// Utility windows. The window's object holds its method.

namespace {

class TUtilWindow : public TObject {
    T_CLASS(TUtilWindow, TObject)
public:
    explicit TUtilWindow(const TWndMethod& method) : FMethod(method) {}
    TWndMethod FMethod;
};

LRESULT CALLBACK UtilWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* window = static_cast<TUtilWindow*>(GetWindowObject(wnd));
    if (msg == WM_NCDESTROY && window) {
        // Destroyed without DeallocateHWnd (its thread ended).
        RemoveWindowObject(wnd);
        delete window;
        window = nullptr;
    }
    if (!window || !window->FMethod) return DefWindowProcW(wnd, msg, wp, lp);
    // A copy: the method may deallocate its own window.
    TWndMethod method = window->FMethod;
    TMessage message{msg, wp, lp, 0};
    method(message);
    return message.Result;
}

}  // namespace

String WindowCreationFailure() {
    DWORD error = GetLastError();
    return error ? SysErrorMessage(error) : String(L"the system made no window (is there a display?)");
}

namespace {

// The method is mapped once the window exists: it learns its window from
// the result, so creation messages get default handling.
HWND MakeUtilWindow(const TWndMethod& Method, DWORD ExStyle, HWND Parent) {
    const wchar_t* windowClass = RegisterObjectWindowClass(TUtilWindow::StaticClass(), UtilWindowProc);
    SetLastError(0);
    HWND wnd = CreateWindowExW(ExStyle, windowClass, L"", WS_POPUP, 0, 0, 0, 0, Parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!wnd) throw EOutOfResources(L"Error creating window: " + WindowCreationFailure());
    SetWindowObject(wnd, new TUtilWindow(Method));
    return wnd;
}

}  // namespace

HWND AllocateHWnd(const TWndMethod& Method) {
    // A hidden top-level window rather than a message-only one, so that it
    // also hears broadcasts (setting and colour changes).
    return MakeUtilWindow(Method, WS_EX_TOOLWINDOW, nullptr);
}

HWND AllocateMessageHWnd(const TWndMethod& Method) { return MakeUtilWindow(Method, 0, HWND_MESSAGE); }

void DeallocateHWnd(HWND Wnd) {
    if (!Wnd) return;
    auto* window = dynamic_cast<TUtilWindow*>(GetWindowObject(Wnd));
    RemoveWindowObject(Wnd);
    DestroyWindow(Wnd);
    delete window;
}
