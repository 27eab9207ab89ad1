#include "SysUtils.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

namespace {

template <class C>
using Str = std::basic_string<C>;

// ---------------------------------------------------------------------------
// Conversions between the two text widths, used where a routine works on one
// width and its caller on the other.

template <class C>
Str<C> FromWide(const String& s) {
    if constexpr (std::is_same_v<C, wchar_t>)
        return s;
    else
        return StringToAnsi(s);
}

template <class C>
String ToWide(const Str<C>& s) {
    if constexpr (std::is_same_v<C, wchar_t>)
        return s;
    else
        return AnsiToString(s);
}

template <class C>
Str<C> FromAnsi(const AnsiString& s) {
    if constexpr (std::is_same_v<C, char>)
        return s;
    else
        return AnsiToString(s);
}

// ASCII text (digits, signs, letters of number texts) in either width.
template <class C>
Str<C> Ascii(const std::string& s) {
    return Str<C>(s.begin(), s.end());
}

template <class C>
C AsciiUpper(C c) {
    return (c >= C('a') && c <= C('z')) ? C(c - 32) : c;
}

template <class C>
C AsciiLower(C c) {
    return (c >= C('A') && c <= C('Z')) ? C(c + 32) : c;
}

template <class C>
bool IsBlank(C c) {
    return static_cast<std::make_unsigned_t<C>>(c) <= 32;
}

// ---------------------------------------------------------------------------
// Decimal digits of a floating-point value: value = 0.Digits * 10^Exponent.

struct TFloatRec {
    int Exponent = 0;
    bool Negative = false;
    int Special = 0;  // 0 finite, 1 NaN, 2 infinite
    std::string Digits;  // without trailing zeros; empty for zero
};

// Rounds to at most Precision significant digits and to Decimals digits after
// the decimal point, halves away from zero (on the shortest exact 17-digit
// form of the double, so 0.125 gives 0.13 and 2.675 gives 2.67).
TFloatRec FloatToDecimal(double v, int Precision, int Decimals) {
    TFloatRec r;
    if (std::isnan(v)) {
        r.Special = 1;
        return r;
    }
    r.Negative = std::signbit(v);
    if (std::isinf(v)) {
        r.Special = 2;
        return r;
    }
    if (v == 0) {
        r.Negative = false;
        return r;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 16);
    std::string text(buf, res.ptr);
    size_t e = text.find('e');
    std::string d;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.push_back(text[i]);
    r.Exponent = std::atoi(text.c_str() + e + 1) + 1;

    long long keep = std::min<long long>(Precision, static_cast<long long>(r.Exponent) + Decimals);
    if (keep > static_cast<long long>(d.size())) keep = static_cast<long long>(d.size());
    if (keep < 0) {
        r.Negative = false;
        r.Exponent = 0;
        return r;
    }
    bool roundUp = keep < static_cast<long long>(d.size()) && d[static_cast<size_t>(keep)] >= '5';
    d.resize(static_cast<size_t>(keep));
    if (roundUp) {
        long long k = keep - 1;
        while (k >= 0 && d[static_cast<size_t>(k)] == '9') d[static_cast<size_t>(k--)] = '0';
        if (k < 0) {
            d.insert(d.begin(), '1');
            ++r.Exponent;
        } else {
            ++d[static_cast<size_t>(k)];
        }
    }
    while (!d.empty() && d.back() == '0') d.pop_back();
    if (d.empty()) {
        r.Negative = false;
        r.Exponent = 0;
    }
    r.Digits = d;
    return r;
}

// Digit at position p (0-based from the first significant digit); zeros
// outside the held digits.
char DigitAt(const TFloatRec& r, long long p) {
    return (p >= 0 && p < static_cast<long long>(r.Digits.size())) ? r.Digits[static_cast<size_t>(p)] : '0';
}

String SpecialText(const TFloatRec& r) {
    if (r.Special == 1) return L"NAN";
    return r.Negative ? L"-INF" : L"INF";
}

String ExponentText(int exponent, int minDigits, bool plusSign) {
    String s;
    if (exponent < 0)
        s = L"-";
    else if (plusSign)
        s = L"+";
    String n = std::to_wstring(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(n.size()) < minDigits) n.insert(0, static_cast<size_t>(minDigits) - n.size(), L'0');
    return s + n;
}

// Integer part (with optional grouping) and Decimals fraction digits.
String FixedText(const TFloatRec& r, int Decimals, const TFormatSettings& fs, bool group) {
    String intPart;
    if (r.Exponent <= 0) {
        intPart = L"0";
    } else {
        for (long long p = 0; p < r.Exponent; ++p) intPart.push_back(static_cast<wchar_t>(DigitAt(r, p)));
    }
    if (group && fs.ThousandSeparator) {
        String g;
        size_t n = intPart.size();
        for (size_t i = 0; i < n; ++i) {
            g.push_back(intPart[i]);
            size_t rest = n - i - 1;
            if (rest > 0 && rest % 3 == 0) g.push_back(fs.ThousandSeparator);
        }
        intPart = g;
    }
    if (Decimals > 0) {
        intPart.push_back(fs.DecimalSeparator);
        for (int k = 0; k < Decimals; ++k) intPart.push_back(static_cast<wchar_t>(DigitAt(r, r.Exponent + k)));
    }
    return intPart;
}

String ScientificText(const TFloatRec& r, int mantissaDigits, int expDigits, bool plusSign,
                      const TFormatSettings& fs) {
    String s;
    s.push_back(r.Digits.empty() ? L'0' : static_cast<wchar_t>(r.Digits[0]));
    if (mantissaDigits > 1) {
        s.push_back(fs.DecimalSeparator);
        for (int k = 1; k < mantissaDigits; ++k) s.push_back(static_cast<wchar_t>(DigitAt(r, k)));
    }
    s.push_back(L'E');
    s += ExponentText(r.Digits.empty() ? 0 : r.Exponent - 1, expDigits, plusSign);
    return s;
}

String CurrencyText(const String& number, bool negative, const TFormatSettings& fs) {
    // '$' the currency text, '1' the number, '-' the sign.
    static const wchar_t* const Positive[] = {L"$1", L"1$", L"$ 1", L"1 $"};
    static const wchar_t* const Negative[] = {L"($1)", L"-$1",  L"$-1",  L"$1-",  L"(1$)",  L"-1$",
                                              L"1-$",  L"1$-",  L"-1 $", L"-$ 1", L"1 $-", L"$ 1-",
                                              L"$ -1", L"1- $", L"($ 1)", L"(1 $)"};
    const wchar_t* pattern =
        negative ? Negative[fs.NegCurrFormat & 15] : Positive[fs.CurrencyFormat & 3];
    String out;
    for (const wchar_t* p = pattern; *p; ++p) {
        if (*p == L'$')
            out += fs.CurrencyString;
        else if (*p == L'1')
            out += number;
        else
            out.push_back(*p);
    }
    return out;
}

String FloatToText(double v, TFloatFormat fmt, int Precision, int Digits, const TFormatSettings& fs) {
    if (Precision < 1) Precision = 1;
    if (Precision > 18) Precision = 18;
    if (Digits < 0) Digits = 0;
    switch (fmt) {
    case ffGeneral: {
        TFloatRec r = FloatToDecimal(v, Precision, 9999);
        if (r.Special) return SpecialText(r);
        String sign = r.Negative ? L"-" : L"";
        if (r.Digits.empty()) return L"0";
        if (r.Exponent > Precision || r.Exponent < -4) {
            return sign + ScientificText(r, static_cast<int>(r.Digits.size()), Digits, false, fs);
        }
        int decimals = std::max(0, static_cast<int>(r.Digits.size()) - r.Exponent);
        return sign + FixedText(r, decimals, fs, false);
    }
    case ffExponent: {
        TFloatRec r = FloatToDecimal(v, Precision, 9999);
        if (r.Special) return SpecialText(r);
        return String(r.Negative ? L"-" : L"") + ScientificText(r, Precision, Digits, true, fs);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        if (Digits > 18) Digits = 18;
        TFloatRec r = FloatToDecimal(v, 18, Digits);
        if (r.Special) return SpecialText(r);
        if (r.Exponent > 18) {
            // Too large for fixed notation: the platform falls back to general.
            TFloatRec g = FloatToDecimal(v, Precision, 9999);
            return String(g.Negative ? L"-" : L"") +
                   ScientificText(g, static_cast<int>(g.Digits.size()), 0, false, fs);
        }
        String number = FixedText(r, Digits, fs, fmt != ffFixed);
        if (fmt == ffCurrency) return CurrencyText(number, r.Negative, fs);
        return String(r.Negative ? L"-" : L"") + number;
    }
    }
    return String();
}

// ---------------------------------------------------------------------------
// Format

template <class C>
Str<C> FormatImpl(const Str<C>& fmt, TVarRecs args, const TFormatSettings& fs) {
    Str<C> out;
    const TVarRec* argv = args.begin();
    size_t argc = args.size();
    size_t argIndex = 0;
    size_t i = 0;
    const size_t len = fmt.size();

    auto invalid = [&]() {
        throw EConvertError(L"Format '" + ToWide<C>(fmt) + L"' invalid or incompatible with argument");
    };
    auto next = [&]() -> const TVarRec& {
        if (argIndex >= argc) throw EConvertError(L"No argument for format '" + ToWide<C>(fmt) + L"'");
        return argv[argIndex++];
    };
    auto isDigit = [](C c) { return c >= C('0') && c <= C('9'); };
    // A number or "*" (taken from the arguments); false when neither is there.
    auto number = [&](int& v) -> bool {
        if (i < len && fmt[i] == C('*')) {
            ++i;
            const TVarRec& a = next();
            if (a.VType != vtInteger) invalid();
            v = a.VInteger;
            return true;
        }
        if (i < len && isDigit(fmt[i])) {
            long long n = 0;
            while (i < len && isDigit(fmt[i])) {
                if (n < 100000000) n = n * 10 + (fmt[i] - C('0'));
                ++i;
            }
            v = static_cast<int>(n);
            return true;
        }
        return false;
    };

    while (i < len) {
        C c = fmt[i++];
        if (c != C('%')) {
            out.push_back(c);
            continue;
        }
        if (i < len && fmt[i] == C('%')) {
            out.push_back(C('%'));
            ++i;
            continue;
        }
        bool left = false;
        int width = -1, prec = -1, v = 0;
        bool haveWidth = false;
        if (number(v)) {
            if (i < len && fmt[i] == C(':')) {
                if (v < 0) invalid();
                argIndex = static_cast<size_t>(v);
                ++i;
            } else {
                width = v;
                haveWidth = true;
            }
        }
        if (!haveWidth) {
            if (i < len && fmt[i] == C('-')) {
                left = true;
                ++i;
            }
            if (number(v)) width = v;
        }
        if (width < -1) {  // a negative "*" width justifies left, as in C
            left = true;
            width = -width;
        }
        if (i < len && fmt[i] == C('.')) {
            ++i;
            if (!number(v)) v = 0;
            prec = v;
        }
        bool half = false;
        while (i < len && (fmt[i] == C('h') || fmt[i] == C('l') || fmt[i] == C('L'))) {
            if (fmt[i] == C('h')) half = true;
            ++i;
        }
        if (i >= len) invalid();
        C type = AsciiLower(fmt[i++]);
        const TVarRec& a = next();

        Str<C> text;
        switch (static_cast<char>(type)) {
        case 'd':
        case 'u':
        case 'x': {
            bool negative = false;
            uint64_t mag = 0;
            if (a.VType == vtInteger) {
                int32_t n = a.VInteger;
                if (type == C('d')) {
                    if (half) n = static_cast<int16_t>(n);
                    negative = n < 0;
                    mag = negative ? static_cast<uint64_t>(-static_cast<int64_t>(n)) : static_cast<uint64_t>(n);
                } else {
                    mag = half ? static_cast<uint16_t>(n) : static_cast<uint32_t>(n);
                }
            } else if (a.VType == vtInt64) {
                int64_t n = a.VInt64;
                if (half) n = (type == C('d')) ? static_cast<int16_t>(n) : static_cast<uint16_t>(n);
                if (type == C('d') && n < 0) {
                    negative = true;
                    mag = static_cast<uint64_t>(0) - static_cast<uint64_t>(n);
                } else {
                    mag = static_cast<uint64_t>(n);
                }
            } else if (a.VType == vtUInt64) {
                mag = half ? static_cast<uint16_t>(a.VUInt64) : a.VUInt64;
            } else {
                invalid();
            }
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, mag, type == C('x') ? 16 : 10);
            std::string digits(buf, res.ptr);
            if (type == C('x'))
                for (char& ch : digits) ch = AsciiUpper(ch);
            if (prec > 0 && static_cast<int>(digits.size()) < prec)
                digits.insert(0, static_cast<size_t>(prec) - digits.size(), '0');
            text = Ascii<C>((negative ? "-" : "") + digits);
            break;
        }
        case 'p': {
            const void* p = nullptr;
            if (a.VType == vtPointer)
                p = a.VPointer;
            else if (a.VType == vtPChar)
                p = a.VPChar;
            else if (a.VType == vtPWideChar)
                p = a.VPWideChar;
            else
                invalid();
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, reinterpret_cast<uintptr_t>(p), 16);
            std::string digits(buf, res.ptr);
            for (char& ch : digits) ch = AsciiUpper(ch);
            digits.insert(0, sizeof(void*) * 2 - digits.size(), '0');
            text = Ascii<C>(digits);
            break;
        }
        case 's': {
            switch (a.VType) {
            case vtChar: text = FromAnsi<C>(AnsiString(1, a.VChar)); break;
            case vtWideChar: text = FromWide<C>(String(1, a.VWideChar)); break;
            case vtPChar: text = FromAnsi<C>(a.VPChar ? AnsiString(a.VPChar) : AnsiString()); break;
            case vtPWideChar: text = FromWide<C>(a.VPWideChar ? String(a.VPWideChar) : String()); break;
            case vtAnsiString: text = FromAnsi<C>(*a.VAnsiString); break;
            case vtUnicodeString: text = FromWide<C>(*a.VUnicodeString); break;
            default: invalid();
            }
            if (prec >= 0 && text.size() > static_cast<size_t>(prec)) text.resize(static_cast<size_t>(prec));
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            if (a.VType != vtExtended) invalid();
            String t;
            if (type == C('e'))
                t = FloatToText(a.VExtended, ffExponent, prec < 0 ? 15 : prec, 3, fs);
            else if (type == C('f'))
                t = FloatToText(a.VExtended, ffFixed, 18, prec < 0 ? 2 : prec, fs);
            else if (type == C('g'))
                t = FloatToText(a.VExtended, ffGeneral, prec < 0 ? 15 : prec, 3, fs);
            else if (type == C('n'))
                t = FloatToText(a.VExtended, ffNumber, 18, prec < 0 ? 2 : prec, fs);
            else
                t = FloatToText(a.VExtended, ffCurrency, 18, prec < 0 ? fs.CurrencyDecimals : prec, fs);
            text = FromWide<C>(t);
            break;
        }
        default:
            invalid();
        }
        if (width > 0 && text.size() < static_cast<size_t>(width)) {
            size_t pad = static_cast<size_t>(width) - text.size();
            if (left)
                text.append(pad, C(' '));
            else
                text.insert(0, pad, C(' '));
        }
        out += text;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Integer conversion with the platform's syntax

template <class C, class T>
bool ValInt(const Str<C>& s, T& result) {
    using U = std::make_unsigned_t<T>;
    size_t i = 0, n = s.size();
    while (i < n && s[i] == C(' ')) ++i;
    bool negative = false;
    if (i < n && (s[i] == C('-') || s[i] == C('+'))) {
        negative = s[i] == C('-');
        ++i;
    }
    bool hex = false;
    if (i < n && (s[i] == C('$') || s[i] == C('x') || s[i] == C('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == C('0') && (s[i + 1] == C('x') || s[i + 1] == C('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= n) return false;
    U value = 0;
    if (hex) {
        for (; i < n; ++i) {
            C c = s[i];
            unsigned d;
            if (c >= C('0') && c <= C('9'))
                d = static_cast<unsigned>(c - C('0'));
            else if (c >= C('a') && c <= C('f'))
                d = static_cast<unsigned>(c - C('a') + 10);
            else if (c >= C('A') && c <= C('F'))
                d = static_cast<unsigned>(c - C('A') + 10);
            else
                return false;
            if (value > (static_cast<U>(~U(0)) >> 4)) return false;
            value = static_cast<U>((value << 4) | d);
        }
        result = static_cast<T>(negative ? static_cast<U>(U(0) - value) : value);
        return true;
    }
    const U limit = negative ? static_cast<U>(static_cast<U>(std::numeric_limits<T>::max()) + 1)
                             : static_cast<U>(std::numeric_limits<T>::max());
    for (; i < n; ++i) {
        C c = s[i];
        if (c < C('0') || c > C('9')) return false;
        unsigned d = static_cast<unsigned>(c - C('0'));
        if (value > (limit - d) / 10) return false;
        value = static_cast<U>(value * 10 + d);
    }
    result = negative ? static_cast<T>(U(0) - value) : static_cast<T>(value);
    return true;
}

template <class C>
[[noreturn]] void IntegerError(const Str<C>& s) {
    throw EConvertError(L"'" + ToWide<C>(s) + L"' is not a valid integer value");
}

// ---------------------------------------------------------------------------
// Text helpers

template <class C>
Str<C> TrimImpl(const Str<C>& s, bool leftSide, bool rightSide) {
    size_t b = 0, e = s.size();
    if (leftSide)
        while (b < e && IsBlank(s[b])) ++b;
    if (rightSide)
        while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

template <class C>
int CompareOrdinal(const Str<C>& a, const Str<C>& b, bool ignoreCase) {
    using UC = std::make_unsigned_t<C>;
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        UC x = static_cast<UC>(ignoreCase ? AsciiUpper(a[i]) : a[i]);
        UC y = static_cast<UC>(ignoreCase ? AsciiUpper(b[i]) : b[i]);
        if (x != y) return static_cast<int>(x) - static_cast<int>(y);
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

int LocaleCompare(const String& a, const String& b, DWORD flags) {
    return CompareStringW(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

int LocaleCompare(const AnsiString& a, const AnsiString& b, DWORD flags) {
    return CompareStringA(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

template <class C>
int32_t PosFrom(const Str<C>& sub, const Str<C>& s, int32_t offset) {
    if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
    size_t p = s.find(sub, static_cast<size_t>(offset - 1));
    return p == Str<C>::npos ? 0 : static_cast<int32_t>(p + 1);
}

template <class C>
Str<C> CopyImpl(const Str<C>& s, int32_t index, int32_t count) {
    if (index < 1) index = 1;
    if (count <= 0 || static_cast<size_t>(index) > s.size()) return Str<C>();
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

template <class C>
void DeleteImpl(Str<C>& s, int32_t index, int32_t count) {
    if (index < 1 || static_cast<size_t>(index) > s.size() || count <= 0) return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

template <class C>
void InsertImpl(const Str<C>& source, Str<C>& s, int32_t index) {
    if (index < 1) index = 1;
    if (static_cast<size_t>(index) > s.size() + 1) index = static_cast<int32_t>(s.size() + 1);
    s.insert(static_cast<size_t>(index - 1), source);
}

template <class C>
int32_t LastDelimiterImpl(const Str<C>& delimiters, const Str<C>& s) {
    size_t p = s.find_last_of(delimiters);
    return p == Str<C>::npos ? 0 : static_cast<int32_t>(p + 1);
}

template <class C>
Str<C> StringReplaceImpl(const Str<C>& s, const Str<C>& oldPattern, const Str<C>& newPattern,
                         TReplaceFlags flags) {
    if (oldPattern.empty()) return s;
    // Case is ignored by searching upper-cased copies (the mapping keeps
    // every position) and copying from the original.
    Str<C> searchIn = s, pattern = oldPattern;
    if (flags.Contains(rfIgnoreCase)) {
        searchIn = AnsiUpperCase(s);
        pattern = AnsiUpperCase(oldPattern);
    }
    Str<C> out;
    size_t from = 0;
    for (;;) {
        size_t p = searchIn.find(pattern, from);
        if (p == Str<C>::npos) break;
        out.append(s, from, p - from);
        out += newPattern;
        from = p + pattern.size();
        if (!flags.Contains(rfReplaceAll)) break;
    }
    out.append(s, from, Str<C>::npos);
    return out;
}

template <class C>
Str<C> QuotedImpl(const Str<C>& s, C quote) {
    Str<C> out(1, quote);
    for (C c : s) {
        out.push_back(c);
        if (c == quote) out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

template <class C>
Str<C> ExtractQuotedImpl(const C*& p, C quote) {
    Str<C> out;
    if (!p || *p != quote) return out;
    ++p;
    while (*p) {
        if (*p == quote) {
            if (p[1] == quote) {
                out.push_back(quote);
                p += 2;
                continue;
            }
            ++p;  // the closing quote
            return out;
        }
        out.push_back(*p++);
    }
    return out;  // no closing quote: the rest is kept whole
}

template <class C>
Str<C> DequotedImpl(const Str<C>& s, C quote) {
    const C* p = s.c_str();
    Str<C> r = ExtractQuotedImpl(p, quote);
    if (r.empty() && (s.empty() || s[0] != quote)) return s;
    return r;
}

// File-name helpers

template <class C>
Str<C> PathDelims() {
    return Ascii<C>("\\:");
}

template <class C>
Str<C> ExtractFilePathImpl(const Str<C>& f) {
    return f.substr(0, static_cast<size_t>(LastDelimiterImpl(PathDelims<C>(), f)));
}

template <class C>
Str<C> ExtractFileDirImpl(const Str<C>& f) {
    int32_t i = LastDelimiterImpl(PathDelims<C>(), f);
    // "C:\" and "\" keep their backslash; "C:\a\b" loses it.
    if (i > 1 && f[static_cast<size_t>(i - 1)] == C('\\') && f[static_cast<size_t>(i - 2)] != C('\\') &&
        f[static_cast<size_t>(i - 2)] != C(':'))
        --i;
    return f.substr(0, static_cast<size_t>(i));
}

template <class C>
Str<C> ExtractFileNameImpl(const Str<C>& f) {
    return f.substr(static_cast<size_t>(LastDelimiterImpl(PathDelims<C>(), f)));
}

template <class C>
Str<C> ExtractFileExtImpl(const Str<C>& f) {
    int32_t i = LastDelimiterImpl(Ascii<C>(".\\:"), f);
    if (i > 0 && f[static_cast<size_t>(i - 1)] == C('.')) return f.substr(static_cast<size_t>(i - 1));
    return Str<C>();
}

template <class C>
Str<C> ChangeFileExtImpl(const Str<C>& f, const Str<C>& ext) {
    int32_t i = LastDelimiterImpl(Ascii<C>(".\\:"), f);
    if (i == 0 || f[static_cast<size_t>(i - 1)] != C('.')) return f + ext;
    return f.substr(0, static_cast<size_t>(i - 1)) + ext;
}

template <class C>
Str<C> IncludeDelimImpl(const Str<C>& s) {
    if (!s.empty() && s.back() == C('\\')) return s;
    return s + C('\\');
}

template <class C>
Str<C> ExcludeDelimImpl(const Str<C>& s) {
    if (!s.empty() && s.back() == C('\\')) return s.substr(0, s.size() - 1);
    return s;
}

// ---------------------------------------------------------------------------
// Locale data

String LocaleString(LCID locale, LCTYPE type, const String& def) {
    const int size = GetLocaleInfoW(locale, type, nullptr, 0);
    if (size <= 1) return def;
    String r(static_cast<size_t>(size), L'\0');
    const int n = GetLocaleInfoW(locale, type, r.data(), size);
    if (n <= 1) return def;
    r.resize(static_cast<size_t>(n - 1));
    return r;
}

wchar_t LocaleChar(LCID locale, LCTYPE type, wchar_t def) {
    String s = LocaleString(locale, type, String());
    return s.empty() ? def : s[0];
}

int LocaleInt(LCID locale, LCTYPE type, int def) {
    String s = LocaleString(locale, type, String());
    int32_t v;
    return TryStrToInt(s, v) ? v : def;
}

// ---------------------------------------------------------------------------
// Dates: serial day numbers <-> civil dates (proleptic Gregorian)

// Days from 1899-12-30 to 1970-01-01.
constexpr int64_t UnixDateDelta = 25569;

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Milliseconds of the day of a date-time, never a whole day.
int32_t TimeMSecs(TDateTime t) {
    double frac = std::fabs(t - std::trunc(t));
    long long ms = std::llround(frac * MSecsPerDay);
    if (ms >= MSecsPerDay) ms = MSecsPerDay - 1;
    return static_cast<int32_t>(ms);
}

String Pad(unsigned value, int digits) {
    String s = std::to_wstring(value);
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), L'0');
    return s;
}

bool MatchNoCase(const String& fmt, size_t i, const wchar_t* word) {
    for (size_t k = 0; word[k]; ++k)
        if (i + k >= fmt.size() || AsciiLower(fmt[i + k]) != word[k]) return false;
    return true;
}

// Whether an am/pm marker follows somewhere in the format (outside quotes).
bool HasAmPm(const String& fmt, size_t from) {
    for (size_t i = from; i < fmt.size(); ++i) {
        wchar_t c = fmt[i];
        if (c == L'"' || c == L'\'') {
            size_t e = fmt.find(c, i + 1);
            if (e == String::npos) return false;
            i = e;
            continue;
        }
        if (MatchNoCase(fmt, i, L"am/pm") || MatchNoCase(fmt, i, L"a/p") || MatchNoCase(fmt, i, L"ampm"))
            return true;
    }
    return false;
}

void FormatDT(String& out, const String& fmt, TDateTime dt, const TFormatSettings& fs, int level) {
    if (level > 2) return;
    int64_t y;
    unsigned mo, d;
    CivilFromDays(static_cast<int64_t>(std::trunc(dt)) - UnixDateDelta, y, mo, d);
    int32_t ms = TimeMSecs(dt);
    unsigned hour = static_cast<unsigned>(ms / 3600000), minute = static_cast<unsigned>(ms / 60000 % 60),
             sec = static_cast<unsigned>(ms / 1000 % 60), msec = static_cast<unsigned>(ms % 1000);
    int dow = static_cast<int>(((static_cast<int64_t>(std::trunc(dt)) + 6) % 7 + 7) % 7);  // 0 Sunday
    wchar_t lastToken = 0;

    size_t i = 0;
    while (i < fmt.size()) {
        wchar_t c = fmt[i];
        wchar_t up = AsciiUpper(c);
        size_t count = 1;
        auto run = [&]() {
            count = 1;
            while (i + count < fmt.size() && AsciiUpper(fmt[i + count]) == up) ++count;
        };
        switch (up) {
        case L'Y':
            run();
            if (count <= 2)
                out += Pad(static_cast<unsigned>(((y % 100) + 100) % 100), 2);
            else
                out += Pad(static_cast<unsigned>(y), 4);
            lastToken = up;
            i += count;
            continue;
        case L'M':
            run();
            if (lastToken == L'H' && count <= 2)
                out += Pad(minute, static_cast<int>(count));
            else if (count <= 2)
                out += Pad(mo, static_cast<int>(count));
            else if (count == 3)
                out += fs.ShortMonthNames[mo - 1];
            else
                out += fs.LongMonthNames[mo - 1];
            lastToken = up;
            i += count;
            continue;
        case L'D':
            run();
            if (count <= 2)
                out += Pad(d, static_cast<int>(count));
            else if (count == 3)
                out += fs.ShortDayNames[dow];
            else if (count == 4)
                out += fs.LongDayNames[dow];
            else if (count == 5)
                FormatDT(out, fs.ShortDateFormat, dt, fs, level + 1);
            else
                FormatDT(out, fs.LongDateFormat, dt, fs, level + 1);
            lastToken = up;
            i += count;
            continue;
        case L'H': {
            run();
            unsigned h = hour;
            if (HasAmPm(fmt, i + count)) {
                h %= 12;
                if (h == 0) h = 12;
            }
            out += Pad(h, count >= 2 ? 2 : 1);
            lastToken = up;
            i += count;
            continue;
        }
        case L'N':
            run();
            out += Pad(minute, count >= 2 ? 2 : 1);
            lastToken = up;
            i += count;
            continue;
        case L'S':
            run();
            out += Pad(sec, count >= 2 ? 2 : 1);
            lastToken = up;
            i += count;
            continue;
        case L'Z':
            run();
            out += Pad(msec, count >= 2 ? 3 : 1);
            lastToken = up;
            i += count;
            continue;
        case L'T':
            run();
            FormatDT(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, fs, level + 1);
            i += count;
            continue;
        case L'C':
            FormatDT(out, fs.ShortDateFormat, dt, fs, level + 1);
            if (ms != 0) {
                out.push_back(L' ');
                FormatDT(out, fs.LongTimeFormat, dt, fs, level + 1);
            }
            ++i;
            continue;
        case L'A':
            if (MatchNoCase(fmt, i, L"am/pm")) {
                // The marker is copied from the format, so its case is kept.
                out += fmt.substr(hour >= 12 ? i + 3 : i, 2);
                i += 5;
            } else if (MatchNoCase(fmt, i, L"a/p")) {
                out.push_back(fmt[hour >= 12 ? i + 2 : i]);
                i += 3;
            } else if (MatchNoCase(fmt, i, L"ampm")) {
                out += hour >= 12 ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            } else {
                out.push_back(c);
                ++i;
            }
            continue;
        case L'/':
            if (fs.DateSeparator) out.push_back(fs.DateSeparator);
            ++i;
            continue;
        case L':':
            if (fs.TimeSeparator) out.push_back(fs.TimeSeparator);
            ++i;
            continue;
        case L'"':
        case L'\'': {
            size_t e = fmt.find(c, i + 1);
            if (e == String::npos) e = fmt.size();
            out += fmt.substr(i + 1, e - i - 1);
            i = e + 1;
            continue;
        }
        default:
            out.push_back(c);
            ++i;
        }
    }
}

// Date and time scanning for StrToDateTime.
struct Scanner {
    const String& s;
    size_t pos = 0;

    void Blanks() {
        while (pos < s.size() && s[pos] == L' ') ++pos;
    }
    bool Number(unsigned& value, int& digits) {
        Blanks();
        size_t start = pos;
        unsigned long long v = 0;
        while (pos < s.size() && s[pos] >= L'0' && s[pos] <= L'9' && pos - start < 9) v = v * 10 + (s[pos++] - L'0');
        digits = static_cast<int>(pos - start);
        value = static_cast<unsigned>(v);
        return digits > 0;
    }
    bool Char(wchar_t c) {
        Blanks();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool Word(const String& w) {
        Blanks();
        if (w.empty() || pos + w.size() > s.size()) return false;
        if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, s.data() + pos, static_cast<int>(w.size()),
                           w.data(), static_cast<int>(w.size())) != CSTR_EQUAL)
            return false;
        pos += w.size();
        return true;
    }
    bool AtEnd() {
        Blanks();
        return pos >= s.size();
    }
};

bool ScanDate(Scanner& sc, TDateTime& date, const TFormatSettings& fs) {
    // The order of day, month and year in the short date format.
    enum { MDY, DMY, YMD } order = MDY;
    for (wchar_t c : fs.ShortDateFormat) {
        wchar_t u = AsciiUpper(c);
        if (u == L'D') { order = DMY; break; }
        if (u == L'M') { order = MDY; break; }
        if (u == L'Y') { order = YMD; break; }
    }
    unsigned n1, n2, n3 = 0;
    int l1, l2, l3 = 0;
    if (!sc.Number(n1, l1) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2)) return false;
    SYSTEMTIME now;
    GetLocalTime(&now);
    unsigned y, m, d;
    int yearDigits;
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n3, l3)) return false;
        switch (order) {
        case MDY: m = n1; d = n2; y = n3; yearDigits = l3; break;
        case DMY: d = n1; m = n2; y = n3; yearDigits = l3; break;
        default: y = n1; m = n2; d = n3; yearDigits = l1; break;
        }
    } else {
        y = now.wYear;
        yearDigits = 4;
        if (order == DMY) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    }
    if (yearDigits <= 2) {
        int base = static_cast<int>(now.wYear) - fs.TwoDigitYearCenturyWindow;
        y += static_cast<unsigned>(base / 100 * 100);
        if (fs.TwoDigitYearCenturyWindow > 0 && static_cast<int>(y) < base) y += 100;
    }
    if (y > 9999 || m > 12 || d > 31) return false;
    return TryEncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d), date);
}

bool ScanTime(Scanner& sc, TDateTime& time, const TFormatSettings& fs) {
    unsigned h, m = 0, s = 0, ms = 0;
    int l;
    if (!sc.Number(h, l)) return false;
    bool haveMinutes = false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(m, l)) return false;
        haveMinutes = true;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(s, l)) return false;
            if (sc.Char(fs.DecimalSeparator) && !sc.Number(ms, l)) return false;
        }
    }
    int half = -1;  // 0 am, 1 pm
    if (sc.Word(fs.TimeAMString) || sc.Word(L"AM") || sc.Word(L"A"))
        half = 0;
    else if (sc.Word(fs.TimePMString) || sc.Word(L"PM") || sc.Word(L"P"))
        half = 1;
    if (!haveMinutes && half < 0) return false;
    if (half >= 0) {
        if (h == 0 || h > 12) return false;
        if (half == 1 && h < 12) h += 12;
        if (half == 0 && h == 12) h = 0;
    }
    if (h > 23 || m > 59 || s > 59 || ms > 999) return false;
    return TryEncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(m), static_cast<uint16_t>(s),
                         static_cast<uint16_t>(ms), time);
}

