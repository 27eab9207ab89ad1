#include "Streaming.h"

#include "Variants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <functional>
#include <memory>

// ---------------------------------------------------------------------------
// The value stream: a description as a sequence of typed items, the form
// both the text parser and the writer produce and the reader consumes.
//
//   object:  ikObject, (ikProp value)*, ikEnd, object*, ikEnd
//   values:  ikInt ikFloat ikString ikIdent ikFalse ikTrue ikNil ikSet ikBinary
//            ikList value* ikEnd
//            ikCollection (ikItem (ikProp value)* ikEnd)* ikEnd

namespace streaming_detail {

enum TItemKind {
    ikObject, ikProp, ikEnd, ikInt, ikFloat, ikString, ikIdent, ikFalse, ikTrue, ikNil, ikSet, ikBinary,
    ikList, ikCollection, ikItem
};

struct TItem {
    TItemKind Kind = ikEnd;
    int64_t Int = 0;                // ikInt; ikObject: child position; ikItem: order or -1
    double Float = 0;               // ikFloat
    TValueType FloatType = vaExtended;
    String Text;                    // names, strings, identifiers; ikObject: the component name
    String ClassName;               // ikObject
    TFilerFlags Flags;              // ikObject
    std::vector<String> Names;      // ikSet
    std::vector<uint8_t> Bytes;     // ikBinary

    bool operator==(const TItem& o) const {
        return Kind == o.Kind && Int == o.Int && (Float == o.Float || (std::isnan(Float) && std::isnan(o.Float))) &&
               FloatType == o.FloatType && Text == o.Text && ClassName == o.ClassName && Flags == o.Flags &&
               Names == o.Names && Bytes == o.Bytes;
    }
};

struct TValueStream {
    std::vector<TItem> Items;
};

}  // namespace streaming_detail

using namespace streaming_detail;

namespace {


std::vector<String> SplitPath(const String& path) {
    std::vector<String> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find(L'.', start);
        parts.push_back(path.substr(start, dot == String::npos ? String::npos : dot - start));
        if (dot == String::npos) return parts;
        start = dot + 1;
    }
}

String NameOf(TPersistent* Instance) {
    if (auto* c = dynamic_cast<TComponent*>(Instance))
        return c->GetName().empty() ? c->ClassName() : c->GetName();
    return Instance->GetNamePath();
}

// ---------------------------------------------------------------------------
// Loading state shared by nested reads: one list of components to call
// Loaded for, kept by the outermost read of this thread.

thread_local std::vector<TComponent*>* globalLoaded = nullptr;
// The lists whose components are running their Loaded now (a Loaded may read
// another description, so there may be more than one).
thread_local std::vector<const std::vector<TComponent*>*> finishingReads;

// Runs Loaded for every component of one read, in the order they were read;
// until the last one's has run, all of them count as still being read. A
// Loaded runs handlers (a control sized into place), which may free any
// component of the read, the root too: one that went gets no Loaded and its
// place in the list is emptied, so that IsFinishingRead never answers for a
// new component made where it was. Returns whether Root still lives.
[[nodiscard]] bool RunLoaded(std::vector<TComponent*>& Loaded, TComponent* Root) {
    std::vector<std::unique_ptr<TFreeGuard>> alive;
    TFreeGuard rootAlive(Root);
    finishingReads.push_back(&Loaded);
    TScopeExit done([] { finishingReads.pop_back(); });
    for (size_t i = 0; i < Loaded.size(); ++i) {
        while (alive.size() < Loaded.size()) alive.push_back(std::make_unique<TFreeGuard>(Loaded[alive.size()]));
        if (!Loaded[i]) continue;
        Loaded[i]->Loaded();
        for (size_t j = 0; j < alive.size(); ++j)
            if (Loaded[j] && alive[j]->Freed()) Loaded[j] = nullptr;
    }
    return !rootAlive.Freed();
}
// Set while the reader makes an "inline" component, whose constructor reads
// its own description as part of the enclosing read.
thread_local bool creatingInline = false;
// Set once an error text says which property it happened in, so the readers
// of enclosing properties (a collection holding the item) pass it on as is.
thread_local int propertyDepth = 0;
thread_local bool errorPlaced = false;

// ---------------------------------------------------------------------------
// Text → value stream

enum TTokenKind { tokEOF, tokSymbol, tokIdent, tokInt, tokFloat, tokString };

struct TToken {
    TTokenKind Kind = tokEOF;
    wchar_t Symbol = 0;
    String Text;
    int64_t Int = 0;
    double Float = 0;
    TValueType FloatType = vaExtended;
    int Line = 1;
};

bool IsIdentStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

class TTextParser {
public:
    explicit TTextParser(const String& text) : FS(text) { Next(); }

    const TToken& Tok() const { return FTok; }

    [[noreturn]] void Error(const String& what) const {
        throw EParserError(what + L" on line " + std::to_wstring(FTok.Line));
    }

    bool IsSymbol(wchar_t c) const { return FTok.Kind == tokSymbol && FTok.Symbol == c; }
    bool IsKeyword(const wchar_t* word) const { return FTok.Kind == tokIdent && SameText(FTok.Text, word); }
    void ExpectSymbol(wchar_t c) const {
        if (!IsSymbol(c)) Error(String(L"'") + c + L"' expected");
    }
    String ExpectIdent() {
        if (FTok.Kind != tokIdent) Error(L"Identifier expected");
        String s = FTok.Text;
        Next();
        return s;
    }

    void Next() {
        SkipBlanks();
        FTok = TToken();
        FTok.Line = FLine;
        if (FP >= FS.size()) return;
        wchar_t c = FS[FP];
        if (IsIdentStart(c)) {
            size_t start = FP;
            while (FP < FS.size() && (IsIdentStart(FS[FP]) || IsDigit(FS[FP]))) ++FP;
            FTok.Kind = tokIdent;
            FTok.Text = FS.substr(start, FP - start);
        } else if (c == L'\'' || c == L'#') {
            ReadString();
        } else if (IsDigit(c) || c == L'$' ||
                   (c == L'-' && FP + 1 < FS.size() && (IsDigit(FS[FP + 1]) || FS[FP + 1] == L'$'))) {
            ReadNumber();
        } else {
            FTok.Kind = tokSymbol;
            FTok.Symbol = c;
            ++FP;
        }
    }

    // The hex digits after a '{' token up to the closing '}', which is
    // consumed too.
    std::vector<uint8_t> ReadBinary() {
        std::vector<uint8_t> bytes;
        int high = -1;
        for (;;) {
            if (FP >= FS.size()) Error(L"'}' expected");
            wchar_t c = FS[FP++];
            if (c == L'}') break;
            if (c == L'\n') ++FLine;
            if (c <= L' ') continue;
            int v = HexValue(c);
            if (v < 0) {
                FTok.Line = FLine;
                Error(L"Invalid binary value");
            }
            if (high < 0) {
                high = v;
            } else {
                bytes.push_back(static_cast<uint8_t>(high * 16 + v));
                high = -1;
            }
        }
        if (high >= 0) {
            FTok.Line = FLine;
            Error(L"Invalid binary value");
        }
        Next();
        return bytes;
    }

private:
    void SkipBlanks() {
        while (FP < FS.size() && FS[FP] <= L' ') {
            if (FS[FP] == L'\n') ++FLine;
            ++FP;
        }
    }

