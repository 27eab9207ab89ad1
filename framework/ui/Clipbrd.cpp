#include "Clipbrd.h"

#include "SysUtils.h"
#include "Timers.h"

#include <cstring>

namespace {
TClipboard* clipboard = nullptr;
}

TClipboard* Clipboard() {
    if (!clipboard) clipboard = Create<TClipboard>();
    return clipboard;
}

TClipboard* SetClipboard(TClipboard* NewClipboard) {
    TClipboard* old = clipboard;
    clipboard = NewClipboard;
    return old;
}

TClipboard::~TClipboard() {
    if (FOpenRefCount > 0) CloseClipboard();
    if (FWindow) DeallocateHWnd(FWindow);
}

HWND TClipboard::Window() {
    // Data can only be put with an owner window.
    if (!FWindow) FWindow = AllocateHWnd(TWndMethod());
    return FWindow;
}

void TClipboard::Open() {
    if (FOpenRefCount == 0) {
        // Another program may hold the clipboard for a moment.
        bool opened = false;
        for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
            opened = OpenClipboard(Window()) != 0;
            if (!opened) Sleep(10);
        }
        if (!opened) throw EClipboardException(L"Cannot open clipboard: " + SysErrorMessage(GetLastError()));
        FEmptied = false;
    }
    ++FOpenRefCount;
}

void TClipboard::Close() {
    if (FOpenRefCount == 0) return;
    if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
    Open();
    EmptyClipboard();
    FEmptied = true;
    Close();
}

void TClipboard::Adding() {
    if (FOpenRefCount != 0 && !FEmptied) {
        EmptyClipboard();
        FEmptied = true;
    }
}

String TClipboard::GetAsText() {
    Open();
    String result;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Up to the terminating null, and never past the block.
            size_t max = GlobalSize(data) / sizeof(wchar_t);
            size_t n = 0;
            while (n < max && p[n]) ++n;
            result.assign(p, n);
            GlobalUnlock(data);
        }
    }
    Close();
    return result;
}

void TClipboard::SetAsText(const String& Value) {
    Open();
    {
        TScopeExit cleanup([&] { Close(); });
        Adding();
        size_t bytes = (Value.size() + 1) * sizeof(wchar_t);
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
        if (!data) throw EOutOfMemory(L"Out of memory");
        void* p = GlobalLock(data);
        std::memcpy(p, Value.c_str(), bytes);
        GlobalUnlock(data);
        if (!SetClipboardData(CF_UNICODETEXT, data)) {
            GlobalFree(data);
            throw EClipboardException(L"Cannot put text on the clipboard: " + SysErrorMessage(GetLastError()));
        }
    }
}