// ---------------------------------------------------------------------------
// FormatFloat

std::vector<String> SplitSections(const String& fmt) {
    std::vector<String> sections(1);
    for (size_t i = 0; i < fmt.size(); ++i) {
        wchar_t c = fmt[i];
        if (c == L'"' || c == L'\'') {
            size_t e = fmt.find(c, i + 1);
            if (e == String::npos) e = fmt.size() - 1;
            sections.back() += fmt.substr(i, e - i + 1);
            i = e;
        } else if (c == L';' && sections.size() < 3) {
            sections.emplace_back();
        } else {
            sections.back().push_back(c);
        }
    }
    return sections;
}

String FormatPicture(const String& sec, double value, bool addMinus, const TFormatSettings& fs, bool* zero = nullptr) {
    // Analyse the picture.
    int intPlaces = 0, intZeros = 0, fracPlaces = 0, fracZeros = 0, expZeros = 0;
    bool seenPoint = false, thousands = false, scientific = false, firstZeroSeen = false;
    for (size_t i = 0; i < sec.size(); ++i) {
        wchar_t c = sec[i];
        if (c == L'"' || c == L'\'') {
            size_t e = sec.find(c, i + 1);
            i = e == String::npos ? sec.size() : e;
            continue;
        }
        if (scientific) continue;
        if (c == L'0' || c == L'#') {
            if (seenPoint) {
                ++fracPlaces;
                if (c == L'0') fracZeros = fracPlaces;
            } else {
                ++intPlaces;
                if (c == L'0') firstZeroSeen = true;
                if (firstZeroSeen) ++intZeros;
            }
        } else if (c == L'.') {
            seenPoint = true;
        } else if (c == L',') {
            if (!seenPoint) thousands = true;
        } else if ((c == L'E' || c == L'e') && i + 1 < sec.size() && (sec[i + 1] == L'+' || sec[i + 1] == L'-')) {
            scientific = true;
            for (size_t k = i + 2; k < sec.size() && sec[k] == L'0'; ++k) ++expZeros;
        }
    }
    if (intPlaces + fracPlaces == 0) {
        // No digit placeholders: the picture's literal text.
        String out;
        for (size_t i = 0; i < sec.size(); ++i) {
            wchar_t c = sec[i];
            if (c == L'"' || c == L'\'') {
                size_t e = sec.find(c, i + 1);
                if (e == String::npos) e = sec.size();
                out += sec.substr(i + 1, e - i - 1);
                i = e;
            } else {
                out.push_back(c);
            }
        }
        return out;
    }

    TFloatRec r;
    int exponent = 0;
    if (scientific) {
        r = FloatToDecimal(std::fabs(value), std::min(18, std::max(1, intPlaces + fracPlaces)), 9999);
        if (!r.Digits.empty()) {
            exponent = r.Exponent - intPlaces;
            r.Exponent = intPlaces;
        }
    } else {
        r = FloatToDecimal(std::fabs(value), 18, fracPlaces);
    }
    if (zero) *zero = r.Digits.empty();
    if (r.Special) return SpecialText(r);
    if (r.Exponent > 18 && !scientific) return FloatToText(value, ffGeneral, 15, 0, fs);

    String intDigits;
    for (long long p = 0; p < r.Exponent; ++p) intDigits.push_back(static_cast<wchar_t>(DigitAt(r, p)));
    if (static_cast<int>(intDigits.size()) < intZeros) intDigits.insert(0, static_cast<size_t>(intZeros) - intDigits.size(), L'0');
    String fracDigits;
    for (int k = 0; k < fracPlaces; ++k) fracDigits.push_back(static_cast<wchar_t>(DigitAt(r, r.Exponent + k)));
    while (static_cast<int>(fracDigits.size()) > fracZeros && fracDigits.back() == L'0') fracDigits.pop_back();

    bool allZero = r.Digits.empty();
    String out;
    if (addMinus && value < 0 && !allZero) out.push_back(L'-');

    int intSeen = 0, fracSeen = 0;
    const long long intLen = static_cast<long long>(intDigits.size());
    const long long excess = intLen - intPlaces;  // digits beyond the placeholders
    bool inFraction = false;
    auto emitInt = [&](long long idx) {
        out.push_back(intDigits[static_cast<size_t>(idx)]);
        long long rest = intLen - idx - 1;
        if (thousands && fs.ThousandSeparator && rest > 0 && rest % 3 == 0) out.push_back(fs.ThousandSeparator);
    };
    for (size_t i = 0; i < sec.size(); ++i) {
        wchar_t c = sec[i];
        if (c == L'"' || c == L'\'') {
            size_t e = sec.find(c, i + 1);
            if (e == String::npos) e = sec.size();
            out += sec.substr(i + 1, e - i - 1);
            i = e;
            continue;
        }
        if ((c == L'0' || c == L'#') && !inFraction) {
            if (intSeen == 0)
                for (long long j = 0; j < excess; ++j) emitInt(j);
            long long idx = excess + intSeen;
            ++intSeen;
            if (idx >= 0) emitInt(idx);
            continue;
        }
        if ((c == L'0' || c == L'#') && inFraction) {
            if (fracSeen < static_cast<int>(fracDigits.size())) out.push_back(fracDigits[static_cast<size_t>(fracSeen)]);
            ++fracSeen;
            continue;
        }
        if (c == L'.' && !inFraction) {
            inFraction = true;
            if (!fracDigits.empty()) out.push_back(fs.DecimalSeparator);
            continue;
        }
        if (c == L',') continue;
        if ((c == L'E' || c == L'e') && i + 1 < sec.size() && (sec[i + 1] == L'+' || sec[i + 1] == L'-')) {
            out.push_back(c);
            out += ExponentText(exponent, expZeros, sec[i + 1] == L'+');
            i += 1 + static_cast<size_t>(expZeros);
            inFraction = true;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

// ===========================================================================
// Format

String Format(const String& Fmt, TVarRecs Args) { return FormatImpl<wchar_t>(Fmt, Args, FormatSettings()); }

Exception::Exception(const String& Fmt, TVarRecs Args) : Exception(Format(Fmt, Args)) {}
String Format(const String& Fmt, TVarRecs Args, const TFormatSettings& Settings) {
    return FormatImpl<wchar_t>(Fmt, Args, Settings);
}
AnsiString Format(const AnsiString& Fmt, TVarRecs Args) { return FormatImpl<char>(Fmt, Args, FormatSettings()); }
AnsiString Format(const AnsiString& Fmt, TVarRecs Args, const TFormatSettings& Settings) {
    return FormatImpl<char>(Fmt, Args, Settings);
}

// ===========================================================================
// Locale settings

TFormatSettings GetLocaleFormatSettings(LCID Locale) {
    TFormatSettings fs;
    fs.CurrencyString = LocaleString(Locale, LOCALE_SCURRENCY, L"$");
    fs.CurrencyFormat = static_cast<uint8_t>(LocaleInt(Locale, LOCALE_ICURRENCY, 0));
    fs.NegCurrFormat = static_cast<uint8_t>(LocaleInt(Locale, LOCALE_INEGCURR, 0));
    fs.CurrencyDecimals = static_cast<uint8_t>(LocaleInt(Locale, LOCALE_ICURRDIGITS, 2));
    fs.ThousandSeparator = LocaleChar(Locale, LOCALE_STHOUSAND, L',');
    fs.DecimalSeparator = LocaleChar(Locale, LOCALE_SDECIMAL, L'.');
    fs.DateSeparator = LocaleChar(Locale, LOCALE_SDATE, L'/');
    fs.TimeSeparator = LocaleChar(Locale, LOCALE_STIME, L':');
    fs.ListSeparator = LocaleChar(Locale, LOCALE_SLIST, L',');
    fs.ShortDateFormat = LocaleString(Locale, LOCALE_SSHORTDATE, L"M/d/yyyy");
    fs.LongDateFormat = LocaleString(Locale, LOCALE_SLONGDATE, L"dddd, MMMM d, yyyy");
    fs.TimeAMString = LocaleString(Locale, LOCALE_S1159, L"AM");
    fs.TimePMString = LocaleString(Locale, LOCALE_S2359, L"PM");
    // The time formats are built from the locale's clock settings, with the
    // minutes after the hour ("h:mm") as this library's tokens read them.
    String hour = LocaleInt(Locale, LOCALE_ITLZERO, 0) ? L"hh" : L"h";
    bool twelveHour = LocaleInt(Locale, LOCALE_ITIME, 0) == 0;
    bool markFirst = LocaleInt(Locale, LOCALE_ITIMEMARKPOSN, 0) != 0;
    String prefix = twelveHour && markFirst ? L"AMPM " : L"";
    String postfix = twelveHour && !markFirst ? L" AMPM" : L"";
    fs.ShortTimeFormat = prefix + hour + L":mm" + postfix;
    fs.LongTimeFormat = prefix + hour + L":mm:ss" + postfix;
    static const String DefShortMonths[12] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                              L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    static const String DefLongMonths[12] = {L"January", L"February", L"March",     L"April",
                                             L"May",     L"June",     L"July",      L"August",
                                             L"September", L"October", L"November", L"December"};
    static const String DefShortDays[7] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
    static const String DefLongDays[7] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                          L"Thursday", L"Friday", L"Saturday"};
    for (int m = 0; m < 12; ++m) {
        fs.ShortMonthNames[m] = LocaleString(Locale, LOCALE_SABBREVMONTHNAME1 + static_cast<LCTYPE>(m), DefShortMonths[m]);
        fs.LongMonthNames[m] = LocaleString(Locale, LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(m), DefLongMonths[m]);
    }
    // The system numbers days from Monday (1) to Sunday (7).
    for (int d = 0; d < 7; ++d) {
        LCTYPE k = static_cast<LCTYPE>((d + 6) % 7);
        fs.ShortDayNames[d] = LocaleString(Locale, LOCALE_SABBREVDAYNAME1 + k, DefShortDays[d]);
        fs.LongDayNames[d] = LocaleString(Locale, LOCALE_SDAYNAME1 + k, DefLongDays[d]);
    }
    return fs;
}

TFormatSettings& FormatSettings() {
    static TFormatSettings settings = GetLocaleFormatSettings(LOCALE_USER_DEFAULT);
    return settings;
}

// ===========================================================================
// Integers

String UIntToHex(uint64_t Value, int Digits) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, Value, 16);
    String s;
    for (char* p = buf; p != res.ptr; ++p) s.push_back(static_cast<wchar_t>(AsciiUpper(*p)));
    if (Digits > 32) Digits = 32;
    if (static_cast<int>(s.size()) < Digits) s.insert(0, static_cast<size_t>(Digits) - s.size(), L'0');
    return s;
}

