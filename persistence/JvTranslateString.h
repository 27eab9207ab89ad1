// Expansion of %NAME% placeholders: application and company name, versions,
// date and time, executable paths, the owning form's name and caption, and
// the screen and desktop sizes.
#pragma once

#include "JvComponent.h"

using TProcessCommandEvent =
    Delegate<void(TObject* Sender, const String& Command, String& CommandResult, bool& Changed)>;
T_EVENT_INFO(TProcessCommandEvent,
             L"Sender: TObject; const Command: string; var CommandResult: string; var Changed: Boolean")

class TJvTranslateString : public TJvComponent {
    T_PUBLISHED_CLASS(TJvTranslateString, TJvComponent)
public:
    explicit TJvTranslateString(TComponent* AOwner);

    // The input with every recognised placeholder replaced. A delimiter
    // without its closing partner stays in the text as it stood.
    String TranslateString(const String& InString);
    // The same, telling whether at least one placeholder was replaced.
    String TranslateString(const String& InString, bool& Changed);

    const String& GetDateFormat() const { return FDateFormat; }
    void SetDateFormat(const String& Value);
    wchar_t GetDateSeparator() const { return FDateSeparator; }
    void SetDateSeparator(wchar_t Value) { FDateSeparator = Value; }
    const String& GetDateTimeFormat() const { return FDateTimeFormat; }
    void SetDateTimeFormat(const String& Value) { FDateTimeFormat = Value; }
    const String& GetLeftDelimiter() const { return FLeftDelimiter; }
    void SetLeftDelimiter(const String& Value) { FLeftDelimiter = Value; }
    const String& GetRightDelimiter() const { return FRightDelimiter; }
    void SetRightDelimiter(const String& Value) { FRightDelimiter = Value; }
    const String& GetTimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const String& Value);
    wchar_t GetTimeSeparator() const { return FTimeSeparator; }
    void SetTimeSeparator(wchar_t Value) { FTimeSeparator = Value; }

    TProcessCommandEvent OnProcessCommand;

private:
    String ProcessCommand(const String& Command, bool& Handled, String& LastResult);
    String VersionValue(bool& HandledFlag, String& Cache, const wchar_t* Key, const wchar_t* Name,
                        const wchar_t* Default);
    String OwnerFormText(bool Caption) const;
    String Translate(const String& InString, bool* Changed);

    bool FAppNameHandled = false;
    String FAppName;
    bool FCompanyNameHandled = false;
    String FCompanyName;
    bool FFileVersionHandled = false;
    String FFileVersion;
    bool FProductVersionHandled = false;
    String FProductVersion;
    String FDateFormat;
    wchar_t FDateSeparator = 255;
    wchar_t FTimeSeparator = 255;
    String FDateTimeFormat;
    String FLeftDelimiter;
    String FRightDelimiter;
    String FTimeFormat;
};
