#include "IniFiles.h"

#include <vector>

#include "Lists.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// TCustomIniFile

int32_t TCustomIniFile::ReadInteger(const String& Section, const String& Ident, int32_t Default) {
    String text = ReadString(Section, Ident, L"");
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        text = L"$" + text.substr(2);
    return StrToIntDef(text, Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, int32_t Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
    WriteString(Section, Ident, Value ? L"1" : L"0");
}

double TCustomIniFile::ReadFloat(const String& Section, const String& Ident, double Default) {
    String text = ReadString(Section, Ident, L"");
    double value;
    if (!text.empty() && TryStrToFloat(text, value)) return value;
    return Default;
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Ident, double Value) {
    WriteString(Section, Ident, FloatToStr(Value));
}

void TCustomIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
    TStringList keys;
    ReadSection(Section, &keys);
    Strings->BeginUpdate();
    {
        TScopeExit cleanup([&] { Strings->EndUpdate(); });
        Strings->Clear();
        for (int32_t i = 0; i < keys.Count(); ++i)
            Strings->Add(keys[i] + L"=" + ReadString(Section, keys[i], L""));
    }
}

bool TCustomIniFile::SectionExists(const String& Section) {
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.IndexOf(Ident) >= 0;
}

// ---------------------------------------------------------------------------
// TIniFile

namespace {

// A NUL-separated list from GetPrivateProfileString (section or ident names),
// read with a buffer that grows until the whole list fits.
void ReadProfileList(const wchar_t* section, const String& fileName, TStrings* Strings) {
    std::vector<wchar_t> buf(16384);
    DWORD n;
    for (;;) {
        n = GetPrivateProfileStringW(section, nullptr, nullptr, buf.data(), static_cast<DWORD>(buf.size()),
                                     fileName.c_str());
        // A list that does not fit comes back cut, with the length size - 2.
        if (n + 2 < buf.size()) break;
        buf.resize(buf.size() * 2);
    }
    Strings->BeginUpdate();
    Strings->Clear();
    for (const wchar_t* p = buf.data(); p < buf.data() + n && *p; p += wcslen(p) + 1) Strings->Add(p);
    Strings->EndUpdate();
}

[[noreturn]] void WriteError(const String& fileName) {
    throw EIniFileException(L"Unable to write to " + fileName);
}

}  // namespace

TIniFile::~TIniFile() { UpdateFile(); }

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    wchar_t buf[2048];
    DWORD n = GetPrivateProfileStringW(Section.c_str(), Ident.c_str(), Default.c_str(), buf, 2048,
                                       GetFileName().c_str());
    return String(buf, n);
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    if (!WritePrivateProfileStringW(Section.c_str(), Ident.c_str(), Value.c_str(), GetFileName().c_str()))
        WriteError(GetFileName());
}

void TIniFile::ReadSection(const String& Section, TStrings* Strings) {
    ReadProfileList(Section.c_str(), GetFileName(), Strings);
}

void TIniFile::ReadSections(TStrings* Strings) { ReadProfileList(nullptr, GetFileName(), Strings); }

void TIniFile::EraseSection(const String& Section) {
    if (!WritePrivateProfileStringW(Section.c_str(), nullptr, nullptr, GetFileName().c_str()))
        WriteError(GetFileName());
}

void TIniFile::DeleteKey(const String& Section, const String& Ident) {
    WritePrivateProfileStringW(Section.c_str(), Ident.c_str(), nullptr, GetFileName().c_str());
}

void TIniFile::UpdateFile() { WritePrivateProfileStringW(nullptr, nullptr, nullptr, GetFileName().c_str()); }
