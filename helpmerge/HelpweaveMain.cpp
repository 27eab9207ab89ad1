// Helpweave: merges a help keyword index file into the help keyword index of
// the installed IDE, after taking a backup of that index.
//
//   Helpweave <als file>
//
// Exit code 0 when merged or when there is no installed IDE or index to
// merge into; 1 for a usage error, a missing or unreadable file, a failed
// backup and an index that could not be written.
#include "FastStringList.h"
#include "Registry.h"
#include "SysUtils.h"

#include <cstdio>

TFastStringList InstalledIndex;
TFastStringList NewIndex;

namespace {

// A value that is not text counts as missing, as a missing value does.
String ReadText(TRegistry& reg, const String& name) {
    try {
        return reg.ReadString(name);
    } catch (const ERegistryException&) {
        return String();
    }
}

// The IDE's root folder from its registry key, empty when it is not
// registered.
String IdeRootDir() {
    // The IDE is a 32-bit program, so on 64-bit Windows its key lies in the
    // registry's 32-bit view. This program is 32-bit too and reads that view
    // anyway; asking for it explicitly keeps a 64-bit build reading the same
    // key.
    TRegistry reg(KEY_READ | KEY_WOW64_32KEY);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // The result is not checked: without the key every value reads as empty.
    reg.OpenKeyReadOnly(L"Software\\Borland\\Delphi\\7.0");
    String root = ReadText(reg, L"RootDir");
    if (root.empty()) {
        // The program lies in the root's "Bin\" folder.
        String bin = ExtractFilePath(ReadText(reg, L"App"));
        if (bin.size() > 4) root = bin.substr(0, bin.size() - 4);
    }
    return root;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc < 2) {
        String name = ChangeFileExt(ExtractFileName(String(argv[0])), L"");
        printf("Usage: %s <als file>\n", StringToAnsi(name).c_str());
        return 1;
    }
    String newPath = ChangeFileExt(String(argv[1]), L".als");
    if (!FileExists(newPath)) {
        printf("Couldn't find als file: %s\n", StringToAnsi(newPath).c_str());
        return 1;
    }

    String root = IdeRootDir();
    if (root.empty()) return 0;
    String installedPath = root + L"\\Help\\d7.als";
    if (!FileExists(installedPath)) return 0;

    if (!CopyFileW(installedPath.c_str(), ChangeFileExt(installedPath, L".~als").c_str(), FALSE)) {
        printf("ERROR: Backup of %s failed!\n", StringToAnsi(installedPath).c_str());
        return 1;
    }

    auto load = [](TFastStringList& list, const String& path) {
        if (list.LoadFromFile(path)) return true;
        printf("ERROR: Couldn't read %s!\n", StringToAnsi(path).c_str());
        return false;
    };
    if (!load(InstalledIndex, installedPath) || !load(NewIndex, newPath)) return 1;

    printf("Merging Als file:\n %s\n into Delphi 7 Als file\n", StringToAnsi(newPath).c_str());
    InstalledIndex.Merge(NewIndex);

    if (!InstalledIndex.SaveToFile(installedPath)) {
        printf("ERROR: Couldn't write %s!\n", StringToAnsi(installedPath).c_str());
        return 1;
    }
    return 0;
}