int32_t StrToInt(const String& S) {
    int32_t v;
    if (!ValInt<wchar_t>(S, v)) IntegerError<wchar_t>(S);
    return v;
}
int32_t StrToInt(const AnsiString& S) {
    int32_t v;
    if (!ValInt<char>(S, v)) IntegerError<char>(S);
    return v;
}
int32_t StrToIntDef(const String& S, int32_t Default) {
    int32_t v;
    return ValInt<wchar_t>(S, v) ? v : Default;
}
int32_t StrToIntDef(const AnsiString& S, int32_t Default) {
    int32_t v;
    return ValInt<char>(S, v) ? v : Default;
}
bool TryStrToInt(const String& S, int32_t& Value) { return ValInt<wchar_t>(S, Value); }
bool TryStrToInt(const AnsiString& S, int32_t& Value) { return ValInt<char>(S, Value); }
int64_t StrToInt64(const String& S) {
    int64_t v;
    if (!ValInt<wchar_t>(S, v)) IntegerError<wchar_t>(S);
    return v;
}
int64_t StrToInt64(const AnsiString& S) {
    int64_t v;
    if (!ValInt<char>(S, v)) IntegerError<char>(S);
    return v;
}
int64_t StrToInt64Def(const String& S, int64_t Default) {
    int64_t v;
    return ValInt<wchar_t>(S, v) ? v : Default;
}
int64_t StrToInt64Def(const AnsiString& S, int64_t Default) {
    int64_t v;
    return ValInt<char>(S, v) ? v : Default;
}
bool TryStrToInt64(const String& S, int64_t& Value) { return ValInt<wchar_t>(S, Value); }
bool TryStrToInt64(const AnsiString& S, int64_t& Value) { return ValInt<char>(S, Value); }