    void ReadString() {
        String v;
        while (FP < FS.size() && (FS[FP] == L'\'' || FS[FP] == L'#')) {
            if (FS[FP] == L'\'') {
                ++FP;
                for (;;) {
                    if (FP >= FS.size() || FS[FP] == L'\n' || FS[FP] == L'\r') Error(L"Unterminated string");
                    if (FS[FP] == L'\'') {
                        if (FP + 1 < FS.size() && FS[FP + 1] == L'\'') {
                            v += L'\'';
                            FP += 2;
                            continue;
                        }
                        ++FP;
                        break;
                    }
                    v += FS[FP++];
                }
            } else {
                ++FP;
                uint32_t code = 0;
                int digits = 0;
                if (FP < FS.size() && FS[FP] == L'$') {
                    ++FP;
                    while (FP < FS.size() && HexValue(FS[FP]) >= 0 && code <= 0xFFFF) {
                        code = code * 16 + static_cast<uint32_t>(HexValue(FS[FP++]));
                        ++digits;
                    }
                } else {
                    while (FP < FS.size() && IsDigit(FS[FP]) && code <= 0xFFFF) {
                        code = code * 10 + static_cast<uint32_t>(FS[FP++] - L'0');
                        ++digits;
                    }
                }
                if (digits == 0 || code > 0xFFFF) Error(L"Invalid character code");
                v += static_cast<wchar_t>(code);
            }
        }
        FTok.Kind = tokString;
        FTok.Text = std::move(v);
    }

    void ReadNumber() {
        bool negative = false;
        if (FS[FP] == L'-') {
            negative = true;
            ++FP;
        }
        if (FS[FP] == L'$') {
            ++FP;
            uint64_t u = 0;
            int digits = 0;
            while (FP < FS.size() && HexValue(FS[FP]) >= 0) {
                if (++digits > 16) Error(L"Integer out of range");
                u = u * 16 + static_cast<uint64_t>(HexValue(FS[FP++]));
            }
            if (digits == 0) Error(L"Number expected");
            FTok.Kind = tokInt;
            FTok.Int = static_cast<int64_t>(negative ? 0 - u : u);
            return;
        }
        size_t start = FP;
        while (FP < FS.size() && IsDigit(FS[FP])) ++FP;
        bool isFloat = false;
        if (FP + 1 < FS.size() && FS[FP] == L'.' && IsDigit(FS[FP + 1])) {
            isFloat = true;
            ++FP;
            while (FP < FS.size() && IsDigit(FS[FP])) ++FP;
        }
        if (FP < FS.size() && (FS[FP] == L'e' || FS[FP] == L'E')) {
            size_t q = FP + 1;
            if (q < FS.size() && (FS[q] == L'+' || FS[q] == L'-')) ++q;
            if (q < FS.size() && IsDigit(FS[q])) {
                isFloat = true;
                FP = q;
                while (FP < FS.size() && IsDigit(FS[FP])) ++FP;
            }
        }
        std::string digits(FS.begin() + static_cast<ptrdiff_t>(start), FS.begin() + static_cast<ptrdiff_t>(FP));
        if (isFloat) {
            double d = 0;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
            if (r.ec != std::errc()) Error(L"Invalid floating point number");
            FTok.Kind = tokFloat;
            FTok.Float = negative ? -d : d;
            if (FP < FS.size() && !(FP + 1 < FS.size() && (IsIdentStart(FS[FP + 1]) || IsDigit(FS[FP + 1])))) {
                switch (FS[FP]) {
                    case L's': case L'S': FTok.FloatType = vaSingle; ++FP; break;
                    case L'c': case L'C': FTok.FloatType = vaCurrency; ++FP; break;
                    case L'd': case L'D': FTok.FloatType = vaDate; ++FP; break;
                    default: break;
                }
            }
            return;
        }
        uint64_t u = 0;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), u);
        const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
        if (r.ec != std::errc() || u > limit) Error(L"Integer out of range");
        FTok.Kind = tokInt;
        FTok.Int = negative ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u);
    }

    const String& FS;
    size_t FP = 0;
    int FLine = 1;
    TToken FTok;
};

class TTextConverter {
public:
    TTextConverter(const String& text, TValueStream& out) : FParser(text), FOut(out) {}

    void Run() {
        if (FParser.Tok().Kind == tokEOF) FParser.Error(L"'object' expected");
        ConvertObject();
    }

private:
    bool AtObjectKeyword() const {
        return FParser.IsKeyword(L"object") || FParser.IsKeyword(L"inherited") || FParser.IsKeyword(L"inline");
    }

    void Emit(TItemKind kind) {
        TItem item;
        item.Kind = kind;
        FOut.Items.push_back(std::move(item));
    }

    void ConvertObject() {
        TItem header;
        header.Kind = ikObject;
        if (FParser.IsKeyword(L"inherited"))
            header.Flags.Include(ffInherited);
        else if (FParser.IsKeyword(L"inline"))
            header.Flags.Include(ffInline);
        else if (!FParser.IsKeyword(L"object"))
            FParser.Error(L"'object' expected");
        FParser.Next();
        String first = FParser.ExpectIdent();
        if (FParser.IsSymbol(L':')) {
            FParser.Next();
            header.Text = first;
            header.ClassName = FParser.ExpectIdent();
        } else {
            header.ClassName = first;
        }
        if (FParser.IsSymbol(L'[')) {
            FParser.Next();
            if (FParser.Tok().Kind != tokInt) FParser.Error(L"Number expected");
            header.Int = FParser.Tok().Int;
            header.Flags.Include(ffChildPos);
            FParser.Next();
            FParser.ExpectSymbol(L']');
            FParser.Next();
        }
        FOut.Items.push_back(std::move(header));
        while (!FParser.IsKeyword(L"end") && !AtObjectKeyword()) {
            if (FParser.Tok().Kind == tokEOF) FParser.Error(L"'end' expected");
            ConvertProperty();
        }
        Emit(ikEnd);
        while (AtObjectKeyword()) ConvertObject();
        if (!FParser.IsKeyword(L"end")) FParser.Error(L"'end' expected");
        FParser.Next();
        Emit(ikEnd);
    }

    String DottedName() {
        String name = FParser.ExpectIdent();
        while (FParser.IsSymbol(L'.')) {
            FParser.Next();
            name += L'.';
            name += FParser.ExpectIdent();
        }
        return name;
    }

    void ConvertProperty() {
        TItem prop;
        prop.Kind = ikProp;
        prop.Text = DottedName();
        FOut.Items.push_back(std::move(prop));
        FParser.ExpectSymbol(L'=');
        FParser.Next();
        ConvertValue();
    }

    void ConvertValue() {
        const TToken& t = FParser.Tok();
        TItem item;
        switch (t.Kind) {
            case tokInt:
                item.Kind = ikInt;
                item.Int = t.Int;
                FParser.Next();
                break;
            case tokFloat:
                item.Kind = ikFloat;
                item.Float = t.Float;
                item.FloatType = t.FloatType;
                FParser.Next();
                break;
            case tokString:
                item.Kind = ikString;
                item.Text = t.Text;
                FParser.Next();
                while (FParser.IsSymbol(L'+')) {
                    FParser.Next();
                    if (FParser.Tok().Kind != tokString) FParser.Error(L"String expected");
                    item.Text += FParser.Tok().Text;
                    FParser.Next();
                }
                break;
            case tokIdent: {
                String name = DottedName();
                if (SameText(name, L"True"))
                    item.Kind = ikTrue;
                else if (SameText(name, L"False"))
                    item.Kind = ikFalse;
                else if (SameText(name, L"nil"))
                    item.Kind = ikNil;
                else {
                    item.Kind = ikIdent;
                    item.Text = name;
                }
                break;
            }
            case tokSymbol:
                switch (t.Symbol) {
                    case L'[':
                        item.Kind = ikSet;
                        FParser.Next();
                        while (!FParser.IsSymbol(L']')) {
                            if (FParser.Tok().Kind == tokIdent)
                                item.Names.push_back(FParser.Tok().Text);
                            else if (FParser.Tok().Kind == tokInt)
                                item.Names.push_back(std::to_wstring(FParser.Tok().Int));
                            else
                                FParser.Error(L"Identifier expected");
                            FParser.Next();
                            if (FParser.IsSymbol(L',')) {
                                FParser.Next();
                            } else if (!FParser.IsSymbol(L']')) {
                                FParser.Error(L"']' expected");
                            }
                        }
                        FParser.Next();
                        break;
                    case L'(':
                        FParser.Next();
                        Emit(ikList);
                        while (!FParser.IsSymbol(L')')) {
                            if (FParser.Tok().Kind == tokEOF) FParser.Error(L"')' expected");
                            ConvertValue();
                        }
                        FParser.Next();
                        Emit(ikEnd);
                        return;
                    case L'{':
                        item.Kind = ikBinary;
                        item.Bytes = FParser.ReadBinary();
                        break;
                    case L'<':
                        FParser.Next();
                        Emit(ikCollection);
                        while (!FParser.IsSymbol(L'>')) {
                            if (!FParser.IsKeyword(L"item")) FParser.Error(L"'item' expected");
                            FParser.Next();
                            TItem header;
                            header.Kind = ikItem;
                            header.Int = -1;
                            if (FParser.IsSymbol(L'[')) {
                                FParser.Next();
                                if (FParser.Tok().Kind != tokInt) FParser.Error(L"Number expected");
                                header.Int = FParser.Tok().Int;
                                FParser.Next();
                                FParser.ExpectSymbol(L']');
                                FParser.Next();
                            }
                            FOut.Items.push_back(std::move(header));
                            while (!FParser.IsKeyword(L"end")) {
                                if (FParser.Tok().Kind == tokEOF) FParser.Error(L"'end' expected");
                                ConvertProperty();
                            }
                            FParser.Next();
                            Emit(ikEnd);
                        }
                        FParser.Next();
                        Emit(ikEnd);
                        return;
                    default:
                        FParser.Error(L"Invalid property value");
                }
                break;
            case tokEOF:
                FParser.Error(L"Invalid property value");
        }
        FOut.Items.push_back(std::move(item));
    }

