// The clipboard: text in and out, opened for the time of one operation or
// for a group of them (Open ... Close).
#pragma once

#include "Classes.h"

T_EXCEPTION(EClipboardException, Exception);

class TClipboard : public TPersistent {
    T_CLASS(TClipboard, TPersistent)
public:
    TClipboard() = default;
    ~TClipboard() override;

    // Opens the clipboard (nested calls count); EClipboardException
    // "Cannot open clipboard" when another program keeps it open.
    void Open();
    void Close();
    // Empties the clipboard.
    void Clear();
    bool HasFormat(UINT Format) const { return IsClipboardFormatAvailable(Format) != 0; }

    // The text on the clipboard ("" when there is none); setting replaces
    // the whole content with the text.
    String GetAsText();
    void SetAsText(const String& Value);

private:
    // Empties the clipboard once per Open, before the first data is put.
    void Adding();
    HWND Window();

    HWND FWindow = nullptr;
    int FOpenRefCount = 0;
    bool FEmptied = false;
};

// The process's clipboard object, made on first use.
TClipboard* Clipboard();
// Replaces it (tests, or a derived class); returns the old one.
TClipboard* SetClipboard(TClipboard* NewClipboard);
