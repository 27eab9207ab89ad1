#include "Streaming.h"

#include "Forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <functional>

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

wchar_t UpCase(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }

bool SameText(const String& a, const String& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return UpCase(x) == UpCase(y); });
}

String UpperCase(String s) {
    for (wchar_t& c : s) c = UpCase(c);
    return s;
}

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
// The streaming operations of TComponent, called where the class has them
// and done here the way TComponent would otherwise. Until TComponent
// declares ReadState and GetParentComponent, a control's own (TControl)
// are reached directly, so controls join the parent they are read into.

template <class C>
concept HasReadState = requires(C* c, TReader* r) { c->ReadState(r); };
template <class C>
concept HasWriteState = requires(C* c, TWriter* w) { c->WriteState(w); };
template <class C>
concept HasGetParentComponent = requires(C* c) {
    { c->GetParentComponent() } -> std::convertible_to<TComponent*>;
};

template <class C>
void CallReadState(C* c, TReader* r) {
    if constexpr (HasReadState<C>) {
        c->ReadState(r);
    } else if (auto* control = dynamic_cast<TControl*>(c)) {
        control->ReadState(r);
    } else {
        r->ReadData(c);
    }
}

template <class C>
void CallWriteState(C* c, TWriter* w) {
    if constexpr (HasWriteState<C>)
        c->WriteState(w);
    else
        w->WriteData(c);
}

template <class C>
TComponent* CallGetParentComponent(C* c) {
    if constexpr (HasGetParentComponent<C>) {
        return c->GetParentComponent();
    } else {
        auto* control = dynamic_cast<TControl*>(c);
        return control ? control->GetParentComponent() : nullptr;
    }
}

// ---------------------------------------------------------------------------
// Loading state shared by nested reads: one list of components to call
// Loaded for, kept by the outermost read of this thread.

thread_local std::vector<TComponent*>* globalLoaded = nullptr;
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
    explicit TTextParser(const String& text) : s_(text) { Next(); }

    const TToken& Tok() const { return tok_; }

    [[noreturn]] void Error(const String& what) const {
        throw EParserError(what + L" on line " + std::to_wstring(tok_.Line));
    }

    bool IsSymbol(wchar_t c) const { return tok_.Kind == tokSymbol && tok_.Symbol == c; }
    bool IsKeyword(const wchar_t* word) const { return tok_.Kind == tokIdent && SameText(tok_.Text, word); }
    void ExpectSymbol(wchar_t c) const {
        if (!IsSymbol(c)) Error(String(L"'") + c + L"' expected");
    }
    String ExpectIdent() {
        if (tok_.Kind != tokIdent) Error(L"Identifier expected");
        String s = tok_.Text;
        Next();
        return s;
    }

    void Next() {
        SkipBlanks();
        tok_ = TToken();
        tok_.Line = line_;
        if (p_ >= s_.size()) return;
        wchar_t c = s_[p_];
        if (IsIdentStart(c)) {
            size_t start = p_;
            while (p_ < s_.size() && (IsIdentStart(s_[p_]) || IsDigit(s_[p_]))) ++p_;
            tok_.Kind = tokIdent;
            tok_.Text = s_.substr(start, p_ - start);
        } else if (c == L'\'' || c == L'#') {
            ReadString();
        } else if (IsDigit(c) || c == L'$' ||
                   (c == L'-' && p_ + 1 < s_.size() && (IsDigit(s_[p_ + 1]) || s_[p_ + 1] == L'$'))) {
            ReadNumber();
        } else {
            tok_.Kind = tokSymbol;
            tok_.Symbol = c;
            ++p_;
        }
    }

    // The hex digits after a '{' token up to the closing '}', which is
    // consumed too.
    std::vector<uint8_t> ReadBinary() {
        std::vector<uint8_t> bytes;
        int high = -1;
        for (;;) {
            if (p_ >= s_.size()) Error(L"'}' expected");
            wchar_t c = s_[p_++];
            if (c == L'}') break;
            if (c == L'\n') ++line_;
            if (c <= L' ') continue;
            int v = HexValue(c);
            if (v < 0) {
                tok_.Line = line_;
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
            tok_.Line = line_;
            Error(L"Invalid binary value");
        }
        Next();
        return bytes;
    }

private:
    void SkipBlanks() {
        while (p_ < s_.size() && s_[p_] <= L' ') {
            if (s_[p_] == L'\n') ++line_;
            ++p_;
        }
    }

    void ReadString() {
        String v;
        while (p_ < s_.size() && (s_[p_] == L'\'' || s_[p_] == L'#')) {
            if (s_[p_] == L'\'') {
                ++p_;
                for (;;) {
                    if (p_ >= s_.size() || s_[p_] == L'\n' || s_[p_] == L'\r') Error(L"Unterminated string");
                    if (s_[p_] == L'\'') {
                        if (p_ + 1 < s_.size() && s_[p_ + 1] == L'\'') {
                            v += L'\'';
                            p_ += 2;
                            continue;
                        }
                        ++p_;
                        break;
                    }
                    v += s_[p_++];
                }
            } else {
                ++p_;
                uint32_t code = 0;
                int digits = 0;
                if (p_ < s_.size() && s_[p_] == L'$') {
                    ++p_;
                    while (p_ < s_.size() && HexValue(s_[p_]) >= 0 && code <= 0xFFFF) {
                        code = code * 16 + static_cast<uint32_t>(HexValue(s_[p_++]));
                        ++digits;
                    }
                } else {
                    while (p_ < s_.size() && IsDigit(s_[p_]) && code <= 0xFFFF) {
                        code = code * 10 + static_cast<uint32_t>(s_[p_++] - L'0');
                        ++digits;
                    }
                }
                if (digits == 0 || code > 0xFFFF) Error(L"Invalid character code");
                v += static_cast<wchar_t>(code);
            }
        }
        tok_.Kind = tokString;
        tok_.Text = std::move(v);
    }

    void ReadNumber() {
        bool negative = false;
        if (s_[p_] == L'-') {
            negative = true;
            ++p_;
        }
        if (s_[p_] == L'$') {
            ++p_;
            uint64_t u = 0;
            int digits = 0;
            while (p_ < s_.size() && HexValue(s_[p_]) >= 0) {
                if (++digits > 16) Error(L"Integer out of range");
                u = u * 16 + static_cast<uint64_t>(HexValue(s_[p_++]));
            }
            if (digits == 0) Error(L"Number expected");
            tok_.Kind = tokInt;
            tok_.Int = static_cast<int64_t>(negative ? 0 - u : u);
            return;
        }
        size_t start = p_;
        while (p_ < s_.size() && IsDigit(s_[p_])) ++p_;
        bool isFloat = false;
        if (p_ + 1 < s_.size() && s_[p_] == L'.' && IsDigit(s_[p_ + 1])) {
            isFloat = true;
            ++p_;
            while (p_ < s_.size() && IsDigit(s_[p_])) ++p_;
        }
        if (p_ < s_.size() && (s_[p_] == L'e' || s_[p_] == L'E')) {
            size_t q = p_ + 1;
            if (q < s_.size() && (s_[q] == L'+' || s_[q] == L'-')) ++q;
            if (q < s_.size() && IsDigit(s_[q])) {
                isFloat = true;
                p_ = q;
                while (p_ < s_.size() && IsDigit(s_[p_])) ++p_;
            }
        }
        std::string digits(s_.begin() + static_cast<ptrdiff_t>(start), s_.begin() + static_cast<ptrdiff_t>(p_));
        if (isFloat) {
            double d = 0;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
            if (r.ec != std::errc()) Error(L"Invalid floating point number");
            tok_.Kind = tokFloat;
            tok_.Float = negative ? -d : d;
            if (p_ < s_.size() && !(p_ + 1 < s_.size() && (IsIdentStart(s_[p_ + 1]) || IsDigit(s_[p_ + 1])))) {
                switch (s_[p_]) {
                    case L's': case L'S': tok_.FloatType = vaSingle; ++p_; break;
                    case L'c': case L'C': tok_.FloatType = vaCurrency; ++p_; break;
                    case L'd': case L'D': tok_.FloatType = vaDate; ++p_; break;
                    default: break;
                }
            }
            return;
        }
        uint64_t u = 0;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), u);
        const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
        if (r.ec != std::errc() || u > limit) Error(L"Integer out of range");
        tok_.Kind = tokInt;
        tok_.Int = negative ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u);
    }

    const String& s_;
    size_t p_ = 0;
    int line_ = 1;
    TToken tok_;
};