    TTextParser FParser;
    TValueStream& FOut;
};

// ---------------------------------------------------------------------------
// Value stream → text

class TTextFormatter {
public:
    explicit TTextFormatter(const TValueStream& in) : FItems(in.Items) {}

    String Run() {
        if (!FItems.empty()) WriteObject(0);
        return FOut;
    }

private:
    static constexpr size_t LineLength = 64;

    void NewLine(int indent) {
        FOut += L"\r\n";
        FOut.append(static_cast<size_t>(indent) * 2, L' ');
    }

    const TItem& Take() {
        if (FPos >= FItems.size()) throw EWriteError(L"Incomplete description");
        return FItems[FPos++];
    }

    void WriteObject(int indent) {
        const TItem& h = Take();
        if (h.Kind != ikObject) throw EWriteError(L"Incomplete description");
        FOut.append(static_cast<size_t>(indent) * 2, L' ');
        FOut += h.Flags.Contains(ffInherited) ? L"inherited " : h.Flags.Contains(ffInline) ? L"inline " : L"object ";
        if (!h.Text.empty()) FOut += h.Text + L": ";
        FOut += h.ClassName;
        if (h.Flags.Contains(ffChildPos)) FOut += L" [" + std::to_wstring(h.Int) + L"]";
        FOut += L"\r\n";
        while (FItems[FPos].Kind != ikEnd) WriteProperty(indent + 1);
        ++FPos;
        while (FItems[FPos].Kind != ikEnd) WriteObject(indent + 1);
        ++FPos;
        FOut.append(static_cast<size_t>(indent) * 2, L' ');
        FOut += L"end\r\n";
    }

    void WriteProperty(int indent) {
        const TItem& p = Take();
        FOut.append(static_cast<size_t>(indent) * 2, L' ');
        FOut += p.Text + L" = ";
        WriteValue(indent);
        FOut += L"\r\n";
    }

    void WriteString(const String& s, int indent) {
        if (s.empty()) {
            FOut += L"''";
            return;
        }
        // A long string starts on a line of its own after "Name =".
        if (s.size() > LineLength && FOut.ends_with(L"= ")) {
            FOut.pop_back();
            NewLine(indent + 1);
        }
        size_t i = 0, lineStart = 0;
        while (i < s.size()) {
            if (s[i] >= L' ' && s[i] <= 126) {
                FOut += L'\'';
                while (i < s.size() && s[i] >= L' ' && s[i] <= 126 && i - lineStart < LineLength) {
                    if (s[i] == L'\'') FOut += L'\'';
                    FOut += s[i++];
                }
                FOut += L'\'';
            } else {
                FOut += L'#' + std::to_wstring(static_cast<unsigned>(s[i++]));
            }
            if (i - lineStart >= LineLength && i < s.size()) {
                FOut += L" +";
                NewLine(indent + 1);
                lineStart = i;
            }
        }
    }

    static String FloatText(double d) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        std::string s(buf, r.ptr);
        if (s.find_first_of(".eEn") == std::string::npos) s += ".0";  // not an integer when read back
        return String(s.begin(), s.end());
    }

    void WriteValue(int indent) {
        const TItem& v = Take();
        switch (v.Kind) {
            case ikInt: FOut += std::to_wstring(v.Int); break;
            case ikFloat:
                FOut += FloatText(v.Float);
                if (v.FloatType == vaSingle) FOut += L's';
                if (v.FloatType == vaCurrency) FOut += L'c';
                if (v.FloatType == vaDate) FOut += L'd';
                break;
            case ikString: WriteString(v.Text, indent); break;
            case ikIdent: FOut += v.Text; break;
            case ikFalse: FOut += L"False"; break;
            case ikTrue: FOut += L"True"; break;
            case ikNil: FOut += L"nil"; break;
            case ikSet: {
                FOut += L'[';
                for (size_t i = 0; i < v.Names.size(); ++i) FOut += (i ? L", " : L"") + v.Names[i];
                FOut += L']';
                break;
            }
            case ikBinary: {
                static const wchar_t hex[] = L"0123456789ABCDEF";
                FOut += L'{';
                for (size_t i = 0; i < v.Bytes.size(); ++i) {
                    if (i % 32 == 0) NewLine(indent + 1);
                    FOut += hex[v.Bytes[i] >> 4];
                    FOut += hex[v.Bytes[i] & 15];
                }
                FOut += L'}';
                break;
            }
            case ikList:
                FOut += L'(';
                while (FItems[FPos].Kind != ikEnd) {
                    NewLine(indent + 1);
                    WriteValue(indent + 1);
                }
                ++FPos;
                FOut += L')';
                break;
            case ikCollection:
                FOut += L'<';
                while (FItems[FPos].Kind != ikEnd) {
                    const TItem& item = Take();
                    NewLine(indent + 1);
                    FOut += L"item";
                    if (item.Int >= 0) FOut += L" [" + std::to_wstring(item.Int) + L"]";
                    FOut += L"\r\n";
                    while (FItems[FPos].Kind != ikEnd) WriteProperty(indent + 2);
                    ++FPos;
                    FOut.append(static_cast<size_t>(indent + 1) * 2, L' ');
                    FOut += L"end";
                }
                ++FPos;
                FOut += L'>';
                break;
            default:
                throw EWriteError(L"Incomplete description");
        }
    }

    const std::vector<TItem>& FItems;
    size_t FPos = 0;
    String FOut;
};

// ---------------------------------------------------------------------------
// Stream text

String DecodeText(const AnsiString& bytes) {
    auto widen = [](UINT codePage, const char* p, int n, DWORD flags) -> std::pair<bool, String> {
        if (n == 0) return {true, String()};
        int len = MultiByteToWideChar(codePage, flags, p, n, nullptr, 0);
        if (len <= 0) return {false, String()};
        String s(static_cast<size_t>(len), L'\0');
        MultiByteToWideChar(codePage, flags, p, n, s.data(), len);
        return {true, s};
    };
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
        String s((bytes.size() - 2) / 2, L'\0');
        std::memcpy(s.data(), bytes.data() + 2, s.size() * 2);
        return s;
    }
    if (bytes.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
        return widen(CP_UTF8, bytes.data() + 3, static_cast<int>(bytes.size() - 3), 0).second;
    auto utf8 = widen(CP_UTF8, bytes.data(), static_cast<int>(bytes.size()), MB_ERR_INVALID_CHARS);
    if (utf8.first) return utf8.second;
    return widen(CP_ACP, bytes.data(), static_cast<int>(bytes.size()), 0).second;
}

