// One hundred value exchanges through Vantlink.dll against the unit
// simulator: the wall time against the protocol's floor of a 100 ms pause per
// exchange. Prints the figures; judging them is left to the reader.
#include "UnitSimulator.h"
#include "Vantlink.h"

#include <cstdio>
#include <string>

namespace {

constexpr int Exchanges = 100;
constexpr double FloorMsPerExchange = 100.0;

double NowMs() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

template <class T>
T Operation(HMODULE dll, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

}  // namespace

int main() {
    wchar_t path[MAX_PATH];
    DWORD len = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dllPath(path, len);
    dllPath = dllPath.substr(0, dllPath.find_last_of(L'\\') + 1) + L"Vantlink.dll";
    HMODULE dll = LoadLibraryW(dllPath.c_str());
    if (!dll) {
        std::printf("ClientBench: cannot load Vantlink.dll beside the benchmark\n");
        return 1;
    }
    auto openConnection = Operation<TOpenConnection>(dll, "_OpenConnection");
    auto closeConnection = Operation<TCloseConnection>(dll, "_CloseConnection");
    auto getError = Operation<TGetError>(dll, "_GetError");
    auto getValue = Operation<TGetValue>(dll, "_GetValue");

    testsupport::UnitSimulator unit;
    unit.SetValue(12, 0, 7);
    VantlinkHandle handle = openConnection("127.0.0.1", unit.Port());

    int failures = 0;
    double minMs = 1e9, maxMs = 0;
    double start = NowMs();
    for (int i = 0; i < Exchanges; ++i) {
        double t0 = NowMs();
        int value = 0;
        if (getValue(handle, 12, &value) != 0 || value != 7) ++failures;
        double ms = NowMs() - t0;
        if (ms < minMs) minMs = ms;
        if (ms > maxMs) maxMs = ms;
    }
    double wallMs = NowMs() - start;
    const char* lastError = getError(handle);
    std::string error = lastError ? lastError : "";
    closeConnection(handle);
    FreeLibrary(dll);

    double floorMs = Exchanges * FloorMsPerExchange;
    std::printf("ClientBench: %d value exchanges (GetValue) through Vantlink.dll\n", Exchanges);
    std::printf("  wall time        %9.1f ms\n", wallMs);
    std::printf("  floor            %9.1f ms (%d x %.0f ms pause)\n", floorMs, Exchanges, FloorMsPerExchange);
    std::printf("  overhead         %9.1f ms = %.2f %% above the floor (goal: under 5 %%)\n", wallMs - floorMs,
                100.0 * (wallMs - floorMs) / floorMs);
    std::printf("  per exchange     %9.2f ms mean, %.2f min, %.2f max\n", wallMs / Exchanges, minMs, maxMs);
    std::printf("  failed exchanges %9d%s%s\n", failures, error.empty() ? "" : ", last error: ", error.c_str());
    return 0;
}