class TTextConverter {
public:
    TTextConverter(const String& text, TValueStream& out) : parser_(text), out_(out) {}

    void Run() {
        if (parser_.Tok().Kind == tokEOF) parser_.Error(L"'object' expected");
        ConvertObject();
    }

private:
    bool AtObjectKeyword() const {
        return parser_.IsKeyword(L"object") || parser_.IsKeyword(L"inherited") || parser_.IsKeyword(L"inline");
    }

    void Emit(TItemKind kind) {
        TItem item;
        item.Kind = kind;
        out_.Items.push_back(std::move(item));
    }

    void ConvertObject() {
        TItem header;
        header.Kind = ikObject;
        if (parser_.IsKeyword(L"inherited"))
            header.Flags.Include(ffInherited);
        else if (parser_.IsKeyword(L"inline"))
            header.Flags.Include(ffInline);
        else if (!parser_.IsKeyword(L"object"))
            parser_.Error(L"'object' expected");
        parser_.Next();
        String first = parser_.ExpectIdent();
        if (parser_.IsSymbol(L':')) {
            parser_.Next();
            header.Text = first;
            header.ClassName = parser_.ExpectIdent();
        } else {
            header.ClassName = first;
        }
        if (parser_.IsSymbol(L'[')) {
            parser_.Next();
            if (parser_.Tok().Kind != tokInt) parser_.Error(L"Number expected");
            header.Int = parser_.Tok().Int;
            header.Flags.Include(ffChildPos);
            parser_.Next();
            parser_.ExpectSymbol(L']');
            parser_.Next();
        }
        out_.Items.push_back(std::move(header));
        while (!parser_.IsKeyword(L"end") && !AtObjectKeyword()) {
            if (parser_.Tok().Kind == tokEOF) parser_.Error(L"'end' expected");
            ConvertProperty();
        }
        Emit(ikEnd);
        while (AtObjectKeyword()) ConvertObject();
        if (!parser_.IsKeyword(L"end")) parser_.Error(L"'end' expected");
        parser_.Next();
        Emit(ikEnd);
    }

    String DottedName() {
        String name = parser_.ExpectIdent();
        while (parser_.IsSymbol(L'.')) {
            parser_.Next();
            name += L'.';
            name += parser_.ExpectIdent();
        }
        return name;
    }

