#include <windows.h>

#include "System.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    MessageBoxW(nullptr, L"Cuebench", L"Cuebench", MB_OK | MB_ICONINFORMATION);
    return 0;
}