String ReadStreamText(TStream* Stream) {
    int64_t size = Stream->GetSize() - Stream->GetPosition();
    if (size < 0 || size > INT32_MAX) throw EReadError(L"Stream read error");
    AnsiString bytes(static_cast<size_t>(size), '\0');
    if (size > 0) Stream->ReadBuffer(bytes.data(), static_cast<int32_t>(size));
    return DecodeText(bytes);
}

TComponent* FindNestedComponent(TComponent* Root, const String& NamePath) {
    TComponent* current = Root;
    bool first = true;
    for (const String& name : SplitPath(NamePath)) {
        if (name.empty()) return nullptr;
        TComponent* next = current->FindComponent(name);
        if (!next && SameText(name, L"Owner")) next = current;
        if (!next && first && SameText(name, Root->GetName())) next = Root;
        if (!next) return nullptr;
        current = next;
        first = false;
    }
    return current;
}

TClass FindComponentClass(const String& ClassName) {
    TClass cls = FindClass(ClassName);  // EClassNotFound "Class X not found"
    if (!cls->InheritsFrom(TComponent::StaticClass())) throw EClassNotFound(L"Class " + ClassName + L" not found");
    return cls;
}

TComponent* MakeComponent(TClass cls, TComponent* Owner) {
    if (!cls->Factory) throw EClassNotFound(L"Class " + String(cls->Name) + L" is registered without a factory");
    TObject* obj = cls->Factory(Owner);
    auto* comp = dynamic_cast<TComponent*>(obj);
    if (!comp) {
        Free(obj);
        throw EClassNotFound(L"Class " + String(cls->Name) + L" not found");
    }
    return comp;
}