// ===========================================================================
// Floating point

int64_t Round(double Value) { return static_cast<int64_t>(std::nearbyint(Value)); }
int64_t Trunc(double Value) { return static_cast<int64_t>(std::trunc(Value)); }

String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits) {
    return FloatToText(Value, Format, Precision, Digits, FormatSettings());
}
String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits, const TFormatSettings& Settings) {
    return FloatToText(Value, Format, Precision, Digits, Settings);
}
String FloatToStr(double Value) { return FloatToText(Value, ffGeneral, 15, 0, FormatSettings()); }
String FloatToStr(double Value, const TFormatSettings& Settings) {
    return FloatToText(Value, ffGeneral, 15, 0, Settings);
}

bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings) {
    size_t i = 0, n = S.size();
    while (i < n && S[i] == L' ') ++i;
    while (n > i && S[n - 1] == L' ') --n;
    std::string text;
    if (i < n && (S[i] == L'+' || S[i] == L'-')) text.push_back(static_cast<char>(S[i++]));
    int mantissaDigits = 0;
    while (i < n && S[i] >= L'0' && S[i] <= L'9') {
        text.push_back(static_cast<char>(S[i++]));
        ++mantissaDigits;
    }
    if (i < n && S[i] == Settings.DecimalSeparator) {
        text.push_back('.');
        ++i;
        while (i < n && S[i] >= L'0' && S[i] <= L'9') {
            text.push_back(static_cast<char>(S[i++]));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i < n && (S[i] == L'e' || S[i] == L'E')) {
        text.push_back('e');
        ++i;
        if (i < n && (S[i] == L'+' || S[i] == L'-')) text.push_back(static_cast<char>(S[i++]));
        int expDigits = 0;
        while (i < n && S[i] >= L'0' && S[i] <= L'9') {
            text.push_back(static_cast<char>(S[i++]));
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || std::isinf(v)) return false;
    Value = v;
    return true;
}
bool TryStrToFloat(const String& S, double& Value) { return TryStrToFloat(S, Value, FormatSettings()); }
double StrToFloat(const String& S, const TFormatSettings& Settings) {
    double v;
    if (!TryStrToFloat(S, v, Settings)) throw EConvertError(L"'" + S + L"' is not a valid floating point value");
    return v;
}
double StrToFloat(const String& S) { return StrToFloat(S, FormatSettings()); }
double StrToFloatDef(const String& S, double Default) {
    double v;
    return TryStrToFloat(S, v) ? v : Default;
}

String FormatFloat(const String& Fmt, double Value) { return FormatFloat(Fmt, Value, FormatSettings()); }
String FormatFloat(const String& Fmt, double Value, const TFormatSettings& Settings) {
    if (Fmt.empty()) return FloatToText(Value, ffGeneral, 15, 0, Settings);
    std::vector<String> sections = SplitSections(Fmt);
    // Zero is judged after rounding to the first section's picture.
    bool zero = false;
    String first = FormatPicture(sections[0], Value, true, Settings, &zero);
    if (zero) {
        if (sections.size() >= 3 && !sections[2].empty()) return FormatPicture(sections[2], 0.0, false, Settings);
        return first;
    }
    if (Value < 0 && sections.size() >= 2 && !sections[1].empty())
        return FormatPicture(sections[1], Value, false, Settings);
    return first;
}

// ===========================================================================
// Dates and times

bool IsLeapYear(uint16_t Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

bool TryEncodeDate(uint16_t Year, uint16_t Month, uint16_t Day, TDateTime& Date) {
    static const uint8_t Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return false;
    unsigned max = Days[Month - 1] + ((Month == 2 && IsLeapYear(Year)) ? 1 : 0);
    if (Day > max) return false;
    Date = static_cast<double>(DaysFromCivil(Year, Month, Day) + UnixDateDelta);
    return true;
}

bool TryEncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec, TDateTime& Time) {
    if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
    Time = (Hour * 3600000.0 + Min * 60000.0 + Sec * 1000.0 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(uint16_t Year, uint16_t Month, uint16_t Day) {
    TDateTime d;
    if (!TryEncodeDate(Year, Month, Day, d)) throw EConvertError(L"Invalid argument to date encode");
    return d;
}

TDateTime EncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec) {
    TDateTime t;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, t)) throw EConvertError(L"Invalid argument to time encode");
    return t;
}

void DecodeDate(TDateTime Date, uint16_t& Year, uint16_t& Month, uint16_t& Day) {
    int64_t y;
    unsigned m, d;
    CivilFromDays(static_cast<int64_t>(std::trunc(Date)) - UnixDateDelta, y, m, d);
    if (y < 1 || y > 9999) {
        Year = Month = Day = 0;
        return;
    }
    Year = static_cast<uint16_t>(y);
    Month = static_cast<uint16_t>(m);
    Day = static_cast<uint16_t>(d);
}

void DecodeTime(TDateTime Time, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec) {
    int32_t ms = TimeMSecs(Time);
    Hour = static_cast<uint16_t>(ms / 3600000);
    Min = static_cast<uint16_t>(ms / 60000 % 60);
    Sec = static_cast<uint16_t>(ms / 1000 % 60);
    MSec = static_cast<uint16_t>(ms % 1000);
}

int DayOfWeek(TDateTime Date) {
    // 1899-12-30 was a Saturday.
    int64_t d = static_cast<int64_t>(std::trunc(Date));
    return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& st) {
    return EncodeDate(st.wYear, st.wMonth, st.wDay) + EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

void DateTimeToSystemTime(TDateTime dt, SYSTEMTIME& st) {
    st = SYSTEMTIME{};
    DecodeDate(dt, st.wYear, st.wMonth, st.wDay);
    DecodeTime(dt, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(dt) - 1);
}

TDateTime Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return SystemTimeToDateTime(st);
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
    TDateTime n = Now();
    return n - std::trunc(n);
}

TDateTime FileDateToDateTime(int32_t FileDate) {
    uint16_t date = static_cast<uint16_t>(static_cast<uint32_t>(FileDate) >> 16);
    uint16_t time = static_cast<uint16_t>(FileDate & 0xFFFF);
    TDateTime d = 0, t = 0;
    TryEncodeDate(static_cast<uint16_t>((date >> 9) + 1980), static_cast<uint16_t>((date >> 5) & 15),
                  static_cast<uint16_t>(date & 31), d);
    TryEncodeTime(static_cast<uint16_t>(time >> 11), static_cast<uint16_t>((time >> 5) & 63),
                  static_cast<uint16_t>((time & 31) * 2), 0, t);
    return d + t;
}

String FormatDateTime(const String& Fmt, TDateTime DateTime) { return FormatDateTime(Fmt, DateTime, FormatSettings()); }
String FormatDateTime(const String& Fmt, TDateTime DateTime, const TFormatSettings& Settings) {
    String out;
    FormatDT(out, Fmt.empty() ? String(L"c") : Fmt, DateTime, Settings, 0);
    return out;
}

String DateTimeToStr(TDateTime DateTime) { return FormatDateTime(L"c", DateTime, FormatSettings()); }
String DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings) {
    return FormatDateTime(L"c", DateTime, Settings);
}
String DateToStr(TDateTime DateTime) { return FormatDateTime(L"ddddd", DateTime); }
String TimeToStr(TDateTime DateTime) { return FormatDateTime(L"tt", DateTime); }

