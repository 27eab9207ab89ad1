#include "JclStrings.h"

#include <algorithm>
#include <vector>

#include "Lists.h"

namespace {

// The character-type and upper-case maps, built on first use: one system call
// each over all 65,536 code units gives the same entries as one call per
// character.
struct TCharMaps {
    std::vector<WORD> Types;
    std::vector<wchar_t> Upper;

    TCharMaps() : Types(65536), Upper(65536) {
        std::vector<wchar_t> all(65536);
        for (size_t c = 0; c < all.size(); ++c) all[c] = static_cast<wchar_t>(c);
        GetStringTypeExW(LOCALE_USER_DEFAULT, CT_CTYPE1, all.data(), static_cast<int>(all.size()), Types.data());
        Upper = all;
        CharUpperBuffW(Upper.data(), static_cast<DWORD>(Upper.size()));
    }
};

const TCharMaps& CharMaps() {
    static const TCharMaps maps;
    return maps;
}

int Length(const String& s) { return static_cast<int>(s.size()); }

}  // namespace

WORD CharTypeFlags(wchar_t c) { return CharMaps().Types[static_cast<uint16_t>(c)]; }

wchar_t CharToUpper(wchar_t c) { return CharMaps().Upper[static_cast<uint16_t>(c)]; }

String TextToUpper(const String& text) {
    String r = text;
    TextToUpperInPlace(r);
    return r;
}

void TextToUpperInPlace(String& text) {
    const TCharMaps& maps = CharMaps();
    for (wchar_t& c : text) c = maps.Upper[static_cast<uint16_t>(c)];
}

int FindTextNoCase(const String& sought, const String& text) {
    if (sought.empty()) return 0;
    size_t p = TextToUpper(text).find(TextToUpper(sought));
    return p == String::npos ? 0 : static_cast<int>(p) + 1;
}

int FindTextFrom(const String& sought, const String& text, int start) {
    if (sought.empty() || text.empty()) return 0;
    if (start < 1) start = 1;
    int hit = FindTextNoCase(sought, TextRestFrom(text, start));
    return hit ? hit + start - 1 : 0;
}

String TextBefore(const String& sought, const String& text) {
    int p = FindTextFrom(sought, text, 1);
    return p ? TextLeft(text, p - 1) : text;
}

String TextLeft(const String& text, int count) { return TextMid(text, 1, count); }

String TextMid(const String& text, int start, int count) {
    if (start < 1) start = 1;
    if (count <= 0 || start > Length(text)) return String();
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

String TextRestFrom(const String& text, int start) {
    if (start < 1) start = 1;
    if (start > Length(text)) return String();
    return text.substr(static_cast<size_t>(start - 1));
}

int FirstCharPos(const String& text, wchar_t c, int start) {
    if (start < 1 || start > Length(text)) return 0;
    for (int i = start; i <= Length(text); ++i)
        if (text[static_cast<size_t>(i - 1)] == c) return i;
    return 0;
}

int LastCharPos(const String& text, wchar_t c, int start) {
    if (start < 1 || start > Length(text)) return 0;
    for (int i = Length(text); i >= start; --i)
        if (text[static_cast<size_t>(i - 1)] == c) return i;
    return 0;
}

String ReplaceTextChar(const String& text, wchar_t c, wchar_t replacement) {
    String r = text;
    std::replace(r.begin(), r.end(), c, replacement);
    return r;
}

void CutAtFirstNull(String& text) {
    size_t p = text.find(L'\0');
    if (p != String::npos) text.resize(p);
}

String EnsureTextSuffix(const String& suffix, const String& text) {
    if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        return text;
    return text + suffix;
}

void ReplaceText(String& text, const String& sought, const String& replacement, TReplaceTextFlags flags) {
    if (sought.empty()) {
        if (!text.empty()) throw EJclStringError(L"Search string cannot be blank");
        text = replacement;
        return;
    }
    if (text.empty()) return;

    const bool ignoreCase = flags.Contains(rtIgnoreCase);
    const bool replaceAll = flags.Contains(rtReplaceAll);
    const String key = ignoreCase ? TextToUpper(sought) : sought;
    auto same = [&](wchar_t t, wchar_t k) { return (ignoreCase ? CharToUpper(t) : t) == k; };

    String result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (same(text[i], key[0]) && text.size() - i >= key.size()) {
            size_t k = 1;
            while (k < key.size() && same(text[i + k], key[k])) ++k;
            if (k == key.size()) {
                result += replacement;
                i += key.size();
                if (!replaceAll) {
                    result.append(text, i, String::npos);
                    break;
                }
                continue;
            }
        }
        result += text[i++];
    }
    text = std::move(result);
}

void SplitTextToList(const String& text, const String& separator, TStrings* list, bool keepEmpty) {
    list->BeginUpdate();
    {
        TScopeExit endUpdate([&] { list->EndUpdate(); });
        list->Clear();
        String rest = text;
        size_t p;
        while (!separator.empty() && (p = rest.find(separator)) != String::npos) {
            String piece = rest.substr(0, p);
            if (keepEmpty || !piece.empty()) list->Add(piece);
            rest.erase(0, p + separator.size());
        }
        if (!rest.empty()) list->Add(rest);
    }
}

void MoveTextChars(const String& source, int sourceIndex, String& dest, int destIndex, int count) {
    if (sourceIndex < 0 || destIndex < 0 || count <= 0) return;
    const int available =
        std::min(Length(source) - sourceIndex, Length(dest) - destIndex);
    const int n = std::min(count, available);
    if (n <= 0) return;
    std::copy_n(source.begin() + sourceIndex, n, dest.begin() + destIndex);
}