// Checks an integer against the range of the property's ordinal type; 32-bit
// types take their unsigned spelling too ($FFFFFFFF for -1).
bool FitOrdinal(PTypeInfo type, int64_t& v) {
    const TTypeData& d = type->Data;
    switch (d.OrdType) {
        case otSLong:
        case otULong:
            if (v < INT32_MIN || v > int64_t(UINT32_MAX)) return false;
            if (d.OrdType == otSLong) v = static_cast<int32_t>(static_cast<uint32_t>(v));
            else v = static_cast<uint32_t>(v);
            return true;
        default:
            return v >= d.MinValue && v <= d.MaxValue;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// TReader

TReader::TReader(TStream* Stream) : TReader(ReadStreamText(Stream)) {}

TReader::TReader(const String& Text) : FData(std::make_unique<TValueStream>()) {
    TTextConverter(Text, *FData).Run();
}

TReader::~TReader() = default;

namespace {
const TItem& PeekItem(const TValueStream& data, size_t pos) {
    if (pos >= data.Items.size()) throw EReadError(L"Stream read error");
    return data.Items[pos];
}
}  // namespace

void TReader::PropValueError() { throw EReadError(L"Invalid property value"); }

TValueType TReader::NextValue() {
    const TItem& v = PeekItem(*FData, FPos);
    switch (v.Kind) {
        case ikEnd: return vaNull;
        case ikList: case ikItem: return vaList;
        case ikInt:
            if (v.Int >= -128 && v.Int <= 127) return vaInt8;
            if (v.Int >= -32768 && v.Int <= 32767) return vaInt16;
            if (v.Int >= INT32_MIN && v.Int <= INT32_MAX) return vaInt32;
            return vaInt64;
        case ikFloat: return v.FloatType;
        case ikString:
            if (std::any_of(v.Text.begin(), v.Text.end(), [](wchar_t c) { return c > 127; })) return vaWString;
            return v.Text.size() > 255 ? vaLString : vaString;
        case ikIdent: return vaIdent;
        case ikFalse: return vaFalse;
        case ikTrue: return vaTrue;
        case ikNil: return vaNil;
        case ikSet: return vaSet;
        case ikBinary: return vaBinary;
        case ikCollection: return vaCollection;
        case ikObject: case ikProp: return vaString;
    }
    return vaNull;
}

bool TReader::EndOfList() { return PeekItem(*FData, FPos).Kind == ikEnd; }

void TReader::ReadListBegin() {
    if (PeekItem(*FData, FPos).Kind != ikList) PropValueError();
    ++FPos;
}

void TReader::ReadListEnd() {
    if (PeekItem(*FData, FPos).Kind != ikEnd) PropValueError();
    ++FPos;
}

int64_t TReader::ReadInt64() {
    const TItem& v = PeekItem(*FData, FPos);
    if (v.Kind != ikInt) PropValueError();
    ++FPos;
    return v.Int;
}

int32_t TReader::ReadInteger() {
    const TItem& v = PeekItem(*FData, FPos);
    if (v.Kind != ikInt || v.Int < INT32_MIN || v.Int > INT32_MAX) PropValueError();
    ++FPos;
    return static_cast<int32_t>(v.Int);
}

bool TReader::ReadBoolean() {
    const TItem& v = PeekItem(*FData, FPos);
    if (v.Kind != ikTrue && v.Kind != ikFalse) PropValueError();
    ++FPos;
    return v.Kind == ikTrue;
}

double TReader::ReadFloat() {
    const TItem& v = PeekItem(*FData, FPos);
    if (v.Kind == ikFloat) {
        ++FPos;
        return v.Float;
    }
    if (v.Kind == ikInt) {
        ++FPos;
        return static_cast<double>(v.Int);
    }
    PropValueError();
}

String TReader::ReadString() {
    const TItem& v = PeekItem(*FData, FPos);
    if (v.Kind != ikString) PropValueError();
    ++FPos;
    return v.Text;
}

String TReader::ReadIdent() {
    const TItem& v = PeekItem(*FData, FPos);
    String s;
    switch (v.Kind) {
        case ikIdent: s = v.Text; break;
        case ikTrue: s = L"True"; break;
        case ikFalse: s = L"False"; break;
        case ikNil: s = L"nil"; break;
        default: PropValueError();
    }
    ++FPos;
    return s;
}

wchar_t TReader::ReadChar() {
    const TItem& v = PeekItem(*FData, FPos);
    if (v.Kind == ikString && v.Text.size() == 1) {
        ++FPos;
        return v.Text[0];
    }
    if (v.Kind == ikInt && v.Int >= 0 && v.Int <= 0xFFFF) {
        ++FPos;
        return static_cast<wchar_t>(v.Int);
    }
    PropValueError();
}

void TReader::SkipValue() {
    const TItem& v = PeekItem(*FData, FPos++);
    switch (v.Kind) {
        case ikList:
            while (!EndOfList()) SkipValue();
            ++FPos;
            break;
        case ikCollection:
            while (!EndOfList()) {
                ++FPos;  // ikItem
                while (!EndOfList()) {
                    ++FPos;  // ikProp
                    SkipValue();
                }
                ++FPos;
            }
            ++FPos;
            break;
        default:
            break;
    }
}

// An empty collection ("Items = <>") empties it, too: the text says the
// collection has no items, whatever the component's constructor put there.
Variant TReader::ReadVariant() {
    const TItem& v = PeekItem(*FData, FPos);
    Variant result;
    switch (v.Kind) {
        case ikNil: break;
        case ikTrue: result = Variant(true); break;
        case ikFalse: result = Variant(false); break;
        case ikInt:
            if (v.Int >= INT32_MIN && v.Int <= INT32_MAX)
                result = Variant(static_cast<int32_t>(v.Int));
            else
                result = Variant(static_cast<int64_t>(v.Int));
            break;
        case ikFloat: result = Variant(v.Float); break;
        case ikString: result = Variant(v.Text); break;
        case ikIdent:
            if (!SameText(v.Text, L"Null")) PropValueError();
            result = Null();
            break;
        default: PropValueError();
    }
    ++FPos;
    return result;
}

void TReader::ReadCollection(TCollection* Collection) {
    if (PeekItem(*FData, FPos).Kind != ikCollection) PropValueError();
    ++FPos;
    // References still to be set on the items about to go would point at
    // freed items (a collection given twice).
    if (FFixups)
        std::erase_if(*FFixups, [Collection](const Fixup& f) {
            auto* item = dynamic_cast<TCollectionItem*>(f.Instance);
            return item && item->GetCollection() == Collection;
        });
    Collection->BeginUpdate();
    {
        TScopeExit cleanup([&] { Collection->EndUpdate(); });
        Collection->Clear();
        while (!EndOfList()) {
            if (PeekItem(*FData, FPos).Kind != ikItem) PropValueError();
            ++FPos;
            TCollectionItem* item = Collection->Add();
            while (!EndOfList()) ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    }
}

void TReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc, bool) {
    if (!FPropName.empty() && ReadData && SameText(Name, FPropName)) {
        FPropName.clear();
        ReadData(this);
    }
}

void TReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) {
    if (!FPropName.empty() && ReadData && SameText(Name, FPropName)) {
        FPropName.clear();
        const TItem& v = PeekItem(*FData, FPos);
        if (v.Kind != ikBinary) PropValueError();
        ++FPos;
        TMemoryStream stream;
        if (!v.Bytes.empty()) stream.WriteBuffer(v.Bytes.data(), static_cast<int32_t>(v.Bytes.size()));
        stream.SetPosition(0);
        ReadData(&stream);
    }
}

void TReader::AddLoaded(TComponent* Component) {
    if (FLoaded && std::find(FLoaded->begin(), FLoaded->end(), Component) == FLoaded->end())
        FLoaded->push_back(Component);
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
    const TItem& header = PeekItem(*FData, FPos);
    if (header.Kind != ikObject) throw EReadError(L"Invalid stream format");
    ++FPos;

    std::vector<TComponent*> ownLoaded;
    std::vector<TComponent*>* savedGlobal = globalLoaded;
    const bool ownsLoaded = globalLoaded == nullptr;
    FLoaded = ownsLoaded ? &ownLoaded : globalLoaded;
    globalLoaded = FLoaded;

    TComponent* result = Root;
    bool created = false;
    // A root made here goes again when reading it fails (after the lists
    // are restored).
    TScopeExit freeMade([&] {
        if (created) Free(result);
    });
    TScopeExit restoreLoaded([&] {
        globalLoaded = savedGlobal;
        FLoaded = nullptr;
    });
    if (!result) {
        result = MakeComponent(FindComponentClass(header.ClassName), nullptr);
        created = true;
        result->SetName(header.Text);
    } else if (!header.Text.empty() && !SameText(result->GetName(), header.Text)) {
        // Another instance of the same description may already hold the
        // name among the owner's components.
        String name = header.Text;
        TComponent* owner = result->Owner();
        for (int i = 1; owner && owner->FindComponent(name) && owner->FindComponent(name) != result; ++i)
            name = header.Text + L"_" + std::to_wstring(i);
        result->SetName(name);
    }
    FRoot = result;
    FLookupRoot = result;
    FOwner = result;
    FParent = nullptr;
    AddLoaded(result);
    result->Loading();
    result->SetComponentState(csReading, true);
    result->ReadState(this);
    result->SetComponentState(csReading, false);
    if (ownsLoaded) {
        globalLoaded = savedGlobal;
        if (!RunLoaded(ownLoaded, result)) {
            // A handler run by a Loaded freed the root: nobody is handed it.
            freeMade.Release();
            return nullptr;
        }
    }
    freeMade.Release();
    return result;
}

TComponent* TReader::ReadComponent(TComponent* Component) {
    const TItem& header = PeekItem(*FData, FPos);
    if (header.Kind != ikObject) throw EReadError(L"Invalid stream format");
    ++FPos;
    TComponent* const oldParent = FParent;
    TComponent* const oldLookupRoot = FLookupRoot;
    TComponent* result = Component;
    bool created = false;
    // A component made here goes again when reading it fails (after the
    // reader's places are restored).
    TScopeExit freeMade([&] {
        if (created) Free(result);
    });
    TScopeExit restorePlaces([&] {
        FParent = oldParent;
        FLookupRoot = oldLookupRoot;
    });
    if (!result) {
        if (header.Flags.Contains(ffInherited)) {
            if (FLookupRoot) result = FLookupRoot->FindComponent(header.Text);
            if (!result && FOwner) result = FOwner->FindComponent(header.Text);
            if (!result) throw EFilerError(L"Ancestor for '" + header.Text + L"' not found");
            if (TComponent* p = result->GetParentComponent()) FParent = p;
        } else {
            TClass cls = FindComponentClass(header.ClassName);
            const bool isInline = header.Flags.Contains(ffInline);
            const bool wasCreatingInline = creatingInline;
            creatingInline = isInline;
            {
                TScopeExit cleanup([&] { creatingInline = wasCreatingInline; });
                result = MakeComponent(cls, FOwner);
            }
            created = true;
            if (isInline) result->SetInline(true);
        }
    }
    result->Loading();
    if (!header.Flags.Contains(ffInherited)) result->SetName(header.Text);
    if (result->ComponentState().Contains(csInline)) FLookupRoot = result;
    result->SetComponentState(csReading, true);
    result->ReadState(this);
    result->SetComponentState(csReading, false);
    if (header.Flags.Contains(ffChildPos) && FParent) FParent->SetChildOrder(result, static_cast<int>(header.Int));
    AddLoaded(result);
    freeMade.Release();
    return result;
}

void TReader::ReadData(TComponent* Instance) {
    if (FFixups) {
        ReadDataInner(Instance);
        return;
    }
    std::vector<Fixup> fixups;
    FFixups = &fixups;
    {
        TScopeExit cleanup([&] { FFixups = nullptr; });
        ReadDataInner(Instance);
        DoFixupReferences();
    }
}

void TReader::ReadDataInner(TComponent* Instance) {
    while (!EndOfList()) ReadProperty(Instance);
    ReadListEnd();
    TComponent* const oldParent = FParent;
    TComponent* const oldOwner = FOwner;
    FParent = Instance->GetChildParent();
    FOwner = Instance->GetChildOwner();
    if (!FOwner) FOwner = FRoot;
    {
        TScopeExit cleanup([&] {
            FParent = oldParent;
            FOwner = oldOwner;
        });
        while (!EndOfList()) ReadComponent(nullptr);
        ReadListEnd();
    }
}

void TReader::DoFixupReferences() {
    for (const Fixup& f : *FFixups) {
        TComponent* target = FindNestedComponent(f.LookupRoot, f.Name);
        if (!target) throw EReadError(L"Error reading " + f.Where + L": Component " + f.Name + L" not found");
        try {
            SetObjectProp(f.Instance, f.PropInfo, target);
        } catch (const Exception& e) {
            throw EReadError(L"Error reading " + f.Where + L": " + e.Message);
        }
    }
}

void TReader::ReadProperty(TPersistent* Instance) {
    const TItem& prop = PeekItem(*FData, FPos);
    if (prop.Kind != ikProp) throw EReadError(L"Invalid stream format");
    ++FPos;
    const String path = prop.Text;
    if (propertyDepth == 0) errorPlaced = false;
    ++propertyDepth;
    TScopeExit leave([&] { --propertyDepth; });
    TScopeExit failed([&] { FPropName.clear(); });
    try {
        std::vector<String> parts = SplitPath(path);
        TPersistent* target = Instance;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            PPropInfo p = GetPropInfo(target, parts[i]);
            if (!p) throw EReadError(L"Property " + parts[i] + L" does not exist");
            TObject* obj = p->PropType && p->PropType->Kind == tkClass ? GetObjectProp(target, p) : nullptr;
            auto* next = dynamic_cast<TPersistent*>(obj);
            if (!next) throw EReadError(L"Invalid property path");
            target = next;
        }
        const String& name = parts.back();
        if (PPropInfo p = GetPropInfo(target, name)) {
            ReadPropValue(target, p);
        } else {
            FPropName = name;
            target->DefineProperties(this);
            if (!FPropName.empty()) {
                FPropName.clear();
                throw EReadError(L"Property " + name + L" does not exist");
            }
        }
    } catch (const Exception& e) {
        // The first error says where it happened; enclosing properties pass
        // it on as it is.
        if (errorPlaced) throw;
        errorPlaced = true;
        throw EReadError(L"Error reading " + NameOf(Instance) + L"." + path + L": " + e.Message);
    }
    failed.Release();
}

