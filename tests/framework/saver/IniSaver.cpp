// A second program writing one ini file, for the tests of writes made by two
// programs at once:
//
//   ini_saver <file> <letter> <milliseconds> [pause=<ms>] [keys=<count file>] [profile]
//
// It writes its own section [P<letter>] again and again for the time given.
// By default through one memory ini file, each value a run of the letter
// whose length follows a numbered pattern (keys k0 to k7 over and over), so
// that a line cut short or mixed with another program's shows. It exits 0
// once its last values are saved, 1 when they never were.
//
// keys=<count file>: each save adds a key of its own instead (v0, v1, ...,
// each with its number as value), and the number of keys saved goes into
// the count file, so that a test can count the values that the other
// program's writes lost.
// profile: those keys are written through the system's profile functions,
// each again until a write of it is taken.
// pause=<ms>: each save of the memory ini file waits that long once it has
// read the file and made what it writes, just before it writes it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "IniFiles.h"
#include "SysUtils.h"

namespace {

DWORD GPauseMs = 0;

void Pause() { Sleep(GPauseMs); }

bool SaveAll(TMemIniFile& Ini) {
    // A refused save keeps its changes for the next one.
    for (int attempt = 0; attempt < 100 && Ini.Modified(); ++attempt) {
        try {
            Ini.UpdateFile();
        } catch (const Exception&) {
        }
    }
    return !Ini.Modified();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    const String file = argv[1];
    const wchar_t letter = argv[2][0];
    const uint64_t ms = static_cast<uint64_t>(std::wcstoul(argv[3], nullptr, 10));
    String countFile;
    bool profile = false;
    for (int i = 4; i < argc; ++i) {
        const String arg = argv[i];
        if (arg.rfind(L"pause=", 0) == 0)
            GPauseMs = static_cast<DWORD>(std::wcstoul(arg.c_str() + 6, nullptr, 10));
        else if (arg.rfind(L"keys=", 0) == 0)
            countFile = arg.substr(5);
        else if (arg == L"profile")
            profile = true;
        else
            return 2;
    }
    TIniSaveWriteHookStandIn pause(GPauseMs > 0 ? Pause : nullptr);
    const String section = L"P" + String(1, letter);
    const uint64_t start = GetTickCount64();
    if (countFile.empty()) {
        TMemIniFile ini(file);
        for (int i = 0; GetTickCount64() - start < ms; ++i) {
            ini.WriteString(section, L"k" + IntToStr(i % 8), String(1 + (i * 7) % 50, letter) + L"#" + IntToStr(i));
            try {
                ini.UpdateFile();
            } catch (const Exception&) {
            }
        }
        return SaveAll(ini) ? 0 : 1;
    }

    int saved = 0;
    if (profile) {
        while (GetTickCount64() - start < ms) {
            if (WritePrivateProfileStringW(section.c_str(), (L"v" + IntToStr(saved)).c_str(), IntToStr(saved).c_str(),
                                           file.c_str()))
                ++saved;
        }
    } else {
        TMemIniFile ini(file);
        for (; GetTickCount64() - start < ms; ++saved) {
            ini.WriteString(section, L"v" + IntToStr(saved), IntToStr(saved));
            try {
                ini.UpdateFile();
            } catch (const Exception&) {
            }
        }
        if (!SaveAll(ini)) return 1;
    }
    FILE* out = _wfopen(countFile.c_str(), L"w");
    if (!out) return 1;
    std::fprintf(out, "%d\n", saved);
    return std::fclose(out) == 0 ? 0 : 1;
}
