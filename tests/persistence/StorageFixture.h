// A registry storage rooted at a test-owned key below
// HKEY_CURRENT_USER\Software\TervaneTests, deleted afterwards, and helpers
// that read what was stored with the system calls.
#pragma once

#include <gtest/gtest.h>

#include "JvAppRegistryStorage.h"

namespace storagetest {

class RegistryStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        Key = L"Software\\TervaneTests\\Storage_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
              std::to_wstring(GetTickCount()) + L"_" + std::to_wstring(++n);
        Storage = Create<TJvAppRegistryStorage>(nullptr);
        Storage->SetRoot(Key);
    }
    void TearDown() override {
        Free(Storage);
        RegDeleteTreeW(HKEY_CURRENT_USER, Key.c_str());
    }

    // Kind and raw bytes of a value below the test key; kind 0xFFFFFFFF when absent.
    std::pair<DWORD, std::string> Raw(const String& sub, const String& name) const {
        BYTE data[1024];
        DWORD kind = 0, size = sizeof data;
        String k = sub.empty() ? Key : Key + L"\\" + sub;
        if (RegGetValueW(HKEY_CURRENT_USER, k.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &kind, data, &size) !=
            ERROR_SUCCESS)
            return {0xFFFFFFFF, std::string()};
        return {kind, std::string(reinterpret_cast<char*>(data), size)};
    }
    String RawText(const String& sub, const String& name) const {
        auto [kind, bytes] = Raw(sub, name);
        if (kind != REG_SZ) return L"<not text>";
        String s(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
        while (!s.empty() && s.back() == 0) s.pop_back();
        return s;
    }
    DWORD RawDword(const String& sub, const String& name) const {
        auto [kind, bytes] = Raw(sub, name);
        if (kind != REG_DWORD) return 0xDEADBEEF;
        DWORD v;
        memcpy(&v, bytes.data(), 4);
        return v;
    }
    bool KeyExists(const String& sub) const {
        HKEY h;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, (Key + L"\\" + sub).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
            return false;
        RegCloseKey(h);
        return true;
    }

    String Key;
    TJvAppRegistryStorage* Storage = nullptr;
};

}  // namespace storagetest