void TReader::ReadPropValue(TPersistent* Instance, PPropInfo PropInfo) {
    const TItem& v = PeekItem(*FData, FPos);
    PTypeInfo type = PropInfo->PropType;
    switch (type->Kind) {
        case tkInteger: {
            int64_t n = 0;
            if (v.Kind == ikIdent) {
                TIdentToInt toInt = FindIdentToInt(type);
                int32_t value = 0;
                if (!toInt || !toInt(v.Text, value)) PropValueError();
                ++FPos;
                n = value;
            } else {
                n = ReadInt64();
                if (!FitOrdinal(type, n)) PropValueError();
            }
            SetOrdProp(Instance, PropInfo, n);
            break;
        }
        case tkChar:
        case tkWChar: {
            int64_t n = ReadChar();
            if (!FitOrdinal(type, n)) PropValueError();
            SetOrdProp(Instance, PropInfo, n);
            break;
        }
        case tkEnumeration: {
            int n = GetEnumValue(type, ReadIdent());
            if (n < type->Data.MinValue || n > type->Data.MaxValue) PropValueError();
            SetOrdProp(Instance, PropInfo, n);
            break;
        }
        case tkSet: {
            if (v.Kind != ikSet) PropValueError();
            ++FPos;
            String names;
            for (const String& n : v.Names) names += (names.empty() ? L"" : L",") + n;
            SetOrdProp(Instance, PropInfo, StringToSet(PropInfo, names));
            break;
        }
        case tkInt64:
            SetInt64Prop(Instance, PropInfo, ReadInt64());
            break;
        case tkVariant:
            SetVariantProp(Instance, PropInfo, ReadVariant());
            break;
        case tkFloat:
            SetFloatProp(Instance, PropInfo, ReadFloat());
            break;
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString:
            SetStrProp(Instance, PropInfo, ReadString());
            break;
        case tkClass:
            switch (v.Kind) {
                case ikNil:
                    ++FPos;
                    SetObjectProp(Instance, PropInfo, nullptr);
                    break;
                case ikIdent: {
                    TClass cls = GetObjectPropClass(PropInfo);
                    if (!cls || !cls->InheritsFrom(TComponent::StaticClass())) PropValueError();
                    if (!PropInfo->SetObj) throw EPropertyError(L"Property is read-only");
                    ++FPos;
                    if (FFixups)
                        FFixups->push_back(Fixup{Instance, PropInfo, FLookupRoot, v.Text,
                                                 NameOf(Instance) + L"." + PropInfo->Name});
                    break;
                }
                case ikCollection: {
                    auto* collection = dynamic_cast<TCollection*>(GetObjectProp(Instance, PropInfo));
                    if (!collection) PropValueError();
                    ReadCollection(collection);
                    break;
                }
                default:
                    PropValueError();
            }
            break;
        case tkMethod: {
            if (v.Kind == ikNil) {
                ++FPos;
                SetMethodProp(Instance, PropInfo, TMethod());
                break;
            }
            if (v.Kind != ikIdent) PropValueError();
            ++FPos;
            const TPublishedMethod* m = FLookupRoot ? FindPublishedMethod(FLookupRoot->ClassType(), v.Text) : nullptr;
            if (!m) throw EReadError(L"Method " + v.Text + L" not found");
            const std::type_info* expected = type->Data.Signature;
            if (!expected || *expected != *m->Signature)
                throw EReadError(L"The " + v.Text + L" method referenced by " + PropInfo->Name +
                                 L" has an incompatible parameter list");
            TMethod bound = m->Bind(FLookupRoot);
            if (!bound) throw EReadError(L"Method " + v.Text + L" cannot be bound to " + FLookupRoot->ClassName());
            SetMethodProp(Instance, PropInfo, bound);
            break;
        }
        default:
            throw EReadError(L"Invalid property type: " + type->Name);
    }
}

// ---------------------------------------------------------------------------
// TWriter

TWriter::TWriter(TStream* Stream) : FStream(Stream), FData(std::make_unique<TValueStream>()) {}

TWriter::~TWriter() = default;

void TWriter::WriteRootComponent(TComponent* Root) { WriteDescendent(Root, nullptr); }

void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
    FData->Items.clear();
    FRoot = Root;
    FLookupRoot = Root;
    FRootAncestor = AAncestor;
    FAncestor = AAncestor;
    FAncestorList = nullptr;
    FAncestorPos = 0;
    FChildPos = 0;
    FPropPath.clear();
    WriteComponent(Root);
    String text = TTextFormatter(*FData).Run();
    AnsiString bytes(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i]);  // ASCII by construction
    if (!bytes.empty()) FStream->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TWriter::AddAncestor(TComponent* Component) { FAncestorList->push_back(Component); }

void TWriter::WriteComponent(TComponent* Component) {
    TPersistent* const oldAncestor = FAncestor;
    TComponent* const oldRootAncestor = FRootAncestor;
    // An inline component written without an ancestor is written against a
    // fresh instance of its class: what that instance makes by itself (the
    // frame's own description) is then "inherited" when read back, not a
    // second component of the same name.
    TComponent* madeAncestor = nullptr;
    TScopeExit restore([&] {
        FAncestor = oldAncestor;
        FRootAncestor = oldRootAncestor;
        Free(madeAncestor);
    });
    // Reset as soon as the component is written (and when writing it fails).
    TScopeExit writing([&] { Component->SetComponentState(csWriting, false); });
    Component->SetComponentState(csWriting, true);
    if (FAncestorList) {
        FAncestor = nullptr;
        for (TComponent* a : *FAncestorList)
            if (SameText(a->GetName(), Component->GetName())) {
                FAncestor = a;
                break;
            }
    }
    if (!FAncestor && Component->ComponentState().Contains(csInline)) {
        const bool wasCreatingInline = creatingInline;
        creatingInline = true;
        {
            TScopeExit cleanup([&] { creatingInline = wasCreatingInline; });
            madeAncestor = MakeComponent(Component->ClassType(), nullptr);
        }
        FAncestor = madeAncestor;
    }
    Component->WriteState(this);
}

void TWriter::WriteData(TComponent* Instance) {
    const size_t start = FData->Items.size();
    auto* ancestorComponent = dynamic_cast<TComponent*>(FAncestor);
    TItem header;
    header.Kind = ikObject;
    if (Instance->ComponentState().Contains(csInline))
        header.Flags.Include(ancestorComponent && ancestorComponent->ComponentState().Contains(csInline) &&
                                     FAncestorList
                                 ? ffInherited
                                 : ffInline);
    else if (FAncestor)
        header.Flags.Include(ffInherited);
    if (FAncestorList && FAncestorPos < static_cast<int>(FAncestorList->size()) &&
        (!FAncestor || (*FAncestorList)[static_cast<size_t>(FAncestorPos)] != FAncestor)) {
        header.Flags.Include(ffChildPos);
        header.Int = FChildPos;
    }
    header.ClassName = Instance->ClassName();
    header.Text = Instance->GetName();
    const TFilerFlags flags = header.Flags;
    FData->Items.push_back(std::move(header));
    const size_t propsStart = FData->Items.size();
    if (FAncestorList && FAncestorPos < static_cast<int>(FAncestorList->size())) {
        if (FAncestor) ++FAncestorPos;
        ++FChildPos;
    }

    TComponent* const oldLookupRoot = FLookupRoot;
    TComponent* const oldRoot = FRoot;
    TComponent* const oldRootAncestor = FRootAncestor;
    std::vector<TComponent*>* const oldList = FAncestorList;
    const int oldPos = FAncestorPos;
    const int oldChildPos = FChildPos;
    std::vector<TComponent*> ancestors;
    TScopeExit restore([&] {
        FLookupRoot = oldLookupRoot;
        FRoot = oldRoot;
        FRootAncestor = oldRootAncestor;
        FAncestorList = oldList;
        FAncestorPos = oldPos;
        FChildPos = oldChildPos;
    });
    if (Instance->ComponentState().Contains(csInline)) {
        // Names and handlers inside an inline component are its own.
        FLookupRoot = Instance;
        if (ancestorComponent) FRootAncestor = ancestorComponent;
    }
    WriteProperties(Instance);
    TItem end;
    FData->Items.push_back(end);

    FAncestorList = nullptr;
    FAncestorPos = 0;
    FChildPos = 0;
    if (ancestorComponent) {
        if (ancestorComponent->ComponentState().Contains(csInline)) FRootAncestor = ancestorComponent;
        FAncestorList = &ancestors;
        ancestorComponent->GetChildren(TGetChildProc(this, &TWriter::AddAncestor), FRootAncestor);
    }
    if (Instance->ComponentState().Contains(csInline)) FRoot = Instance;
    Instance->GetChildren(TGetChildProc(this, &TWriter::WriteComponent), FRoot);
    FData->Items.push_back(TItem());
    // An inherited component that changed nothing is left out.
    if (Instance != FRoot && flags == TFilerFlags{ffInherited} && FData->Items.size() == propsStart + 2)
        FData->Items.resize(start);
}

