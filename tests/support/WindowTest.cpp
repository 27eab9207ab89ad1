#include "WindowTest.h"

#include "Streaming.h"

#include <cstring>

namespace {

// The flat GDI+ entry points used to write PNG files.
struct GdipStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
extern "C" {
int WINAPI GdiplusStartup(ULONG_PTR* token, const GdipStartupInput* input, void* output);
int WINAPI GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE hpal, void** bitmap);
int WINAPI GdipSaveImageToFile(void* image, const WCHAR* filename, const CLSID* clsidEncoder, const void* params);
int WINAPI GdipDisposeImage(void* image);
}

bool StartGdiPlus() {
    static bool ok = [] {
        ULONG_PTR token = 0;
        GdipStartupInput input;
        return GdiplusStartup(&token, &input, nullptr) == 0;
    }();
    return ok;
}

}  // namespace

namespace testsupport {

MemoryBitmap::MemoryBitmap(int Width, int Height, TColor Fill) : FWidth(Width), FHeight(Height) {
    void* bits = nullptr;
    FBmp = CreateTopDownBitmap32(nullptr, Width, Height, &bits);
    FBits = static_cast<uint32_t*>(bits);
    FDc = CreateCompatibleDC(nullptr);
    FOld = SelectObject(FDc, FBmp);
    this->Fill(Fill);
}

MemoryBitmap::~MemoryBitmap() {
    SelectObject(FDc, FOld);
    DeleteDC(FDc);
    DeleteObject(FBmp);
}

TColor MemoryBitmap::Pixel(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clNone;
    GdiFlush();
    uint32_t v = FBits[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)];
    // DIB pixels are 0x00RRGGBB; a TColor is 0x00BBGGRR.
    return static_cast<TColor>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

void MemoryBitmap::Fill(TColor Color) {
    RECT r{0, 0, FWidth, FHeight};
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
    FillRect(FDc, &r, b);
    DeleteObject(b);
    GdiFlush();
}

int MemoryBitmap::Count(TColor Color, const TRect& R) const {
    int n = 0;
    for (int y = std::max(0, R.Top); y < std::min(FHeight, R.Bottom); ++y)
        for (int x = std::max(0, R.Left); x < std::min(FWidth, R.Right); ++x)
            if (Pixel(x, y) == Color) ++n;
    return n;
}

bool MemoryBitmap::SavePng(const String& Path) const {
    if (!StartGdiPlus()) return false;
    static const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    GdiFlush();
    void* image = nullptr;
    if (GdipCreateBitmapFromHBITMAP(FBmp, nullptr, &image) != 0) return false;
    bool ok = GdipSaveImageToFile(image, Path.c_str(), &png, nullptr) == 0;
    GdipDisposeImage(image);
    return ok;
}

std::unique_ptr<MemoryBitmap> RenderControl(TControl* Control, TColor Background) {
    auto bmp = std::make_unique<MemoryBitmap>(std::max(1, Control->GetWidth()), std::max(1, Control->GetHeight()),
                                              Background);
    Control->PaintTo(bmp->DC(), 0, 0);
    GdiFlush();
    return bmp;
}

void PumpPending() {
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
}

bool CanMakeWindows() {
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe) return false;
    DestroyWindow(probe);
    return true;
}

LRESULT SendMouse(TWinControl* Control, UINT Msg, int X, int Y, WPARAM Keys) {
    TPoint s = Control->ClientToScreen(TPoint(X, Y));
    SetCursorPos(s.X, s.Y);
    return SendMessageW(Control->GetHandle(), Msg, Keys, PointToLParam(TPoint(X, Y)));
}

void PressKey(uint16_t VK, bool Alt) {
    HWND focus = GetFocus();
    UINT down = Alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    UINT up = Alt ? WM_SYSKEYUP : WM_KEYUP;
    LPARAM data = Alt ? 0x20000001 : 1;
    PostMessageW(focus, down, VK, data);
    PostMessageW(focus, up, VK, data | 0xC0000000);
    PumpPending();
}

void SendKey(uint16_t VK, bool Up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK;
    in.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(in));
}

std::unique_ptr<TForm> FormFromText(const String& Text) {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr, 0));
    ReadComponentText(Text, form.get());
    return form;
}

String BuildFolder() {
    wchar_t buf[MAX_PATH * 2];
    DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
    String path(buf, n);
    for (int i = 0; i < 2; ++i) {
        size_t slash = path.find_last_of(L"\\/");
        if (slash == String::npos) break;
        path.resize(slash);
    }
    return path;
}

String SaveControlPng(TControl* Control, const String& Name) {
    String dir = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(dir.c_str(), nullptr);
    String path = dir + L"\\" + Name + L".png";
    auto bmp = RenderControl(Control, clWhite);
    return bmp->SavePng(path) ? path : String();
}

ShownForm::ShownForm(int ClientWidth, int ClientHeight, int Left, int Top) {
    Form = Create<TForm>(nullptr, 0);
    Form->SetBounds(Left, Top, ClientWidth + 16, ClientHeight + 40);
    Form->HandleNeeded();
    Form->SetClientWidth(ClientWidth);
    Form->SetClientHeight(ClientHeight);
    Form->Show();
    PumpPending();
}

ShownForm::~ShownForm() { delete Form; }

void ShownForm::Raise() {
    SetWindowPos(Form->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Form->GetHandle());
    PumpPending();
}

}  // namespace testsupport