bool TryStrToDateTime(const String& S, TDateTime& Value, const TFormatSettings& Settings) {
    TDateTime date = 0, time = 0;
    Scanner sc{S};
    if (ScanDate(sc, date, Settings)) {
        if (!sc.AtEnd() && (!ScanTime(sc, time, Settings) || !sc.AtEnd())) return false;
    } else {
        Scanner tc{S};
        if (!ScanTime(tc, time, Settings) || !tc.AtEnd()) return false;
    }
    Value = date < 0 ? date - time : date + time;
    return true;
}

TDateTime StrToDateTime(const String& S) { return StrToDateTime(S, FormatSettings()); }
TDateTime StrToDateTime(const String& S, const TFormatSettings& Settings) {
    TDateTime v;
    if (!TryStrToDateTime(S, v, Settings)) throw EConvertError(L"'" + S + L"' is not a valid date and time");
    return v;
}

// ===========================================================================
// Text routines

String Trim(const String& S) { return TrimImpl(S, true, true); }
AnsiString Trim(const AnsiString& S) { return TrimImpl(S, true, true); }
String TrimLeft(const String& S) { return TrimImpl(S, true, false); }
AnsiString TrimLeft(const AnsiString& S) { return TrimImpl(S, true, false); }
String TrimRight(const String& S) { return TrimImpl(S, false, true); }
AnsiString TrimRight(const AnsiString& S) { return TrimImpl(S, false, true); }