    void ConvertProperty() {
        TItem prop;
        prop.Kind = ikProp;
        prop.Text = DottedName();
        out_.Items.push_back(std::move(prop));
        parser_.ExpectSymbol(L'=');
        parser_.Next();
        ConvertValue();
    }

    void ConvertValue() {
        const TToken& t = parser_.Tok();
        TItem item;
        switch (t.Kind) {
            case tokInt:
                item.Kind = ikInt;
                item.Int = t.Int;
                parser_.Next();
                break;
            case tokFloat:
                item.Kind = ikFloat;
                item.Float = t.Float;
                item.FloatType = t.FloatType;
                parser_.Next();
                break;
            case tokString:
                item.Kind = ikString;
                item.Text = t.Text;
                parser_.Next();
                while (parser_.IsSymbol(L'+')) {
                    parser_.Next();
                    if (parser_.Tok().Kind != tokString) parser_.Error(L"String expected");
                    item.Text += parser_.Tok().Text;
                    parser_.Next();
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
                        parser_.Next();
                        while (!parser_.IsSymbol(L']')) {
                            if (parser_.Tok().Kind == tokIdent)
                                item.Names.push_back(parser_.Tok().Text);
                            else if (parser_.Tok().Kind == tokInt)
                                item.Names.push_back(std::to_wstring(parser_.Tok().Int));
                            else
                                parser_.Error(L"Identifier expected");
                            parser_.Next();
                            if (parser_.IsSymbol(L',')) {
                                parser_.Next();
                            } else if (!parser_.IsSymbol(L']')) {
                                parser_.Error(L"']' expected");
                            }
                        }
                        parser_.Next();
                        break;
                    case L'(':
                        parser_.Next();
                        Emit(ikList);
                        while (!parser_.IsSymbol(L')')) {
                            if (parser_.Tok().Kind == tokEOF) parser_.Error(L"')' expected");
                            ConvertValue();
                        }
                        parser_.Next();
                        Emit(ikEnd);
                        return;
                    case L'{':
                        item.Kind = ikBinary;
                        item.Bytes = parser_.ReadBinary();
                        break;
                    case L'<':
                        parser_.Next();
                        Emit(ikCollection);
                        while (!parser_.IsSymbol(L'>')) {
                            if (!parser_.IsKeyword(L"item")) parser_.Error(L"'item' expected");
                            parser_.Next();
                            TItem header;
                            header.Kind = ikItem;
                            header.Int = -1;
                            if (parser_.IsSymbol(L'[')) {
                                parser_.Next();
                                if (parser_.Tok().Kind != tokInt) parser_.Error(L"Number expected");
                                header.Int = parser_.Tok().Int;
                                parser_.Next();
                                parser_.ExpectSymbol(L']');
                                parser_.Next();
                            }
                            out_.Items.push_back(std::move(header));
                            while (!parser_.IsKeyword(L"end")) {
                                if (parser_.Tok().Kind == tokEOF) parser_.Error(L"'end' expected");
                                ConvertProperty();
                            }
                            parser_.Next();
                            Emit(ikEnd);
                        }
                        parser_.Next();
                        Emit(ikEnd);
                        return;
                    default:
                        parser_.Error(L"Invalid property value");
                }
                break;
            case tokEOF:
                parser_.Error(L"Invalid property value");
        }
        out_.Items.push_back(std::move(item));
    }

    TTextParser parser_;
    TValueStream& out_;
};

// ---------------------------------------------------------------------------
// Value stream → text

class TTextFormatter {
public:
    explicit TTextFormatter(const TValueStream& in) : items_(in.Items) {}

    String Run() {
        if (!items_.empty()) WriteObject(0);
        return out_;
    }

private:
    static constexpr size_t LineLength = 64;

    void NewLine(int indent) {
        out_ += L"\r\n";
        out_.append(static_cast<size_t>(indent) * 2, L' ');
    }

    const TItem& Take() {
        if (pos_ >= items_.size()) throw EWriteError(L"Incomplete description");
        return items_[pos_++];
    }

    void WriteObject(int indent) {
        const TItem& h = Take();
        if (h.Kind != ikObject) throw EWriteError(L"Incomplete description");
        out_.append(static_cast<size_t>(indent) * 2, L' ');
        out_ += h.Flags.Contains(ffInherited) ? L"inherited " : h.Flags.Contains(ffInline) ? L"inline " : L"object ";
        if (!h.Text.empty()) out_ += h.Text + L": ";
        out_ += h.ClassName;
        if (h.Flags.Contains(ffChildPos)) out_ += L" [" + std::to_wstring(h.Int) + L"]";
        out_ += L"\r\n";
        while (items_[pos_].Kind != ikEnd) WriteProperty(indent + 1);
        ++pos_;
        while (items_[pos_].Kind != ikEnd) WriteObject(indent + 1);
        ++pos_;
        out_.append(static_cast<size_t>(indent) * 2, L' ');
        out_ += L"end\r\n";
    }

    void WriteProperty(int indent) {
        const TItem& p = Take();
        out_.append(static_cast<size_t>(indent) * 2, L' ');
        out_ += p.Text + L" = ";
        WriteValue(indent);
        out_ += L"\r\n";
    }

