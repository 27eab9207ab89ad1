#include "FastStringList.h"

#include "IniFiles.h"
#include "SysUtils.h"

#include <cstdio>
#include <map>

char HeldFirstChar(char inFile) {
    switch (inFile) {
        case '~': return ',';
        case '@': return '(';
        case '_': return ')';
        default: return inFile;
    }
}

char FileFirstChar(char held) {
    switch (held) {
        case ',': return '~';
        case '(': return '@';
        case ')': return '_';
        default: return held;
    }
}

TFastLine::TFastLine(std::string_view text) : Text(text) {
    if (!Text.empty()) Text[0] = HeldFirstChar(Text[0]);
}

// ---------------------------------------------------------------------------

TFastStringList::~TFastStringList() {
    // Iteratively: an index has a hundred thousand lines and more.
    while (Head) {
        TFastLine* next = Head->Next;
        delete Head;
        Head = next;
    }
}

TFastLine* TFastStringList::Last() const {
    TFastLine* last = Head;
    while (last && last->Next) last = last->Next;
    return last;
}

void TFastStringList::AddText(std::string_view text) {
    TFastLine* last = Last();
    while (!text.empty()) {
        size_t end = text.find('\n');
        AnsiString line(text.substr(0, end));
        // The writer adds nothing between lines, so every held line carries
        // exactly one newline, also the last line of a file without one.
        line.push_back('\n');
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        TFastLine* node = new TFastLine(line);
        if (last)
            last->Next = node;
        else
            Head = node;
        last = node;
        ++Count;
    }
}

bool TFastStringList::LoadFromFile(const String& fileName) {
    // Text mode, so that CR LF pairs come in as a single LF.
    FILE* f = _wfopen(fileName.c_str(), L"rt");
    if (!f) return false;
    AnsiString text;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool ok = !ferror(f);
    fclose(f);
    if (!ok) return false;
    Count = 0;
    AddText(text);
    return true;
}

AnsiString TFastStringList::Text() const {
    AnsiString text;
    for (const TFastLine* p = Head; p; p = p->Next) {
        size_t at = text.size();
        text += p->Text;
        if (!p->Text.empty()) text[at] = FileFirstChar(text[at]);
    }
    return text;
}

namespace {

bool WriteWhole(const String& fileName, const AnsiString& bytes) {
    FILE* f = _wfopen(fileName.c_str(), L"wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes: a full disk shows here.
    ok = (fclose(f) == 0) && ok;
    return ok;
}

}  // namespace

bool TFastStringList::SaveToFile(const String& fileName) const {
    // A failed or interrupted write must never leave the index truncated:
    // write a temporary file beside it, then put it in the index's place.
    String folder = ExtractFilePath(fileName);
    String temp;
    HANDLE h = CreateTempFileIn(folder, L"als", temp);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    if (!WriteWhole(temp, Text())) {
        DeleteFileW(temp.c_str());
        return false;
    }
    // The installed index stays the file it was: its attributes kept, a
    // read-only one refused, one the IDE holds open rewritten in place.
    return PutFileInPlaceOf(temp, fileName);
}

// ---------------------------------------------------------------------------
// Merge
//
// A line b goes before the first line a of this list with a >= b. That line
// is always greater than every line before it (they all sort below b), so it
// is a record: a line greater than all lines before it. Records appear in
// the list in ascending order, so the first line a >= b is the first record
// >= b, found by a search in an ordered map instead of a scan from the head.
// A merged line becomes a record itself (everything before it sorts below
// it), and the records after it stay records (they are greater than it).
// Each record also keeps the line just before it in the list: a line is only
// ever linked in right before a record or at the end, so that is the one
// place where it changes.

namespace {

struct ByText {
    using is_transparent = void;
    bool operator()(const TFastLine* a, const TFastLine* b) const { return a->Text < b->Text; }
    bool operator()(const TFastLine* a, std::string_view b) const { return std::string_view(a->Text) < b; }
    bool operator()(std::string_view a, const TFastLine* b) const { return a < std::string_view(b->Text); }
};

}  // namespace

void TFastStringList::Merge(const TFastStringList& Other) {
    std::map<TFastLine*, TFastLine* /*line before it*/, ByText> records;
    TFastLine* last = nullptr;
    for (TFastLine* p = Head; p; last = p, p = p->Next)
        if (records.empty() || records.rbegin()->first->Text < p->Text)
            records.emplace_hint(records.end(), p, last);

    int sinceDot = 0;
    for (const TFastLine* b = Other.Head; b; b = b->Next) {
        auto at = records.lower_bound(std::string_view(b->Text));
        if (at == records.end()) {
            TFastLine* node = new TFastLine(b->Text);
            if (last)
                last->Next = node;
            else
                Head = node;
            records.emplace_hint(records.end(), node, last);
            last = node;
        } else if (at->first->Text != b->Text) {
            TFastLine* node = new TFastLine(b->Text);
            TFastLine* before = at->second;
            node->Next = at->first;
            if (before)
                before->Next = node;
            else
                Head = node;
            at->second = node;
            records.emplace_hint(at, node, before);
        }
        if (++sinceDot == 300) {
            printf(".");
            sinceDot = 0;
        }
    }
}
