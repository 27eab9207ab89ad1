// The office hint data that items of the application menu carry. The
// foundation's AdvHintInfo unit holds the class; until it stands, the least
// of it that the menu needs is kept here (title, notes, help line).
#pragma once

#if __has_include("AdvHintInfo.h")
#include "AdvHintInfo.h"
#else
#include "Classes.h"
#include "Lists.h"

class TAdvHintInfo : public TPersistent {
    T_CLASS(TAdvHintInfo, TPersistent)
public:
    TAdvHintInfo();
    ~TAdvHintInfo() override;
    void Assign(TPersistent* Source) override;

    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    TStringList* GetNotes() const { return FNotes; }
    void SetNotes(TStringList* Value);
    const String& GetWideTitle() const { return FWideTitle; }
    void SetWideTitle(const String& Value) { FWideTitle = Value; }
    const String& GetWideNotes() const { return FWideNotes; }
    void SetWideNotes(const String& Value) { FWideNotes = Value; }
    bool GetShowHelp() const { return FShowHelp; }
    void SetShowHelp(bool Value) { FShowHelp = Value; }

private:
    String FTitle;
    TStringList* FNotes;
    String FWideTitle;
    String FWideNotes;
    bool FShowHelp = false;
};
#define OFFICE_HINT_INFO_HERE 1
#endif