    void WriteString(const String& s, int indent) {
        if (s.empty()) {
            out_ += L"''";
            return;
        }
        // A long string starts on a line of its own after "Name =".
        if (s.size() > LineLength && out_.ends_with(L"= ")) {
            out_.pop_back();
            NewLine(indent + 1);
        }
        size_t i = 0, lineStart = 0;
        while (i < s.size()) {
            if (s[i] >= L' ' && s[i] <= 126) {
                out_ += L'\'';
                while (i < s.size() && s[i] >= L' ' && s[i] <= 126 && i - lineStart < LineLength) {
                    if (s[i] == L'\'') out_ += L'\'';
                    out_ += s[i++];
                }
                out_ += L'\'';
            } else {
                out_ += L'#' + std::to_wstring(static_cast<unsigned>(s[i++]));
            }
            if (i - lineStart >= LineLength && i < s.size()) {
                out_ += L" +";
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
            case ikInt: out_ += std::to_wstring(v.Int); break;
            case ikFloat:
                out_ += FloatText(v.Float);
                if (v.FloatType == vaSingle) out_ += L's';
                if (v.FloatType == vaCurrency) out_ += L'c';
                if (v.FloatType == vaDate) out_ += L'd';
                break;
            case ikString: WriteString(v.Text, indent); break;
            case ikIdent: out_ += v.Text; break;
            case ikFalse: out_ += L"False"; break;
            case ikTrue: out_ += L"True"; break;
            case ikNil: out_ += L"nil"; break;
            case ikSet: {
                out_ += L'[';
                for (size_t i = 0; i < v.Names.size(); ++i) out_ += (i ? L", " : L"") + v.Names[i];
                out_ += L']';
                break;
            }
            case ikBinary: {
                static const wchar_t hex[] = L"0123456789ABCDEF";
                out_ += L'{';
                for (size_t i = 0; i < v.Bytes.size(); ++i) {
                    if (i % 32 == 0) NewLine(indent + 1);
                    out_ += hex[v.Bytes[i] >> 4];
                    out_ += hex[v.Bytes[i] & 15];
                }
                out_ += L'}';
                break;
            }
            case ikList:
                out_ += L'(';
                while (items_[pos_].Kind != ikEnd) {
                    NewLine(indent + 1);
                    WriteValue(indent + 1);
                }
                ++pos_;
                out_ += L')';
                break;
            case ikCollection:
                out_ += L'<';
                while (items_[pos_].Kind != ikEnd) {
                    const TItem& item = Take();
                    NewLine(indent + 1);
                    out_ += L"item";
                    if (item.Int >= 0) out_ += L" [" + std::to_wstring(item.Int) + L"]";
                    out_ += L"\r\n";
                    while (items_[pos_].Kind != ikEnd) WriteProperty(indent + 2);
                    ++pos_;
                    out_.append(static_cast<size_t>(indent + 1) * 2, L' ');
                    out_ += L"end";
                }
                ++pos_;
                out_ += L'>';
                break;
            default:
                throw EWriteError(L"Incomplete description");
        }
    }

    const std::vector<TItem>& items_;
    size_t pos_ = 0;
    String out_;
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

TReader::TReader(const String& Text) : data_(std::make_unique<TValueStream>()) {
    TTextConverter(Text, *data_).Run();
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
    const TItem& v = PeekItem(*data_, pos_);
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

bool TReader::EndOfList() { return PeekItem(*data_, pos_).Kind == ikEnd; }

void TReader::ReadListBegin() {
    if (PeekItem(*data_, pos_).Kind != ikList) PropValueError();
    ++pos_;
}

void TReader::ReadListEnd() {
    if (PeekItem(*data_, pos_).Kind != ikEnd) PropValueError();
    ++pos_;
}

int64_t TReader::ReadInt64() {
    const TItem& v = PeekItem(*data_, pos_);
    if (v.Kind != ikInt) PropValueError();
    ++pos_;
    return v.Int;
}

int32_t TReader::ReadInteger() {
    const TItem& v = PeekItem(*data_, pos_);
    if (v.Kind != ikInt || v.Int < INT32_MIN || v.Int > INT32_MAX) PropValueError();
    ++pos_;
    return static_cast<int32_t>(v.Int);
}

bool TReader::ReadBoolean() {
    const TItem& v = PeekItem(*data_, pos_);
    if (v.Kind != ikTrue && v.Kind != ikFalse) PropValueError();
    ++pos_;
    return v.Kind == ikTrue;
}

double TReader::ReadFloat() {
    const TItem& v = PeekItem(*data_, pos_);
    if (v.Kind == ikFloat) {
        ++pos_;
        return v.Float;
    }
    if (v.Kind == ikInt) {
        ++pos_;
        return static_cast<double>(v.Int);
    }
    PropValueError();
}

String TReader::ReadString() {
    const TItem& v = PeekItem(*data_, pos_);
    if (v.Kind != ikString) PropValueError();
    ++pos_;
    return v.Text;
}

String TReader::ReadIdent() {
    const TItem& v = PeekItem(*data_, pos_);
    String s;
    switch (v.Kind) {
        case ikIdent: s = v.Text; break;
        case ikTrue: s = L"True"; break;
        case ikFalse: s = L"False"; break;
        case ikNil: s = L"nil"; break;
        default: PropValueError();
    }
    ++pos_;
    return s;
}

wchar_t TReader::ReadChar() {
    const TItem& v = PeekItem(*data_, pos_);
    if (v.Kind == ikString && v.Text.size() == 1) {
        ++pos_;
        return v.Text[0];
    }
    if (v.Kind == ikInt && v.Int >= 0 && v.Int <= 0xFFFF) {
        ++pos_;
        return static_cast<wchar_t>(v.Int);
    }
    PropValueError();
}

void TReader::SkipValue() {
    const TItem& v = PeekItem(*data_, pos_++);
    switch (v.Kind) {
        case ikList:
            while (!EndOfList()) SkipValue();
            ++pos_;
            break;
        case ikCollection:
            while (!EndOfList()) {
                ++pos_;  // ikItem
                while (!EndOfList()) {
                    ++pos_;  // ikProp
                    SkipValue();
                }
                ++pos_;
            }
            ++pos_;
            break;
        default:
            break;
    }
}

// An empty collection ("Items = <>") empties it, too: the text says the
// collection has no items, whatever the component's constructor put there.
void TReader::ReadCollection(TCollection* Collection) {
    if (PeekItem(*data_, pos_).Kind != ikCollection) PropValueError();
    ++pos_;
    // References still to be set on the items about to go would point at
    // freed items (a collection given twice).
    if (fixups_)
        std::erase_if(*fixups_, [Collection](const Fixup& f) {
            auto* item = dynamic_cast<TCollectionItem*>(f.Instance);
            return item && item->GetCollection() == Collection;
        });
    Collection->BeginUpdate();
    try {
        Collection->Clear();
        while (!EndOfList()) {
            if (PeekItem(*data_, pos_).Kind != ikItem) PropValueError();
            ++pos_;
            TCollectionItem* item = Collection->Add();
            while (!EndOfList()) ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        Collection->EndUpdate();
        throw;
    }
    Collection->EndUpdate();
}

void TReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc, bool) {
    if (!propName_.empty() && ReadData && SameText(Name, propName_)) {
        propName_.clear();
        ReadData(this);
    }
}

void TReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) {
    if (!propName_.empty() && ReadData && SameText(Name, propName_)) {
        propName_.clear();
        const TItem& v = PeekItem(*data_, pos_);
        if (v.Kind != ikBinary) PropValueError();
        ++pos_;
        TMemoryStream stream;
        if (!v.Bytes.empty()) stream.WriteBuffer(v.Bytes.data(), static_cast<int32_t>(v.Bytes.size()));
        stream.SetPosition(0);
        ReadData(&stream);
    }
}

void TReader::AddLoaded(TComponent* Component) {
    if (loaded_ && std::find(loaded_->begin(), loaded_->end(), Component) == loaded_->end())
        loaded_->push_back(Component);
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
    const TItem& header = PeekItem(*data_, pos_);
    if (header.Kind != ikObject) throw EReadError(L"Invalid stream format");
    ++pos_;

    std::vector<TComponent*> ownLoaded;
    std::vector<TComponent*>* savedGlobal = globalLoaded;
    const bool ownsLoaded = globalLoaded == nullptr;
    loaded_ = ownsLoaded ? &ownLoaded : globalLoaded;
    globalLoaded = loaded_;

    TComponent* result = Root;
    bool created = false;
    try {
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
        root_ = result;
        lookupRoot_ = result;
        owner_ = result;
        parent_ = nullptr;
        AddLoaded(result);
        result->Loading();
        result->SetComponentState(csReading, true);
        CallReadState(result, this);
        result->SetComponentState(csReading, false);
        if (ownsLoaded) {
            globalLoaded = savedGlobal;
            for (size_t i = 0; i < ownLoaded.size(); ++i) ownLoaded[i]->Loaded();
        }
    } catch (...) {
        globalLoaded = savedGlobal;
        loaded_ = nullptr;
        if (created) Free(result);
        throw;
    }
    globalLoaded = savedGlobal;
    loaded_ = nullptr;
    return result;
}

TComponent* TReader::ReadComponent(TComponent* Component) {
    const TItem& header = PeekItem(*data_, pos_);
    if (header.Kind != ikObject) throw EReadError(L"Invalid stream format");
    ++pos_;
    TComponent* const oldParent = parent_;
    TComponent* const oldLookupRoot = lookupRoot_;
    TComponent* result = Component;
    bool created = false;
    try {
        if (!result) {
            if (header.Flags.Contains(ffInherited)) {
                if (lookupRoot_) result = lookupRoot_->FindComponent(header.Text);
                if (!result && owner_) result = owner_->FindComponent(header.Text);
                if (!result) throw EFilerError(L"Ancestor for '" + header.Text + L"' not found");
                if (TComponent* p = CallGetParentComponent(result)) parent_ = p;
            } else {
                TClass cls = FindComponentClass(header.ClassName);
                const bool isInline = header.Flags.Contains(ffInline);
                const bool wasCreatingInline = creatingInline;
                creatingInline = isInline;
                try {
                    result = MakeComponent(cls, owner_);
                } catch (...) {
                    creatingInline = wasCreatingInline;
                    throw;
                }
                creatingInline = wasCreatingInline;
                created = true;
                if (isInline) result->SetInline(true);
            }
        }
        result->Loading();
        if (!header.Flags.Contains(ffInherited)) result->SetName(header.Text);
        if (result->ComponentState().Contains(csInline)) lookupRoot_ = result;
        result->SetComponentState(csReading, true);
        CallReadState(result, this);
        result->SetComponentState(csReading, false);
        if (header.Flags.Contains(ffChildPos) && parent_) parent_->SetChildOrder(result, static_cast<int>(header.Int));
        AddLoaded(result);
    } catch (...) {
        parent_ = oldParent;
        lookupRoot_ = oldLookupRoot;
        if (created) Free(result);
        throw;
    }
    parent_ = oldParent;
    lookupRoot_ = oldLookupRoot;
    return result;
}

void TReader::ReadData(TComponent* Instance) {
    if (fixups_) {
        ReadDataInner(Instance);
        return;
    }
    std::vector<Fixup> fixups;
    fixups_ = &fixups;
    try {
        ReadDataInner(Instance);
        DoFixupReferences();
    } catch (...) {
        fixups_ = nullptr;
        throw;
    }
    fixups_ = nullptr;
}

void TReader::ReadDataInner(TComponent* Instance) {
    while (!EndOfList()) ReadProperty(Instance);
    ReadListEnd();
    TComponent* const oldParent = parent_;
    TComponent* const oldOwner = owner_;
    parent_ = Instance->GetChildParent();
    owner_ = Instance->GetChildOwner();
    if (!owner_) owner_ = root_;
    try {
        while (!EndOfList()) ReadComponent(nullptr);
        ReadListEnd();
    } catch (...) {
        parent_ = oldParent;
        owner_ = oldOwner;
        throw;
    }
    parent_ = oldParent;
    owner_ = oldOwner;
}

void TReader::DoFixupReferences() {
    for (const Fixup& f : *fixups_) {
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
    const TItem& prop = PeekItem(*data_, pos_);
    if (prop.Kind != ikProp) throw EReadError(L"Invalid stream format");
    ++pos_;
    const String path = prop.Text;
    if (propertyDepth == 0) errorPlaced = false;
    ++propertyDepth;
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
            propName_ = name;
            target->DefineProperties(this);
            if (!propName_.empty()) {
                propName_.clear();
                throw EReadError(L"Property " + name + L" does not exist");
            }
        }
    } catch (const Exception& e) {
        --propertyDepth;
        propName_.clear();
        if (errorPlaced) throw;
        errorPlaced = true;
        throw EReadError(L"Error reading " + NameOf(Instance) + L"." + path + L": " + e.Message);
    } catch (...) {
        --propertyDepth;
        propName_.clear();
        throw;
    }
    --propertyDepth;
}

void TReader::ReadPropValue(TPersistent* Instance, PPropInfo PropInfo) {
    const TItem& v = PeekItem(*data_, pos_);
    PTypeInfo type = PropInfo->PropType;
    switch (type->Kind) {
        case tkInteger: {
            int64_t n = 0;
            if (v.Kind == ikIdent) {
                TIdentToInt toInt = FindIdentToInt(type);
                int32_t value = 0;
                if (!toInt || !toInt(v.Text, value)) PropValueError();
                ++pos_;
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
            ++pos_;
            String names;
            for (const String& n : v.Names) names += (names.empty() ? L"" : L",") + n;
            SetOrdProp(Instance, PropInfo, StringToSet(PropInfo, names));
            break;
        }
        case tkInt64:
            SetInt64Prop(Instance, PropInfo, ReadInt64());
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
                    ++pos_;
                    SetObjectProp(Instance, PropInfo, nullptr);
                    break;
                case ikIdent: {
                    TClass cls = GetObjectPropClass(PropInfo);
                    if (!cls || !cls->InheritsFrom(TComponent::StaticClass())) PropValueError();
                    if (!PropInfo->SetObj) throw EPropertyError(L"Property is read-only");
                    ++pos_;
                    if (fixups_)
                        fixups_->push_back(Fixup{Instance, PropInfo, lookupRoot_, v.Text,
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
                ++pos_;
                SetMethodProp(Instance, PropInfo, TMethod());
                break;
            }
            if (v.Kind != ikIdent) PropValueError();
            ++pos_;
            const TPublishedMethod* m = lookupRoot_ ? FindPublishedMethod(lookupRoot_->ClassType(), v.Text) : nullptr;
            if (!m) throw EReadError(L"Method " + v.Text + L" not found");
            const std::type_info* expected = type->Data.Signature;
            if (!expected || *expected != *m->Signature)
                throw EReadError(L"The " + v.Text + L" method referenced by " + PropInfo->Name +
                                 L" has an incompatible parameter list");
            TMethod bound = m->Bind(lookupRoot_);
            if (!bound) throw EReadError(L"Method " + v.Text + L" cannot be bound to " + lookupRoot_->ClassName());
            SetMethodProp(Instance, PropInfo, bound);
            break;
        }
        default:
            throw EReadError(L"Invalid property type: " + type->Name);
    }
}

// ---------------------------------------------------------------------------
// TWriter

TWriter::TWriter(TStream* Stream) : stream_(Stream), data_(std::make_unique<TValueStream>()) {}

TWriter::~TWriter() = default;

void TWriter::WriteRootComponent(TComponent* Root) { WriteDescendent(Root, nullptr); }

void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
    data_->Items.clear();
    root_ = Root;
    lookupRoot_ = Root;
    rootAncestor_ = AAncestor;
    ancestor_ = AAncestor;
    ancestorList_ = nullptr;
    ancestorPos_ = 0;
    childPos_ = 0;
    propPath_.clear();
    WriteComponent(Root);
    String text = TTextFormatter(*data_).Run();
    AnsiString bytes(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i]);  // ASCII by construction
    if (!bytes.empty()) stream_->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TWriter::AddAncestor(TComponent* Component) { ancestorList_->push_back(Component); }

void TWriter::WriteComponent(TComponent* Component) {
    TPersistent* const oldAncestor = ancestor_;
    TComponent* const oldRootAncestor = rootAncestor_;
    // An inline component written without an ancestor is written against a
    // fresh instance of its class: what that instance makes by itself (the
    // frame's own description) is then "inherited" when read back, not a
    // second component of the same name.
    TComponent* madeAncestor = nullptr;
    try {
        Component->SetComponentState(csWriting, true);
        if (ancestorList_) {
            ancestor_ = nullptr;
            for (TComponent* a : *ancestorList_)
                if (SameText(a->GetName(), Component->GetName())) {
                    ancestor_ = a;
                    break;
                }
        }
        if (!ancestor_ && Component->ComponentState().Contains(csInline)) {
            const bool wasCreatingInline = creatingInline;
            creatingInline = true;
            try {
                madeAncestor = MakeComponent(Component->ClassType(), nullptr);
            } catch (...) {
                creatingInline = wasCreatingInline;
                throw;
            }
            creatingInline = wasCreatingInline;
            ancestor_ = madeAncestor;
        }
        CallWriteState(Component, this);
        Component->SetComponentState(csWriting, false);
    } catch (...) {
        Component->SetComponentState(csWriting, false);
        ancestor_ = oldAncestor;
        rootAncestor_ = oldRootAncestor;
        Free(madeAncestor);
        throw;
    }
    ancestor_ = oldAncestor;
    rootAncestor_ = oldRootAncestor;
    Free(madeAncestor);
}

void TWriter::WriteData(TComponent* Instance) {
    const size_t start = data_->Items.size();
    auto* ancestorComponent = dynamic_cast<TComponent*>(ancestor_);
    TItem header;
    header.Kind = ikObject;
    if (Instance->ComponentState().Contains(csInline))
        header.Flags.Include(ancestorComponent && ancestorComponent->ComponentState().Contains(csInline) &&
                                     ancestorList_
                                 ? ffInherited
                                 : ffInline);
    else if (ancestor_)
        header.Flags.Include(ffInherited);
    if (ancestorList_ && ancestorPos_ < static_cast<int>(ancestorList_->size()) &&
        (!ancestor_ || (*ancestorList_)[static_cast<size_t>(ancestorPos_)] != ancestor_)) {
        header.Flags.Include(ffChildPos);
        header.Int = childPos_;
    }
    header.ClassName = Instance->ClassName();
    header.Text = Instance->GetName();
    const TFilerFlags flags = header.Flags;
    data_->Items.push_back(std::move(header));
    const size_t propsStart = data_->Items.size();
    if (ancestorList_ && ancestorPos_ < static_cast<int>(ancestorList_->size())) {
        if (ancestor_) ++ancestorPos_;
        ++childPos_;
    }

    TComponent* const oldLookupRoot = lookupRoot_;
    TComponent* const oldRoot = root_;
    TComponent* const oldRootAncestor = rootAncestor_;
    std::vector<TComponent*>* const oldList = ancestorList_;
    const int oldPos = ancestorPos_;
    const int oldChildPos = childPos_;
    std::vector<TComponent*> ancestors;
    auto restore = [&] {
        lookupRoot_ = oldLookupRoot;
        root_ = oldRoot;
        rootAncestor_ = oldRootAncestor;
        ancestorList_ = oldList;
        ancestorPos_ = oldPos;
        childPos_ = oldChildPos;
    };
    try {
        if (Instance->ComponentState().Contains(csInline)) {
            // Names and handlers inside an inline component are its own.
            lookupRoot_ = Instance;
            if (ancestorComponent) rootAncestor_ = ancestorComponent;
        }
        WriteProperties(Instance);
        TItem end;
        data_->Items.push_back(end);

        ancestorList_ = nullptr;
        ancestorPos_ = 0;
        childPos_ = 0;
        if (ancestorComponent) {
            if (ancestorComponent->ComponentState().Contains(csInline)) rootAncestor_ = ancestorComponent;
            ancestorList_ = &ancestors;
            ancestorComponent->GetChildren(TGetChildProc(this, &TWriter::AddAncestor), rootAncestor_);
        }
        if (Instance->ComponentState().Contains(csInline)) root_ = Instance;
        Instance->GetChildren(TGetChildProc(this, &TWriter::WriteComponent), root_);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    data_->Items.push_back(TItem());
    // An inherited component that changed nothing is left out.
    if (Instance != root_ && flags == TFilerFlags{ffInherited} && data_->Items.size() == propsStart + 2)
        data_->Items.resize(start);
}

void TWriter::WriteProperties(TPersistent* Instance) {
    for (PPropInfo p : GetPropInfos(ClassTypeInfo(Instance->ClassType())))
        if (p->PropType && IsStoredProp(Instance, p)) WriteProperty(Instance, p);
    std::vector<String> defined;
    std::vector<String>* const oldDefined = defined_;
    defined_ = &defined;
    try {
        Instance->DefineProperties(this);
    } catch (...) {
        defined_ = oldDefined;
        throw;
    }
    defined_ = oldDefined;
}

void TWriter::WritePropName(const String& Name) {
    TItem item;
    item.Kind = ikProp;
    item.Text = propPath_ + Name;
    data_->Items.push_back(std::move(item));
}

String TWriter::ComponentReference(TComponent* Component) const {
    if (Component == lookupRoot_) return L"Owner";
    String path = Component->GetName();
    if (path.empty()) return String();
    for (TComponent* o = Component->Owner(); o && o != lookupRoot_; o = o->Owner()) {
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
    if (ancestor_ && (ancestor_->ClassType() == Instance->ClassType() || ancestor_ == rootAncestor_)) {
        ancestorProp = GetPropInfo(ancestor_, PropInfo->Name);
        if (ancestorProp && ancestorProp->PropType && ancestorProp->PropType->Kind == kind) ancestor = ancestor_;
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
                    data_->Items.push_back(std::move(item));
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
        case tkMethod: {
            const TMethod m = GetMethodProp(Instance, PropInfo);
            const String name = m && m.Data == static_cast<void*>(lookupRoot_) ? MethodName(lookupRoot_, m) : String();
            if (ancestor) {
                const TMethod am = GetMethodProp(ancestor, ancestorProp);
                const String ancestorName = am ? MethodName(static_cast<TObject*>(rootAncestor_), am) : String();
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
                const String oldPath = propPath_;
                TPersistent* const oldAncestor = ancestor_;
                propPath_ += PropInfo->Name + L".";
                ancestor_ = dynamic_cast<TPersistent*>(ancestorObj);
                try {
                    WriteProperties(sub);
                } catch (...) {
                    propPath_ = oldPath;
                    ancestor_ = oldAncestor;
                    throw;
                }
                propPath_ = oldPath;
                ancestor_ = oldAncestor;
                return;
            }
            if (!PropInfo->SetObj) return;
            if (ancestor) {
                if (obj == ancestorObj) return;
                auto* ancestorComponent = dynamic_cast<TComponent*>(ancestorObj);
                if (component && ancestorComponent && component->Owner() == lookupRoot_ &&
                    ancestorComponent->Owner() == rootAncestor_ &&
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
        auto saved = std::move(data_->Items);
        data_->Items.clear();
        try {
            WriteCollection(c);
        } catch (...) {
            data_->Items = std::move(saved);
            throw;
        }
        std::vector<TItem> result = std::move(data_->Items);
        data_->Items = std::move(saved);
        return result;
    };
    return written(A) == written(B);
}

void TWriter::WriteCollection(TCollection* Value) {
    TItem begin;
    begin.Kind = ikCollection;
    data_->Items.push_back(begin);
    const String oldPath = propPath_;
    TPersistent* const oldAncestor = ancestor_;
    propPath_.clear();
    ancestor_ = nullptr;
    try {
        for (int i = 0; Value && i < Value->Count(); ++i) {
            TItem item;
            item.Kind = ikItem;
            item.Int = -1;
            data_->Items.push_back(item);
            WriteProperties(Value->GetItem(i));
            data_->Items.push_back(TItem());
        }
    } catch (...) {
        propPath_ = oldPath;
        ancestor_ = oldAncestor;
        throw;
    }
    propPath_ = oldPath;
    ancestor_ = oldAncestor;
    data_->Items.push_back(TItem());
}

void TWriter::DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
    if (defined_) {
        for (const String& n : *defined_)
            if (SameText(n, Name)) return;
        defined_->push_back(Name);
    }
    if (!HasData || !WriteData) return;
    WritePropName(Name);
    WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
    if (defined_) {
        for (const String& n : *defined_)
            if (SameText(n, Name)) return;
        defined_->push_back(Name);
    }
    if (!HasData || !WriteData) return;
    TMemoryStream stream;
    WriteData(&stream);
    TItem item;
    item.Kind = ikBinary;
    item.Bytes.resize(static_cast<size_t>(stream.GetSize()));
    if (!item.Bytes.empty()) std::memcpy(item.Bytes.data(), stream.Memory(), item.Bytes.size());
    WritePropName(Name);
    data_->Items.push_back(std::move(item));
}

void TWriter::WriteListBegin() {
    TItem item;
    item.Kind = ikList;
    data_->Items.push_back(item);
}

void TWriter::WriteListEnd() { data_->Items.push_back(TItem()); }

void TWriter::WriteInteger(int64_t Value) {
    TItem item;
    item.Kind = ikInt;
    item.Int = Value;
    data_->Items.push_back(item);
}

void TWriter::WriteBoolean(bool Value) {
    TItem item;
    item.Kind = Value ? ikTrue : ikFalse;
    data_->Items.push_back(item);
}

void TWriter::WriteFloat(double Value) {
    TItem item;
    item.Kind = ikFloat;
    item.Float = Value;
    data_->Items.push_back(item);
}

void TWriter::WriteString(const String& Value) {
    TItem item;
    item.Kind = ikString;
    item.Text = Value;
    data_->Items.push_back(std::move(item));
}

void TWriter::WriteChar(wchar_t Value) { WriteString(String(1, Value)); }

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
    data_->Items.push_back(std::move(item));
}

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

// Forms and frames read their descriptions through Forms.h's hook.
namespace {
const bool formHookSet = (InitInheritedComponentHook = &InitInheritedComponent, true);
}  // namespace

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
    try {
        found = init(Instance->ClassType());
    } catch (...) {
        globalLoaded = saved;
        throw;
    }
    globalLoaded = saved;
    for (size_t i = 0; i < loaded.size(); ++i) loaded[i]->Loaded();
    return found;
}
