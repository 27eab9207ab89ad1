// A second program saving one form's list, for the tests of saves made by
// two programs at once: form_saver <registry key> <letter> <milliseconds>
// saves its form's recent list below the key once and then again and again
// for the time given, a list of another length in each round
// (RecentListForm.h). It exits 0 when every save went through, 1 when one
// failed.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "JvAppRegistryStorage.h"
#include "RecentListForm.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    const wchar_t letter = argv[2][0];
    const uint64_t ms = static_cast<uint64_t>(std::wcstoul(argv[3], nullptr, 10));
    InitializeApplication();
    try {
        auto* storage = Create<TJvAppRegistryStorage>(nullptr);
        storage->SetRoot(argv[1]);
        {
            TRecentListForm form(storage);
            // A form storage writes its settings only once they were restored.
            form.FormStorage->RestoreFormPlacement();
            const uint64_t start = GetTickCount64();
            int round = 0;
            do {
                form.Fill(letter, round++);
                form.FormStorage->SaveFormPlacement();
            } while (GetTickCount64() - start < ms);
        }
        Free(storage);
    } catch (const Exception&) {
        return 1;
    }
    return 0;
}
