// A second program saving one ini file, for the tests of saves made by two
// programs at once: ini_saver <file> <letter> <milliseconds> writes its own
// section [P<letter>] again and again through one memory ini file for the
// time given, each value a run of the letter whose length follows a
// numbered pattern, so that a line cut short or mixed with another program's
// shows. It exits 0 once its last values are saved, 1 when they never were.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "IniFiles.h"
#include "SysUtils.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    const String file = argv[1];
    const wchar_t letter = argv[2][0];
    const uint64_t ms = static_cast<uint64_t>(std::wcstoul(argv[3], nullptr, 10));
    const String section = L"P" + String(1, letter);
    TMemIniFile ini(file);
    const uint64_t start = GetTickCount64();
    // A refused save keeps its changes for the next one.
    for (int i = 0; GetTickCount64() - start < ms; ++i) {
        ini.WriteString(section, L"k" + IntToStr(i % 8), String(1 + (i * 7) % 50, letter) + L"#" + IntToStr(i));
        try {
            ini.UpdateFile();
        } catch (const Exception&) {
        }
    }
    for (int attempt = 0; attempt < 100 && ini.Modified(); ++attempt) {
        try {
            ini.UpdateFile();
        } catch (const Exception&) {
        }
    }
    return ini.Modified() ? 1 : 0;
}
