// Text and character routines of the support library. Positions are 1-based
// and 0 means "not found"; a character is one UTF-16 code unit. Substrings
// follow the run time's copy rules: a start below 1 counts as 1 (the count is
// not reduced), a start past the end or a negative count gives empty text.
// Case-insensitive comparisons map both sides through the system's upper-case
// mapping of single characters (CharUpperBuffW), nothing locale-aware.
#pragma once

#include "JclBase.h"
#include "JclLogic.h"

class TStrings;

T_EXCEPTION(EJclStringError, EJclError);

// CT_CTYPE1 flags of a character (GetStringTypeExW, LOCALE_USER_DEFAULT).
WORD CharTypeFlags(wchar_t c);
inline bool CharIsDigit(wchar_t c) { return (CharTypeFlags(c) & C1_DIGIT) != 0; }

wchar_t CharToUpper(wchar_t c);
String TextToUpper(const String& text);
void TextToUpperInPlace(String& text);

// Position of the first case-insensitive occurrence of `sought` in `text`; 0
// when `sought` is empty or absent.
int FindTextNoCase(const String& sought, const String& text);
// The same, searching from position `start` on (a start below 1 counts as 1);
// the result is a position in the whole text. 0 when either text is empty.
int FindTextFrom(const String& sought, const String& text, int start);
// The text before the first case-insensitive occurrence of `sought`; the whole
// text when there is none.
String TextBefore(const String& sought, const String& text);

String TextLeft(const String& text, int count);
String TextMid(const String& text, int start, int count);
String TextRestFrom(const String& text, int start);

// First position at or after `start` holding `c`; 0 when start is outside
// 1..length or no such position exists.
int FirstCharPos(const String& text, wchar_t c, int start);
// Last position from the end down to `start` holding `c`; 0 as above.
int LastCharPos(const String& text, wchar_t c, int start);

String ReplaceTextChar(const String& text, wchar_t c, wchar_t replacement);
// Cuts the text at its first null character, if it has one.
void CutAtFirstNull(String& text);
// The text with `suffix` appended unless it already ends with it exactly.
String EnsureTextSuffix(const String& suffix, const String& text);

enum TReplaceTextFlag { rtReplaceAll, rtIgnoreCase };
using TReplaceTextFlags = TSet<TReplaceTextFlag>;

// Replaces the first (or, with rtReplaceAll, every) occurrence of `sought` in
// `text`, left to right, never rescanning replaced text. An empty `sought`
// raises EJclStringError "Search string cannot be blank" for a non-empty text
// and turns an empty text into `replacement`.
void ReplaceText(String& text, const String& sought, const String& replacement, TReplaceTextFlags flags);

// Fills `list` (cleared first) with the pieces of `text` between exact
// occurrences of `separator`; empty pieces are kept only with `keepEmpty`, and
// an empty rest after the last separator is never added.
void SplitTextToList(const String& text, const String& separator, TStrings* list, bool keepEmpty);

// Copies `count` characters from source[sourceIndex] over
// dest[destIndex] (0-based indices). Characters that would fall outside
// either text are not copied.
void MoveTextChars(const String& source, int sourceIndex, String& dest, int destIndex, int count);