void TWriter::WriteProperties(TPersistent* Instance) {
    for (PPropInfo p : GetPropInfos(ClassTypeInfo(Instance->ClassType())))
        if (p->PropType && IsStoredProp(Instance, p)) WriteProperty(Instance, p);
    std::vector<String> defined;
    std::vector<String>* const oldDefined = FDefined;
    FDefined = &defined;
    {
        TScopeExit cleanup([&] { FDefined = oldDefined; });
        Instance->DefineProperties(this);
    }
}

void TWriter::WritePropName(const String& Name) {
    TItem item;
    item.Kind = ikProp;
    item.Text = FPropPath + Name;
    FData->Items.push_back(std::move(item));
}

String TWriter::ComponentReference(TComponent* Component) const {
    if (Component == FLookupRoot) return L"Owner";
    String path = Component->GetName();
    if (path.empty()) return String();
    for (TComponent* o = Component->Owner(); o && o != FLookupRoot; o = o->Owner()) {
        if (o->GetName().empty()) break;
        path = o->GetName() + L"." + path;
    }
    return path;
}

void TWriter::WriteProperty(TPersistent* Instance, PPropInfo PropInfo) {
    const TTypeKind kind = PropInfo->PropType->Kind;
    if (kind != tkClass && PropInfo->Writer == paNone) return;  // could not be read back

    // The ancestor's value counts when the ancestor is of the same class (or
    // is the root's ancestor) and has the property.
    TPersistent* ancestor = nullptr;
    PPropInfo ancestorProp = nullptr;
    if (FAncestor && (FAncestor->ClassType() == Instance->ClassType() || FAncestor == FRootAncestor)) {
        ancestorProp = GetPropInfo(FAncestor, PropInfo->Name);
        if (ancestorProp && ancestorProp->PropType && ancestorProp->PropType->Kind == kind) ancestor = FAncestor;
    }

    switch (kind) {
        case tkInteger:
        case tkChar:
        case tkWChar:
        case tkEnumeration:
        case tkSet:
        case tkInt64: {
            const int64_t v = GetOrdProp(Instance, PropInfo);
            if (ancestor) {
                if (v == GetOrdProp(ancestor, ancestorProp)) return;
            } else if (PropInfo->HasDefault()) {
                if (kind == tkInt64 ? v == PropInfo->Default
                                    : static_cast<uint32_t>(v) == static_cast<uint32_t>(PropInfo->Default))
                    return;
            } else if (kind == tkInt64 && v == 0) {
                return;
            }
            WritePropName(PropInfo->Name);
            switch (kind) {
                case tkInteger: {
                    String ident;
                    TIntToIdent toIdent = FindIntToIdent(PropInfo->PropType);
                    if (toIdent && toIdent(static_cast<int32_t>(v), ident))
                        WriteIdent(ident);
                    else
                        WriteInteger(v);
                    break;
                }
                case tkChar:
                case tkWChar: WriteChar(static_cast<wchar_t>(v)); break;
                case tkEnumeration: WriteIdent(GetEnumName(PropInfo->PropType, static_cast<int>(v))); break;
                case tkSet: {
                    TItem item;
                    item.Kind = ikSet;
                    String text = SetToString(PropInfo, v);
                    size_t start = 0;
                    while (start < text.size()) {
                        size_t comma = text.find(L',', start);
                        if (comma == String::npos) comma = text.size();
                        item.Names.push_back(text.substr(start, comma - start));
                        start = comma + 1;
                    }
                    FData->Items.push_back(std::move(item));
                    break;
                }
                default: WriteInteger(v); break;
            }
            break;
        }
        case tkFloat: {
            const double v = GetFloatProp(Instance, PropInfo);
            if (ancestor ? v == GetFloatProp(ancestor, ancestorProp) : v == 0) return;
            WritePropName(PropInfo->Name);
            WriteFloat(v);
            break;
        }
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString: {
            const String v = GetStrProp(Instance, PropInfo);
            if (ancestor ? v == GetStrProp(ancestor, ancestorProp) : v.empty()) return;
            WritePropName(PropInfo->Name);
            WriteString(v);
            break;
        }
        case tkVariant: {
            const Variant v = GetVariantProp(Instance, PropInfo);
            if (ancestor) {
                const Variant a = GetVariantProp(ancestor, ancestorProp);
                if (VarType(v) == VarType(a) && v == a) return;
            } else if (VarIsEmpty(v)) {
                return;
            }
            WritePropName(PropInfo->Name);
            WriteVariant(v);
            break;
        }
        case tkMethod: {
            const TMethod m = GetMethodProp(Instance, PropInfo);
            const String name = m && m.Data == static_cast<void*>(FLookupRoot) ? MethodName(FLookupRoot, m) : String();
            if (ancestor) {
                const TMethod am = GetMethodProp(ancestor, ancestorProp);
                const String ancestorName = am ? MethodName(static_cast<TObject*>(FRootAncestor), am) : String();
                if (static_cast<bool>(m) == static_cast<bool>(am) && SameText(name, ancestorName)) return;
            } else if (!m) {
                return;
            }
            if (m && name.empty()) return;  // not a published handler of the root: cannot be named
            WritePropName(PropInfo->Name);
            WriteIdent(m ? name : String(L"nil"));
            break;
        }
        case tkClass: {
            TObject* const obj = GetObjectProp(Instance, PropInfo);
            TObject* const ancestorObj = ancestor ? GetObjectProp(ancestor, ancestorProp) : nullptr;
            if (auto* collection = dynamic_cast<TCollection*>(obj)) {
                if (CollectionsEqual(collection, dynamic_cast<TCollection*>(ancestorObj))) return;
                WritePropName(PropInfo->Name);
                WriteCollection(collection);
                return;
            }
            auto* component = dynamic_cast<TComponent*>(obj);
            if (obj && (!component || component->ComponentStyle().Contains(csSubComponent))) {
                // An owned object: its properties under "<name>.".
                auto* sub = dynamic_cast<TPersistent*>(obj);
                if (!sub) return;
                const String oldPath = FPropPath;
                TPersistent* const oldAncestor = FAncestor;
                FPropPath += PropInfo->Name + L".";
                FAncestor = dynamic_cast<TPersistent*>(ancestorObj);
                {
                    TScopeExit cleanup([&] {
                        FPropPath = oldPath;
                        FAncestor = oldAncestor;
                    });
                    WriteProperties(sub);
                }
                return;
            }
            if (!PropInfo->SetObj) return;
            if (ancestor) {
                if (obj == ancestorObj) return;
                auto* ancestorComponent = dynamic_cast<TComponent*>(ancestorObj);
                if (component && ancestorComponent && component->Owner() == FLookupRoot &&
                    ancestorComponent->Owner() == FRootAncestor &&
                    SameText(component->GetName(), ancestorComponent->GetName()))
                    return;
            } else if (!obj) {
                return;
            }
            if (!obj) {
                WritePropName(PropInfo->Name);
                WriteIdent(L"nil");
                return;
            }
            const String reference = component ? ComponentReference(component) : String();
            if (reference.empty()) return;  // an unnamed component cannot be referred to
            WritePropName(PropInfo->Name);
            WriteIdent(reference);
            break;
        }
        default:
            break;
    }
}