String UpperCase(const String& S) {
    String r = S;
    for (wchar_t& c : r) c = AsciiUpper(c);
    return r;
}
AnsiString UpperCase(const AnsiString& S) {
    AnsiString r = S;
    for (char& c : r) c = AsciiUpper(c);
    return r;
}
String LowerCase(const String& S) {
    String r = S;
    for (wchar_t& c : r) c = AsciiLower(c);
    return r;
}
AnsiString LowerCase(const AnsiString& S) {
    AnsiString r = S;
    for (char& c : r) c = AsciiLower(c);
    return r;
}

String AnsiUpperCase(const String& S) {
    String r = S;
    if (!r.empty()) CharUpperBuffW(r.data(), static_cast<DWORD>(r.size()));
    return r;
}
AnsiString AnsiUpperCase(const AnsiString& S) {
    AnsiString r = S;
    if (!r.empty()) CharUpperBuffA(r.data(), static_cast<DWORD>(r.size()));
    return r;
}
String AnsiLowerCase(const String& S) {
    String r = S;
    if (!r.empty()) CharLowerBuffW(r.data(), static_cast<DWORD>(r.size()));
    return r;
}
AnsiString AnsiLowerCase(const AnsiString& S) {
    AnsiString r = S;
    if (!r.empty()) CharLowerBuffA(r.data(), static_cast<DWORD>(r.size()));
    return r;
}

