// Cuebench's program entry: the application, the main window, the loop.
#include <windows.h>

#include "CuebenchMain.h"
#include "Forms.h"
#include "JvWndProcHook.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        RegisterCuebenchClasses();
        InitializeApplication();
        Application->SetMainFormOnTaskBar(true);
        TCuebenchFrm* CuebenchFrm = nullptr;
        Application->CreateForm(CuebenchFrm);
        Application->Run();
        // The hook registry and its releaser go with the program, not after
        // it: their windows and records are freed while the application
        // still stands.
        FinalizeWndProcHooks();
    } catch (Exception& E) {
        Application->ShowException(E);
    } catch (...) {
        Exception E(L"");
        Application->ShowException(E);
    }
    return 0;
}