bool TWriter::CollectionsEqual(TCollection* A, TCollection* B) {
    const int countA = A ? A->Count() : 0;
    const int countB = B ? B->Count() : 0;
    if (countA != countB) return false;
    if (countA == 0) return true;
    auto written = [this](TCollection* c) {
        auto saved = std::move(FData->Items);
        FData->Items.clear();
        std::vector<TItem> result;
        {
            TScopeExit restore([&] {
                result = std::move(FData->Items);
                FData->Items = std::move(saved);
            });
            WriteCollection(c);
        }
        return result;
    };
    return written(A) == written(B);
}

void TWriter::WriteCollection(TCollection* Value) {
    TItem begin;
    begin.Kind = ikCollection;
    FData->Items.push_back(begin);
    const String oldPath = FPropPath;
    TPersistent* const oldAncestor = FAncestor;
    FPropPath.clear();
    FAncestor = nullptr;
    {
        TScopeExit cleanup([&] {
            FPropPath = oldPath;
            FAncestor = oldAncestor;
        });
        for (int i = 0; Value && i < Value->Count(); ++i) {
            TItem item;
            item.Kind = ikItem;
            item.Int = -1;
            FData->Items.push_back(item);
            WriteProperties(Value->GetItem(i));
            FData->Items.push_back(TItem());
        }
    }
    FData->Items.push_back(TItem());
}

void TWriter::DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
    if (FDefined) {
        for (const String& n : *FDefined)
            if (SameText(n, Name)) return;
        FDefined->push_back(Name);
    }
    if (!HasData || !WriteData) return;
    WritePropName(Name);
    WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
    if (FDefined) {
        for (const String& n : *FDefined)
            if (SameText(n, Name)) return;
        FDefined->push_back(Name);
    }
    if (!HasData || !WriteData) return;
    TMemoryStream stream;
    WriteData(&stream);
    TItem item;
    item.Kind = ikBinary;
    item.Bytes.resize(static_cast<size_t>(stream.GetSize()));
    if (!item.Bytes.empty()) std::memcpy(item.Bytes.data(), stream.Memory(), item.Bytes.size());
    WritePropName(Name);
    FData->Items.push_back(std::move(item));
}

void TWriter::WriteListBegin() {
    TItem item;
    item.Kind = ikList;
    FData->Items.push_back(item);
}

void TWriter::WriteListEnd() { FData->Items.push_back(TItem()); }

void TWriter::WriteInteger(int64_t Value) {
    TItem item;
    item.Kind = ikInt;
    item.Int = Value;
    FData->Items.push_back(item);
}

void TWriter::WriteBoolean(bool Value) {
    TItem item;
    item.Kind = Value ? ikTrue : ikFalse;
    FData->Items.push_back(item);
}

void TWriter::WriteFloat(double Value) {
    TItem item;
    item.Kind = ikFloat;
    item.Float = Value;
    FData->Items.push_back(item);
}

void TWriter::WriteString(const String& Value) {
    TItem item;
    item.Kind = ikString;
    item.Text = Value;
    FData->Items.push_back(std::move(item));
}

void TWriter::WriteChar(wchar_t Value) { WriteString(String(1, Value)); }

void TWriter::WriteVariant(const Variant& Value) {
    switch (VarType(Value)) {
        case varEmpty: WriteIdent(L"nil"); break;
        case varNull: WriteIdent(L"Null"); break;
        case varBoolean: WriteBoolean(Value.AsBoolean()); break;
        case varInteger:
        case varInt64: WriteInteger(Value.AsInt64()); break;
        case varDouble:
        case varDate: WriteFloat(Value.AsFloat()); break;
        default: WriteString(Value.AsString()); break;
    }
}

void TWriter::WriteIdent(const String& Ident) {
    TItem item;
    if (SameText(Ident, L"True"))
        item.Kind = ikTrue;
    else if (SameText(Ident, L"False"))
        item.Kind = ikFalse;
    else if (SameText(Ident, L"nil"))
        item.Kind = ikNil;
    else {
        item.Kind = ikIdent;
        item.Text = Ident;
    }
    FData->Items.push_back(std::move(item));
}

// ---------------------------------------------------------------------------
// A component's own state: its reading and writing are the reader's and the
// writer's work, so they live with them (the component model stands below
// streaming).

void TComponent::ReadState(TReader* Reader) {
    // A component read inside another (an action in its list, a menu item in
    // its menu) joins the component it is read into; one read at the top
    // level of a form stays where it is.
    TComponent* parent = Reader->Parent();
    if (parent && parent != Reader->Root()) SetParentComponent(parent);
    Reader->ReadData(this);
}

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

// ---------------------------------------------------------------------------
// Whole descriptions

TComponent* ReadComponentText(const String& Text, TComponent* Instance) {
    TReader reader(Text);
    return reader.ReadRootComponent(Instance);
}

TComponent* ReadComponentStream(TStream* Stream, TComponent* Instance) {
    TReader reader(Stream);
    return reader.ReadRootComponent(Instance);
}

void WriteComponentStream(TStream* Stream, TComponent* Instance, TComponent* Ancestor) {
    TWriter writer(Stream);
    writer.WriteDescendent(Instance, Ancestor);
}

String WriteComponentText(TComponent* Instance, TComponent* Ancestor) {
    TStringStream stream;
    WriteComponentStream(&stream, Instance, Ancestor);
    return AnsiToString(stream.DataString());
}

TComponent* ReadComponentResFile(const String& FileName, TComponent* Instance) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    return ReadComponentStream(&stream, Instance);
}

void WriteComponentResFile(const String& FileName, TComponent* Instance) {
    TFileStream stream(FileName, fmCreate);
    WriteComponentStream(&stream, Instance);
}

bool HasComponentRes(const String& ResName) {
    return FindResourceW(GetModuleHandleW(nullptr), ResName.c_str(), RT_RCDATA) != nullptr;
}

TComponent* ReadComponentRes(const String& ResName, TComponent* Instance) {
    TResourceStream stream(GetModuleHandleW(nullptr), ResName, RT_RCDATA);
    return ReadComponentStream(&stream, Instance);
}

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
    std::function<bool(TClass)> init = [&](TClass cls) -> bool {
        if (!cls || cls == TComponent::StaticClass() || cls == RootAncestor) return false;
        bool found = init(cls->Parent);
        const String name = UpperCase(cls->Name);
        if (HasComponentRes(name)) {
            ReadComponentRes(name, Instance);
            found = true;
        }
        return found;
    };
    // A component made while another description is read (an inline frame)
    // joins that read: its Loaded comes with everyone else's at the end.
    const bool join = globalLoaded && (creatingInline || Instance->ComponentState().Contains(csInline) ||
                                       Instance->ComponentState().Contains(csLoading));
    if (join) return init(Instance->ClassType());
    std::vector<TComponent*> loaded;
    std::vector<TComponent*>* const saved = globalLoaded;
    globalLoaded = &loaded;
    bool found;
    {
        TScopeExit cleanup([&] { globalLoaded = saved; });
        found = init(Instance->ClassType());
    }
    // Nothing here reads Instance after the Loaded calls, whose handlers may
    // have freed it.
    static_cast<void>(RunLoaded(loaded, Instance));
    return found;
}

bool IsFinishingRead(const TComponent* Component) {
    for (const std::vector<TComponent*>* list : finishingReads)
        if (std::find(list->begin(), list->end(), Component) != list->end()) return true;
    return false;
}