int CompareStr(const String& S1, const String& S2) { return CompareOrdinal(S1, S2, false); }
int CompareStr(const AnsiString& S1, const AnsiString& S2) { return CompareOrdinal(S1, S2, false); }
int CompareText(const String& S1, const String& S2) { return CompareOrdinal(S1, S2, true); }
int CompareText(const AnsiString& S1, const AnsiString& S2) { return CompareOrdinal(S1, S2, true); }
bool SameText(const String& S1, const String& S2) { return CompareText(S1, S2) == 0; }
bool SameText(const AnsiString& S1, const AnsiString& S2) { return CompareText(S1, S2) == 0; }
int AnsiCompareStr(const String& S1, const String& S2) { return LocaleCompare(S1, S2, 0); }
int AnsiCompareStr(const AnsiString& S1, const AnsiString& S2) { return LocaleCompare(S1, S2, 0); }
int AnsiCompareText(const String& S1, const String& S2) { return LocaleCompare(S1, S2, NORM_IGNORECASE); }
int AnsiCompareText(const AnsiString& S1, const AnsiString& S2) { return LocaleCompare(S1, S2, NORM_IGNORECASE); }
bool AnsiSameStr(const String& S1, const String& S2) { return AnsiCompareStr(S1, S2) == 0; }
bool AnsiSameStr(const AnsiString& S1, const AnsiString& S2) { return AnsiCompareStr(S1, S2) == 0; }
bool AnsiSameText(const String& S1, const String& S2) { return AnsiCompareText(S1, S2) == 0; }
bool AnsiSameText(const AnsiString& S1, const AnsiString& S2) { return AnsiCompareText(S1, S2) == 0; }

int32_t Pos(const String& Substr, const String& S) { return PosFrom(Substr, S, 1); }
int32_t Pos(const AnsiString& Substr, const AnsiString& S) { return PosFrom(Substr, S, 1); }
int32_t Pos(wchar_t C, const String& S) { return PosFrom(String(1, C), S, 1); }
int32_t Pos(char C, const AnsiString& S) { return PosFrom(AnsiString(1, C), S, 1); }
int32_t PosEx(const String& Substr, const String& S, int32_t Offset) { return PosFrom(Substr, S, Offset); }
int32_t PosEx(const AnsiString& Substr, const AnsiString& S, int32_t Offset) { return PosFrom(Substr, S, Offset); }

String Copy(const String& S, int32_t Index, int32_t Count) { return CopyImpl(S, Index, Count); }
AnsiString Copy(const AnsiString& S, int32_t Index, int32_t Count) { return CopyImpl(S, Index, Count); }
void Delete(String& S, int32_t Index, int32_t Count) { DeleteImpl(S, Index, Count); }
void Delete(AnsiString& S, int32_t Index, int32_t Count) { DeleteImpl(S, Index, Count); }
void Insert(const String& Source, String& S, int32_t Index) { InsertImpl(Source, S, Index); }
void Insert(const AnsiString& Source, AnsiString& S, int32_t Index) { InsertImpl(Source, S, Index); }
int32_t LastDelimiter(const String& Delimiters, const String& S) { return LastDelimiterImpl(Delimiters, S); }
int32_t LastDelimiter(const AnsiString& Delimiters, const AnsiString& S) { return LastDelimiterImpl(Delimiters, S); }
bool IsDelimiter(const String& Delimiters, const String& S, int32_t Index) {
    if (Index < 1 || static_cast<size_t>(Index) > S.size()) return false;
    return Delimiters.find(S[static_cast<size_t>(Index - 1)]) != String::npos;
}

String StringOfChar(wchar_t C, int32_t Count) { return Count > 0 ? String(static_cast<size_t>(Count), C) : String(); }
AnsiString StringOfChar(char C, int32_t Count) {
    return Count > 0 ? AnsiString(static_cast<size_t>(Count), C) : AnsiString();
}

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags) {
    return StringReplaceImpl(S, OldPattern, NewPattern, Flags);
}
AnsiString StringReplace(const AnsiString& S, const AnsiString& OldPattern, const AnsiString& NewPattern,
                         TReplaceFlags Flags) {
    return StringReplaceImpl(S, OldPattern, NewPattern, Flags);
}

String QuotedStr(const String& S) { return QuotedImpl(S, L'\''); }
AnsiString QuotedStr(const AnsiString& S) { return QuotedImpl(S, '\''); }
String AnsiQuotedStr(const String& S, wchar_t Quote) { return QuotedImpl(S, Quote); }
AnsiString AnsiQuotedStr(const AnsiString& S, char Quote) { return QuotedImpl(S, Quote); }
String AnsiExtractQuotedStr(const wchar_t*& P, wchar_t Quote) { return ExtractQuotedImpl(P, Quote); }
AnsiString AnsiExtractQuotedStr(const char*& P, char Quote) { return ExtractQuotedImpl(P, Quote); }
String AnsiDequotedStr(const String& S, wchar_t Quote) { return DequotedImpl(S, Quote); }
AnsiString AnsiDequotedStr(const AnsiString& S, char Quote) { return DequotedImpl(S, Quote); }

// ===========================================================================
// File names

