// The help keyword index in memory: a singly linked list of text lines, and
// the merge that puts the lines of one index into another.
#pragma once

#include "System.h"

#include <cstdint>
#include <string>
#include <string_view>

// One line of an index. The text is held with its newline as the last
// character and with its first character mapped (see HeldFirstChar), so that
// ordering and equality are on the held form.
class TFastLine {
public:
    // Copies the text and maps its first character for holding. Text that is
    // already held comes out unchanged.
    explicit TFastLine(std::string_view text);
    TFastLine(const TFastLine&) = delete;
    TFastLine& operator=(const TFastLine&) = delete;

    TFastLine* Next = nullptr;
    AnsiString Text;
};

// The first-character mapping between an index file and memory: '~' is held
// as ',', '@' as '(' and '_' as ')'. Only a line's first character is mapped.
char HeldFirstChar(char inFile);
char FileFirstChar(char held);

// An index held in memory. The list owns its lines.
class TFastStringList {
public:
    TFastStringList() = default;
    TFastStringList(const TFastStringList&) = delete;
    TFastStringList& operator=(const TFastStringList&) = delete;
    ~TFastStringList();

    // Reads the file in text mode (CR LF becomes LF) and appends its lines;
    // Count becomes the number of lines read. False when the file cannot be
    // opened or read; the lines read so far are then not appended.
    bool LoadFromFile(const String& fileName);

    // Writes every line in file form (first characters mapped back) with LF
    // line ends. The file is replaced only once the new contents are written
    // whole: they go to a temporary file in the same folder first. False when
    // that fails; the file is then left as it was.
    bool SaveToFile(const String& fileName) const;

    // Merges the lines of Other into this list. Each line of Other, in order,
    // goes before the first line of this list that sorts above it, or at the
    // end when none does; it is dropped when the first line that does not
    // sort below it is equal to it. Lines of this list keep their places and
    // order. Prints "." after every 300th line of Other. Count is unchanged.
    void Merge(const TFastStringList& Other);

    // Appends the lines of an index text: each is split at LF and kept with
    // exactly one newline (a last line without one gets it), whatever its
    // length. Adds to Count.
    void AddText(std::string_view text);

    // The whole index in file form, as SaveToFile writes it.
    AnsiString Text() const;

    int32_t Count = 0;  // lines appended by the last load
    TFastLine* Head = nullptr;

private:
    TFastLine* Last() const;
};
