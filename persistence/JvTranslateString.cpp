#include "JvTranslateString.h"

#include "Forms.h"
#include "JclFileUtils.h"
#include "Lists.h"
#include "ModuleName.h"

#include <memory>

namespace {

String ExeFileName() { return GetModuleName(nullptr); }

String ExeBaseName() { return ChangeFileExt(ExtractFileName(ExeFileName()), String()); }

// Upper-case ASCII letters, then trim characters up to and including the blank.
String CompareForm(const String& Command) { return Trim(UpperCase(Command)); }

}  // namespace

TJvTranslateString::TJvTranslateString(TComponent* AOwner)
    : TJvComponent(AOwner),
      FDateFormat(L"dd_mm_yyyy"),
      FDateTimeFormat(L"dd_mm_yyyy hh_nn_ss"),
      FLeftDelimiter(L"%"),
      FRightDelimiter(L"%"),
      FTimeFormat(L"hh_nn_ss") {}

void TJvTranslateString::SetDateFormat(const String& Value) {
    FDateFormat = Value;
    if (FDateSeparator == 255)
        for (wchar_t c : Value)
            if (c < L'0' || c > L'9') {
                FDateSeparator = c;
                break;
            }
}

void TJvTranslateString::SetTimeFormat(const String& Value) {
    FTimeFormat = Value;
    if (FTimeSeparator == 255)
        for (wchar_t c : Value)
            if (c < L'0' || c > L'9') {
                FTimeSeparator = c;
                break;
            }
}

String TJvTranslateString::VersionValue(bool& HandledFlag, String& Cache, const wchar_t* Key, const wchar_t* Name,
                                        const wchar_t* Default) {
    if (HandledFlag) return Cache;
    std::unique_ptr<TJclFileVersionInfo> info;
    try {
        info = std::make_unique<TJclFileVersionInfo>(ExeFileName());
    } catch (EJclFileVersionInfoError&) {
        Cache = Default;
        HandledFlag = true;
        String text = Format(L"The Default Root Value \"%0:s\" has been replaced with \"%1:s\".", {Name, Default}) +
                      L"\r\nPlease change the value in the FileVersionInfo Project Properties.";
        MessageBoxW(nullptr, text.c_str(), L"", MB_OK | MB_ICONINFORMATION);
        return Cache;
    }
    TStrings* items = info->Items();
    Cache = items->Values(Key);
    HandledFlag = true;
    return Cache;
}

String TJvTranslateString::OwnerFormText(bool Caption) const {
    for (TComponent* c = Owner(); c; c = c->Owner())
        if (auto* form = dynamic_cast<TCustomForm*>(c)) return Caption ? form->GetCaption() : form->GetName();
    return String();
}

String TJvTranslateString::ProcessCommand(const String& Command, bool& Handled, String& LastResult) {
    const String name = CompareForm(Command);
    Handled = true;
    String& value = LastResult;
    if (name == L"APPL_NAME") {
        value = VersionValue(FAppNameHandled, FAppName, L"ProductName", L"APPL_NAME", L"MyApplication");
        if (value.empty()) value = ExeBaseName();
    } else if (name == L"COMPANY_NAME")
        value = VersionValue(FCompanyNameHandled, FCompanyName, L"CompanyName", L"COMPANY_NAME", L"MyCompany");
    else if (name == L"FILEVERSION")
        value = VersionValue(FFileVersionHandled, FFileVersion, L"FileVersion", L"FILEVERSION", L"0.0.0.0");
    else if (name == L"PRODUCTVERSION")
        value = VersionValue(FProductVersionHandled, FProductVersion, L"ProductVersion", L"PRODUCTVERSION",
                             L"0.0.0.0");
    else if (name == L"DATE")
        value = FormatDateTime(FDateFormat, Now());
    else if (name == L"TIME")
        value = FormatDateTime(FTimeFormat, Now());
    else if (name == L"DATETIME")
        value = FormatDateTime(FDateTimeFormat, Now());
    else if (name == L"EXENAME")
        value = ExeFileName();
    else if (name == L"FILENAME")
        value = ExeBaseName();
    else if (name == L"FULLDIREXE")
        value = ExcludeTrailingPathDelimiter(ExtractFilePath(ExeFileName()));
    else if (name == L"FORMNAME")
        value = OwnerFormText(false);
    else if (name == L"FORMCAPTION")
        value = OwnerFormText(true);
    else if (name == L"SCREENSIZE")
        value = Format(L"%dx%d", {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    else if (name == L"DESKTOPSIZE")
        value = Format(L"%dx%d", {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)});
    else
        Handled = false;
    if (OnProcessCommand) OnProcessCommand(this, name, value, Handled);
    return value;
}

// Both overloads keep a left delimiter that no right delimiter follows, so a
// lone "%" in a root or a path survives expansion.
String TJvTranslateString::Translate(const String& InString, bool* Changed) {
    if (Changed) *Changed = false;
    String result;
    String input = InString;
    String last;
    if (FLeftDelimiter.empty() || FRightDelimiter.empty()) return InString;
    while (!input.empty()) {
        size_t l = input.find(FLeftDelimiter);
        if (l == String::npos) {
            result += input;
            break;
        }
        result += input.substr(0, l);
        input.erase(0, l + FLeftDelimiter.size());
        size_t r = input.find(FRightDelimiter);
        if (r == String::npos) {
            result += FLeftDelimiter + input;
            break;
        }
        String name = input.substr(0, r);
        bool handled = false;
        String value = ProcessCommand(name, handled, last);
        if (handled) {
            result += value;
            input.erase(0, r + FRightDelimiter.size());
            if (Changed) *Changed = true;
        } else {
            // The right delimiter may open the next placeholder.
            result += name;
            input.erase(0, r);
        }
    }
    return result;
}

String TJvTranslateString::TranslateString(const String& InString) { return Translate(InString, nullptr); }

String TJvTranslateString::TranslateString(const String& InString, bool& Changed) {
    return Translate(InString, &Changed);
}

T_PUBLISHED(TJvTranslateString) {
    P.Unit(L"JvTranslateString");
    P.Prop(L"DateFormat", &C::GetDateFormat, &C::SetDateFormat);
    P.Prop(L"DateSeparator", &C::GetDateSeparator, &C::SetDateSeparator);
    P.Prop(L"DateTimeFormat", &C::GetDateTimeFormat, &C::SetDateTimeFormat);
    P.Prop(L"LeftDelimiter", &C::GetLeftDelimiter, &C::SetLeftDelimiter);
    P.Prop(L"RightDelimiter", &C::GetRightDelimiter, &C::SetRightDelimiter);
    P.Prop(L"TimeFormat", &C::GetTimeFormat, &C::SetTimeFormat);
    P.Prop(L"TimeSeparator", &C::GetTimeSeparator, &C::SetTimeSeparator);
    P.Prop(L"OnProcessCommand", &C::OnProcessCommand);
}