String ExtractFilePath(const String& FileName) { return ExtractFilePathImpl(FileName); }
AnsiString ExtractFilePath(const AnsiString& FileName) { return ExtractFilePathImpl(FileName); }
String ExtractFileDir(const String& FileName) { return ExtractFileDirImpl(FileName); }
AnsiString ExtractFileDir(const AnsiString& FileName) { return ExtractFileDirImpl(FileName); }
String ExtractFileName(const String& FileName) { return ExtractFileNameImpl(FileName); }
AnsiString ExtractFileName(const AnsiString& FileName) { return ExtractFileNameImpl(FileName); }
String ExtractFileExt(const String& FileName) { return ExtractFileExtImpl(FileName); }
AnsiString ExtractFileExt(const AnsiString& FileName) { return ExtractFileExtImpl(FileName); }
String ChangeFileExt(const String& FileName, const String& Extension) { return ChangeFileExtImpl(FileName, Extension); }
AnsiString ChangeFileExt(const AnsiString& FileName, const AnsiString& Extension) {
    return ChangeFileExtImpl(FileName, Extension);
}
String IncludeTrailingPathDelimiter(const String& S) { return IncludeDelimImpl(S); }
AnsiString IncludeTrailingPathDelimiter(const AnsiString& S) { return IncludeDelimImpl(S); }
String ExcludeTrailingPathDelimiter(const String& S) { return ExcludeDelimImpl(S); }
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& S) { return ExcludeDelimImpl(S); }

// ===========================================================================
// The file system

String ExpandFileName(const String& FileName) {
    if (FileName.empty()) return String();
    // A relative name is expanded against the current folder, which another
    // thread may change between the two calls: ask again until it fits.
    for (DWORD size = GetFullPathNameW(FileName.c_str(), 0, nullptr, nullptr); size != 0;) {
        String r(size, L'\0');
        const DWORD n = GetFullPathNameW(FileName.c_str(), size, r.data(), nullptr);
        if (n == 0) break;
        if (n < size) {
            r.resize(n);
            return r;
        }
        size = n;
    }
    return FileName;
}

bool FileExists(const String& FileName) {
    DWORD a = GetFileAttributesW(FileName.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}
bool FileExists(const AnsiString& FileName) { return FileExists(AnsiToString(FileName)); }

bool DirectoryExists(const String& Directory) {
    DWORD a = GetFileAttributesW(Directory.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const String& Dir) { return CreateDirectoryW(Dir.c_str(), nullptr) != FALSE; }
bool RemoveDir(const String& Dir) { return RemoveDirectoryW(Dir.c_str()) != FALSE; }

bool ForceDirectories(const String& Dir) {
    if (Dir.empty()) throw EInOutError(L"Unable to create directory");
    // Expanded first, so a relative path never walks up to an empty parent.
    String d = ExcludeTrailingPathDelimiter(ExpandFileName(Dir));
    if (d.size() < 3 || DirectoryExists(d) || ExtractFilePath(d) == d) return true;
    return ForceDirectories(ExtractFilePath(d)) && CreateDir(d);
}

bool DeleteFile(const String& FileName) { return ::DeleteFileW(FileName.c_str()) != FALSE; }
bool RenameFile(const String& OldName, const String& NewName) {
    return MoveFileW(OldName.c_str(), NewName.c_str()) != FALSE;
}

String GetCurrentDir() {
    // Another thread may make a longer folder current between asking for the
    // size and reading the name; the read then writes nothing and gives the
    // size it needs now.
    for (DWORD size = GetCurrentDirectoryW(0, nullptr); size != 0;) {
        String r(size, L'\0');
        const DWORD n = GetCurrentDirectoryW(size, r.data());
        if (n == 0) break;
        if (n < size) {
            r.resize(n);
            return r;
        }
        size = n;
    }
    return String();
}

bool SetCurrentDir(const String& Dir) { return SetCurrentDirectoryW(Dir.c_str()) != FALSE; }

HANDLE CreateTempFileIn(const String& Folder, const String& Prefix, String& Name) {
    Name.clear();
    String base = Folder.empty() ? String(L".") : Folder;
    if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
    base += Prefix;
    // Start where another program starting at the same moment is unlikely
    // to, then take the first number whose name is free.
    const uint32_t start = (GetTickCount() + GetCurrentProcessId() * 7919u) & 0xFFFFu;
    for (uint32_t n = 0; n < 0x10000u; ++n) {
        const uint32_t unique = (start + n) & 0xFFFFu;
        if (unique == 0) continue;
        String candidate = base + UIntToHex(unique, 4) + L".tmp";
        HANDLE h = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            Name = std::move(candidate);
            return h;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
        // A folder or a file being deleted under that name refuses access;
        // anything else (no such folder, no right to write there) ends it.
        if (error == ERROR_ACCESS_DENIED && GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        break;
    }
    return INVALID_HANDLE_VALUE;
}

namespace {

int FindMatchingFile(TSearchRec& F) {
    while (F.FindData.dwFileAttributes & static_cast<DWORD>(F.ExcludeAttr)) {
        if (!FindNextFileW(F.FindHandle, &F.FindData)) return static_cast<int>(GetLastError());
    }
    FILETIME local;
    WORD dosDate = 0, dosTime = 0;
    FileTimeToLocalFileTime(&F.FindData.ftLastWriteTime, &local);
    FileTimeToDosDateTime(&local, &dosDate, &dosTime);
    F.Time = static_cast<int32_t>((static_cast<uint32_t>(dosDate) << 16) | dosTime);
    F.Size = static_cast<int64_t>((static_cast<uint64_t>(F.FindData.nFileSizeHigh) << 32) | F.FindData.nFileSizeLow);
    F.Attr = static_cast<int32_t>(F.FindData.dwFileAttributes);
    F.Name = F.FindData.cFileName;
    return 0;
}

}  // namespace

TSearchRec::~TSearchRec() { ::FindClose(*this); }

int FindFirst(const String& Path, int32_t Attr, TSearchRec& F) {
    ::FindClose(F);
    F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    F.FindHandle = FindFirstFileW(Path.c_str(), &F.FindData);
    if (F.FindHandle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    int r = FindMatchingFile(F);
    if (r != 0) ::FindClose(F);
    return r;
}

int FindNext(TSearchRec& F) {
    if (F.FindHandle == INVALID_HANDLE_VALUE) return ERROR_NO_MORE_FILES;
    if (!FindNextFileW(F.FindHandle, &F.FindData)) return static_cast<int>(GetLastError());
    return FindMatchingFile(F);
}

void FindClose(TSearchRec& F) {
    if (F.FindHandle != INVALID_HANDLE_VALUE) {
        ::FindClose(F.FindHandle);
        F.FindHandle = INVALID_HANDLE_VALUE;
    }
}

// ===========================================================================
// The system's version

const TWindowsVersionInfo& GetWindowsVersionInfo() {
    static const TWindowsVersionInfo info = [] {
        TWindowsVersionInfo v;
        OSVERSIONINFOEXW vi{};
        vi.dwOSVersionInfoSize = sizeof vi;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&vi))) return v;
#pragma GCC diagnostic pop
        v.Major = vi.dwMajorVersion;
        v.Minor = vi.dwMinorVersion;
        v.Build = vi.dwBuildNumber;
        v.PlatformId = vi.dwPlatformId;
        v.CSDVersion = vi.szCSDVersion;
        v.ServicePackMajor = vi.wServicePackMajor;
        v.ServicePackMinor = vi.wServicePackMinor;
        v.SuiteMask = vi.wSuiteMask;
        v.ProductType = vi.wProductType;
        return v;
    }();
    return info;
}

bool CheckWin32Version(uint32_t AMajor, uint32_t AMinor) { return GetWindowsVersionInfo().AtLeast(AMajor, AMinor); }

// ===========================================================================
// Errors

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

void RaiseLastOSError() { RaiseLastOSError(GetLastError()); }

void RaiseLastOSError(DWORD LastError) {
    if (LastError == 0) throw EOSError(L"A call to an OS function failed");
    throw EOSError(L"System Error.  Code: " + std::to_wstring(LastError) + L".\r\n" + SysErrorMessage(LastError));
}

bool Win32Check(bool RetVal) {
    if (!RetVal) RaiseLastOSError();
    return RetVal;
}

void Abort() { throw EAbort(L"Operation aborted"); }

// ---------------------------------------------------------------------------
// The system's locale

namespace {
TSysLocale ReadSysLocale() {
    TSysLocale locale;
    locale.DefaultLCID = GetThreadLocale();
    LANGID language = LANGIDFROMLCID(locale.DefaultLCID);
    locale.PriLangID = PRIMARYLANGID(language);
    locale.SubLangID = SUBLANGID(language);
    locale.FarEast = GetSystemMetrics(SM_DBCSENABLED) != 0;
    locale.MiddleEast = GetSystemMetrics(SM_MIDEASTENABLED) != 0;
    return locale;
}
}  // namespace

const TSysLocale& SysLocale() {
    static const TSysLocale locale = ReadSysLocale();
    return locale;
}
