// The office hint of a control or item: a bold title, notes (plain or
// HTML-formatted), a picture beside the notes and an optional help line.
// Every control of the library publishes one as its OfficeHint property.
#pragma once

#include "GDIPicture.h"
#include "Lists.h"

class TAdvHintInfo : public TPersistent {
    T_PUBLISHED_CLASS(TAdvHintInfo, TPersistent)
public:
    TAdvHintInfo();
    ~TAdvHintInfo() override;

    // Copies title, notes, help flag, picture and the wide texts of another
    // hint info; any other source is ignored.
    void Assign(TPersistent* Source) override;
    // No title and no notes (the wide texts are not looked at).
    bool IsEmpty() const;

    TGDIPPicture* GetPicture() const { return FPicture; }
    void SetPicture(TGDIPPicture* Value);  // copies
    bool GetShowHelp() const { return FShowHelp; }
    void SetShowHelp(bool Value) { FShowHelp = Value; }
    // HTML-formatted when the text holds "</".
    TStrings* GetNotes() const { return FNotes; }
    void SetNotes(TStrings* Value);  // copies
    String GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    // Used when Title, or Notes, is empty.
    String GetWideTitle() const { return FWideTitle; }
    void SetWideTitle(const String& Value) { FWideTitle = Value; }
    String GetWideNotes() const { return FWideNotes; }
    void SetWideNotes(const String& Value) { FWideNotes = Value; }

private:
    TGDIPPicture* FPicture;
    bool FShowHelp = false;
    TStringList* FNotes;
    String FTitle;
    String FWideTitle;
    String FWideNotes;
};
