// The toolbar styler's settings by property path, and the body of the
// toolbar style file: 303 "Key=Value" lines in a fixed order.
#include "AdvToolBarStyler.h"

#include "SysUtils.h"
#include "TypInfo.h"

#include <cwchar>
#include <memory>

// The names compared here are literals: compared in place, as SameText
// compares (ASCII letters without case), without making a string of each
// literal first. A style sets hundreds of values by name.
static bool SameText(const String& A, const wchar_t* B) {
    auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; };
    size_t n = 0;
    for (; B[n]; ++n)
        if (n >= A.size() || upper(A[n]) != upper(B[n])) return false;
    return n == A.size();
}
static bool SameText(const wchar_t* A, const String& B) { return SameText(B, A); }

namespace {

// How a body line's value is written and read.
enum TBodyCode { bcColor, bcInteger, bcBoolean, bcDirection, bcGradient, bcGrip, bcFontStyle, bcFontName };

struct TBodyEntry {
    String Key;
    TBodyCode Code;
};

using TBody = std::vector<TBodyEntry>;

void Add(TBody& Body, const String& Prefix, TBodyCode Code, std::initializer_list<const wchar_t*> Leaves) {
    for (const wchar_t* leaf : Leaves) Body.push_back({Prefix + leaf, Code});
}

void BackgroundGroup(TBody& B, const String& P) {
    Add(B, P, bcColor, {L"Color", L"ColorTo"});
    Add(B, P, bcDirection, {L"Direction"});
    Add(B, P, bcInteger, {L"Steps"});
}

void MirroredBackgroundGroup(TBody& B, const String& P) {
    BackgroundGroup(B, P);
    Add(B, P, bcColor, {L"Mirror.Color", L"Mirror.ColorTo", L"Mirror.ColorMirror", L"Mirror.ColorMirrorTo"});
}

void FontGroup(TBody& B, const String& P) {
    Add(B, P, bcColor, {L"Color"});
    Add(B, P, bcFontStyle, {L"Style"});
    Add(B, P, bcInteger, {L"Size"});
    Add(B, P, bcFontName, {L"Name"});
}

void CaptionGroup(TBody& B, const String& P) {
    Add(B, P, bcColor,
        {L"CaptionColor", L"CaptionColorTo", L"CaptionTextColor", L"CaptionBorderColor", L"CaptionColorHot",
         L"CaptionColorHotTo", L"CaptionTextColorHot", L"CaptionBorderColorHot"});
}

void GlowGroup(TBody& B, const String& P) {
    Add(B, P, bcColor,
        {L"BorderColor", L"BorderColorHot", L"BorderColorDown", L"BorderColorChecked", L"BorderColorDisabled",
         L"Color", L"ColorTo", L"ColorChecked", L"ColorCheckedTo", L"ColorDisabled", L"ColorDisabledTo",
         L"ColorDown", L"ColorDownTo", L"ColorHot", L"ColorHotTo", L"ColorMirror", L"ColorMirrorTo",
         L"ColorMirrorHot", L"ColorMirrorHotTo", L"ColorMirrorDown", L"ColorMirrorDownTo", L"ColorMirrorChecked",
         L"ColorMirrorCheckedTo", L"ColorMirrorDisabled", L"ColorMirrorDisabledTo"});
    Add(B, P, bcGradient,
        {L"Gradient", L"GradientMirror", L"GradientHot", L"GradientMirrorHot", L"GradientDown", L"GradientMirrorDown",
         L"GradientChecked", L"GradientMirrorChecked", L"GradientDisabled", L"GradientMirrorDisabled"});
}

void TabGroup(TBody& B, const String& P) {
    Add(B, P, bcColor,
        {L"BorderColor", L"BorderColorHot", L"BorderColorSelected", L"BorderColorSelectedHot", L"BorderColorDown",
         L"BorderColorDisabled", L"Color", L"ColorTo", L"ColorSelected", L"ColorSelectedTo", L"ColorDisabled",
         L"ColorDisabledTo", L"ColorHot", L"ColorHotTo", L"ColorMirror", L"ColorMirrorTo", L"ColorMirrorHot",
         L"ColorMirrorHotTo", L"ColorMirrorSelected", L"ColorMirrorSelectedTo", L"ColorMirrorDisabled",
         L"ColorMirrorDisabledTo"});
    FontGroup(B, P + L"Font.");
    Add(B, P, bcGradient,
        {L"Gradient", L"GradientMirror", L"GradientHot", L"GradientMirrorHot", L"GradientSelected",
         L"GradientMirrorSelected", L"GradientDisabled", L"GradientMirrorDisabled"});
    Add(B, P, bcColor,
        {L"TextColor", L"TextColorHot", L"TextColorSelected", L"TextColorDisabled", L"ShadowColor", L"HighLightColor",
         L"HighLightColorHot", L"HighLightColorSelected", L"HighLightColorSelectedHot", L"HighLightColorDown"});
}

TBody MakeBody() {
    TBody b;
    Add(b, L"", bcBoolean, {L"AutoThemeAdapt"});
    Add(b, L"ButtonAppearance.", bcColor,
        {L"Color", L"ColorTo", L"ColorChecked", L"ColorCheckedTo", L"ColorDown", L"ColorDownTo", L"ColorHot",
         L"ColorHotTo", L"CaptionTextColor", L"CaptionTextColorHot", L"CaptionTextColorDown",
         L"CaptionTextColorChecked"});
    Add(b, L"ButtonAppearance.", bcDirection,
        {L"GradientDirection", L"GradientDirectionHot", L"GradientDirectionDown", L"GradientDirectionChecked"});
    Add(b, L"ButtonAppearance.", bcColor, {L"BorderColor", L"BorderDownColor", L"BorderHotColor", L"BorderCheckedColor"});
    FontGroup(b, L"ButtonAppearance.CaptionFont.");
    MirroredBackgroundGroup(b, L"Color.");
    BackgroundGroup(b, L"DockColor.");
    FontGroup(b, L"Font.");
    Add(b, L"", bcGrip, {L"DragGripStyle"});
    Add(b, L"", bcColor,
        {L"RightHandleColor", L"RightHandleColorHot", L"RightHandleColorTo", L"RightHandleColorHotTo",
         L"RightHandleColorDown", L"RightHandleColorDownTo", L"FloatingWindowBorderColor"});
    Add(b, L"", bcInteger, {L"FloatingWindowBorderWidth"});
    CaptionGroup(b, L"CaptionAppearance.");
    Add(b, L"", bcColor, {L"BorderColor", L"BorderColorHot"});
    MirroredBackgroundGroup(b, L"ColorHot.");
    Add(b, L"CaptionFont.", bcColor, {L"Color"});
    Add(b, L"CaptionFont.", bcFontStyle, {L"Style"});
    Add(b, L"CaptionFont.", bcInteger, {L"Size"});
    Add(b, L"ContainerAppearance.", bcColor, {L"LineColor"});
    Add(b, L"ContainerAppearance.", bcBoolean, {L"Line3D"});
    GlowGroup(b, L"GlowButtonAppearance.");
    Add(b, L"PagerCaption.", bcColor, {L"BorderColor", L"Color", L"ColorTo", L"ColorMirror", L"ColorMirrorTo"});
    Add(b, L"PagerCaption.", bcGradient, {L"Gradient", L"GradientMirror"});
    Add(b, L"PagerCaption.", bcInteger, {L"Steps"});
    Add(b, L"PagerCaption.", bcColor, {L"TextColor"});
    FontGroup(b, L"PagerCaption.Font.");
    BackgroundGroup(b, L"TabAppearance.BackGround.");
    TabGroup(b, L"TabAppearance.");
    Add(b, L"PageAppearance.", bcColor,
        {L"BorderColor", L"Color", L"ColorTo", L"ColorMirror", L"ColorMirrorTo", L"ShadowColor"});
    Add(b, L"PageAppearance.", bcGradient, {L"Gradient", L"GradientMirror"});
    Add(b, L"PageAppearance.", bcInteger, {L"Steps"});
    Add(b, L"GroupAppearance.", bcColor, {L"BorderColor", L"Color", L"ColorTo", L"ColorMirror", L"ColorMirrorTo"});
    FontGroup(b, L"GroupAppearance.Font.");
    Add(b, L"GroupAppearance.", bcGradient, {L"Gradient", L"GradientMirror"});
    Add(b, L"GroupAppearance.", bcColor, {L"TextColor"});
    CaptionGroup(b, L"GroupAppearance.CaptionAppearance.");
    Add(b, L"GroupAppearance.PageAppearance.", bcColor,
        {L"BorderColor", L"Color", L"ColorTo", L"ColorMirror", L"ColorMirrorTo"});
    Add(b, L"GroupAppearance.PageAppearance.", bcGradient, {L"Gradient", L"GradientMirror"});
    Add(b, L"GroupAppearance.PageAppearance.", bcInteger, {L"Steps"});
    TabGroup(b, L"GroupAppearance.TabAppearance.");
    Add(b, L"GroupAppearance.ToolBarAppearance.", bcColor, {L"BorderColor", L"BorderColorHot"});
    BackgroundGroup(b, L"GroupAppearance.ToolBarAppearance.Color.");
    BackgroundGroup(b, L"GroupAppearance.ToolBarAppearance.ColorHot.");
    GlowGroup(b, L"CompactGlowButtonAppearance.");
    Add(b, L"QATAppearance.", bcColor,
        {L"BorderColor", L"Color", L"ColorTo", L"FullSizeBorderColor", L"FullSizeColor", L"FullSizeColorTo"});
    Add(b, L"QATAppearance.", bcInteger, {L"Steps"});
    Add(b, L"", bcColor, {L"FormBorderColor"});
    return b;
}

const TBody& Body() {
    static const TBody body = MakeBody();
    return body;
}

const wchar_t* const kGradientNames[] = {L"ggRadial", L"ggVertical", L"ggDiagonalForward", L"ggDiagonalBackward"};
const wchar_t* const kGripNames[] = {L"dsDots", L"dsSingleLine", L"dsDoubleLine", L"dsFlatDots", L"dsNone"};
const wchar_t* const kFontStyleNames[] = {L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut"};

// The line "Key=Value" as the comma text of a list of that one item.
String QuotedLine(const String& Item) {
    TStringList list;
    list.Add(Item);
    return list.GetCommaText();
}

// The font behind a path ending in ".Name" or ".Style".
TFont* FontOf(TCustomAdvToolBarStyler* Styler, const String& Path);

bool IsFontStylePath(const String& Path) {
    return Path.size() >= 6 && SameText(Path.substr(Path.size() - 6), L".Style");
}

}  // namespace

// ---------------------------------------------------------------------------
// Settings by path

namespace {

// The first segment of a path and the rest.
void SplitPath(const String& Path, String& Head, String& Rest) {
    size_t dot = Path.find(L'.');
    Head = dot == String::npos ? Path : Path.substr(0, dot);
    Rest = dot == String::npos ? String() : Path.substr(dot + 1);
}

// The styler's own objects by name: the toolbar styler keeps its properties
// protected, so paths start here and go on through type information.
TPersistent* SubObject(TCustomAdvToolBarStyler* S, const String& Head) {
    struct Named {
        const wchar_t* Name;
        TPersistent* Object;
    } objects[] = {
        {L"ButtonAppearance", S->GetButtonAppearance()},
        {L"Color", S->GetColor()},
        {L"ColorHot", S->GetColorHot()},
        {L"DockColor", S->GetDockColor()},
        {L"Font", S->GetFont()},
        {L"CaptionFont", S->GetCaptionFont()},
        {L"CaptionAppearance", S->GetCaptionAppearance()},
        {L"ContainerAppearance", S->GetContainerAppearance()},
        {L"GlowButtonAppearance", S->GetGlowButtonAppearance()},
        {L"CompactGlowButtonAppearance", S->GetCompactGlowButtonAppearance()},
        {L"PagerCaption", S->GetPagerCaption()},
        {L"TabAppearance", S->GetTabAppearance()},
        {L"PageAppearance", S->GetPageAppearance()},
        {L"GroupAppearance", S->GetGroupAppearance()},
        {L"QATAppearance", S->GetQATAppearance()},
    };
    for (const Named& n : objects)
        if (SameText(n.Name, Head)) return n.Object;
    throw EPropertyError(L"Unknown property: \"" + Head + L"\"");
}

TPropPath ResolveStylerPath(TCustomAdvToolBarStyler* S, const String& Path) {
    String head, rest;
    SplitPath(Path, head, rest);
    if (rest.empty()) throw EPropertyError(L"Unknown property: \"" + Path + L"\"");
    return ResolvePropPath(SubObject(S, head), rest);
}

}  // namespace

int32_t TCustomAdvToolBarStyler::GetStyleValue(const String& Path) {
    String head, rest;
    SplitPath(Path, head, rest);
    if (rest.empty()) {
        if (SameText(head, L"AutoThemeAdapt")) return FAutoThemeAdapt;
        if (SameText(head, L"BorderColor")) return FBorderColor;
        if (SameText(head, L"BorderColorHot")) return FBorderColorHot;
        if (SameText(head, L"DragGripStyle")) return FDragGripStyle;
        if (SameText(head, L"RightHandleColor")) return FRightHandleColor;
        if (SameText(head, L"RightHandleColorTo")) return FRightHandleColorTo;
        if (SameText(head, L"RightHandleColorHot")) return FRightHandleColorHot;
        if (SameText(head, L"RightHandleColorHotTo")) return FRightHandleColorHotTo;
        if (SameText(head, L"RightHandleColorDown")) return FRightHandleColorDown;
        if (SameText(head, L"RightHandleColorDownTo")) return FRightHandleColorDownTo;
        if (SameText(head, L"FloatingWindowBorderColor")) return FFloatingWindowBorderColor;
        if (SameText(head, L"FloatingWindowBorderWidth")) return FFloatingWindowBorderWidth;
        if (SameText(head, L"FormBorderColor")) return FFormBorderColor;
        if (SameText(head, L"SysButtonColor")) return FSysButtonColor;
        if (SameText(head, L"UseBevel")) return FUseBevel;
        if (SameText(head, L"RoundEdges")) return FRoundEdges;
        if (SameText(head, L"Bevel")) return FBevel;
        if (SameText(head, L"QatSharpCurve")) return FQatSharpCurve;
        if (SameText(head, L"KelmStyle")) return FKelmStyle;
        if (SameText(head, L"SystemFont")) return FSystemFont;
    }
    if (SameText(Path, L"GlowButtonAppearance.TranspHover")) return FGlowButtonAppearance->GetTranspHover();
    if (SameText(Path, L"CompactGlowButtonAppearance.TranspHover")) return FCompactGlowButtonAppearance->GetTranspHover();
    if (TFont* font = IsFontStylePath(Path) ? FontOf(this, Path) : nullptr) {
        int32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            if (font->GetStyle().Contains(static_cast<TFontStyle>(i))) bits |= 1 << i;
        return bits;
    }
    TPropPath p = ResolveStylerPath(this, Path);
    return static_cast<int32_t>(GetOrdProp(p.Instance, p.PropInfo));
}

void TCustomAdvToolBarStyler::SetStyleValue(const String& Path, int32_t Value) {
    String head, rest;
    SplitPath(Path, head, rest);
    if (rest.empty()) {
        if (SameText(head, L"AutoThemeAdapt")) return SetAutoThemeAdapt(Value != 0);
        if (SameText(head, L"BorderColor")) return SetBorderColor(Value);
        if (SameText(head, L"BorderColorHot")) return SetBorderColorHot(Value);
        if (SameText(head, L"DragGripStyle")) return SetDragGripStyle(static_cast<TDragGripStyle>(Value));
        if (SameText(head, L"RightHandleColor")) return SetRightHandleColor(Value);
        if (SameText(head, L"RightHandleColorTo")) return SetRightHandleColorTo(Value);
        if (SameText(head, L"RightHandleColorHot")) return SetRightHandleColorHot(Value);
        if (SameText(head, L"RightHandleColorHotTo")) return SetRightHandleColorHotTo(Value);
        if (SameText(head, L"RightHandleColorDown")) return SetRightHandleColorDown(Value);
        if (SameText(head, L"RightHandleColorDownTo")) return SetRightHandleColorDownTo(Value);
        if (SameText(head, L"FloatingWindowBorderColor")) return SetFloatingWindowBorderColor(Value);
        if (SameText(head, L"FloatingWindowBorderWidth")) return SetFloatingWindowBorderWidth(Value);
        if (SameText(head, L"FormBorderColor")) return SetFormBorderColor(Value);
        if (SameText(head, L"SysButtonColor")) return SetSysButtonColor(Value);
        if (SameText(head, L"UseBevel")) return SetUseBevel(Value != 0);
        if (SameText(head, L"RoundEdges")) return SetRoundEdges(Value != 0);
        if (SameText(head, L"Bevel")) return SetBevel(static_cast<TBevelCut>(Value));
        if (SameText(head, L"QatSharpCurve")) {
            FQatSharpCurve = Value != 0;
            return;
        }
        if (SameText(head, L"KelmStyle")) {
            FKelmStyle = static_cast<TKelmStyle>(Value);
            return;
        }
        if (SameText(head, L"SystemFont")) return SetSystemFont(Value != 0);
    }
    // A plain field of the glow appearances: stored without notification.
    if (SameText(Path, L"GlowButtonAppearance.TranspHover")) {
        FGlowButtonAppearance->SetTranspHover(Value != 0);
        return;
    }
    if (SameText(Path, L"CompactGlowButtonAppearance.TranspHover")) {
        FCompactGlowButtonAppearance->SetTranspHover(Value != 0);
        return;
    }
    if (TFont* font = IsFontStylePath(Path) ? FontOf(this, Path) : nullptr) {
        TFontStyles style;
        for (int i = 0; i < 4; ++i)
            if (Value & (1 << i)) style.Include(static_cast<TFontStyle>(i));
        font->SetStyle(style);
        return;
    }
    TPropPath p = ResolveStylerPath(this, Path);
    SetOrdProp(p.Instance, p.PropInfo, Value);
}

namespace {

TFont* FontOf(TCustomAdvToolBarStyler* Styler, const String& Path) {
    size_t dot = Path.rfind(L'.');
    if (dot == String::npos) return nullptr;
    String owner = Path.substr(0, dot);
    if (SameText(owner, L"Font")) return Styler->GetFont();
    if (SameText(owner, L"CaptionFont")) return Styler->GetCaptionFont();
    TPropPath p = ResolveStylerPath(Styler, owner);
    return dynamic_cast<TFont*>(GetObjectProp(p.Instance, p.PropInfo));
}

}  // namespace

// ---------------------------------------------------------------------------
// The style file's body

void TCustomAdvToolBarStyler::SaveStyleBody(TStrings* Lines) {
    for (const TBodyEntry& e : Body()) {
        switch (e.Code) {
        case bcColor:
            Lines->Add(e.Key + L"=" + ColorToString(GetStyleValue(e.Key)));
            break;
        case bcInteger:
            Lines->Add(e.Key + L"=" + IntToStr(GetStyleValue(e.Key)));
            break;
        case bcBoolean:
            Lines->Add(QuotedLine(e.Key + L"=" + (GetStyleValue(e.Key) ? L"True" : L"False")));
            break;
        case bcDirection:
            Lines->Add(e.Key + L"=" + (GetStyleValue(e.Key) == gdHorizontal ? L"gdHorizontal" : L"gdVertical"));
            break;
        case bcGradient:
            Lines->Add(e.Key + L"=" + kGradientNames[GetStyleValue(e.Key) & 3]);
            break;
        case bcGrip:
            Lines->Add(e.Key + L"=" + kGripNames[GetStyleValue(e.Key)]);
            break;
        case bcFontStyle: {
            int32_t bits = GetStyleValue(e.Key);
            String names;
            for (int i = 0; i < 4; ++i)
                if (bits & (1 << i)) names += (names.empty() ? L"" : L",") + String(kFontStyleNames[i]);
            Lines->Add(e.Key + L"=" + names);
            break;
        }
        case bcFontName: {
            String name = FontOf(this, e.Key)->GetName();
            Lines->Add(name.empty() ? String() : QuotedLine(e.Key + L"=" + name));
            break;
        }
        }
    }
}

namespace {

[[noreturn]] void CorruptFile(int32_t LineNumber, const String& Line) {
    throw Exception(L"Corrupt file: line " + IntToStr(LineNumber) + L" \"" + Line + L"\"");
}

// The body is read by position: a missing, doubled or shuffled line shifts
// the keys after it, and the damage shows only at a later line that does not
// convert. The error then names the first key that was not where it belongs.
[[noreturn]] void MisplacedKey(int32_t LineNumber, const String& Key) {
    throw Exception(L"Corrupt file: line " + IntToStr(LineNumber) + L": key \"" + Key + L"\" missing or out of place");
}

// The value of the first comma-text item named Key (case ignored); empty
// when none. AnyItem tells whether the line held any item at all, HasKey
// whether one of them was Key.
String ItemValue(const String& Line, const String& Key, bool& AnyItem, bool& HasKey) {
    TStringList items;
    items.SetCommaText(Line);
    AnyItem = items.Count() > 0;
    HasKey = false;
    for (int32_t i = 0; i < items.Count(); ++i) {
        String item = items.Get(i);
        size_t eq = item.find(L'=');
        String name = eq == String::npos ? item : item.substr(0, eq);
        if (SameText(name, Key)) {
            HasKey = true;
            return eq == String::npos ? String() : item.substr(eq + 1);
        }
    }
    return String();
}

// What an integer setting can take. A gradient paints one band per step
// and a window border of the given width: beyond these a paint takes
// minutes; a font of more points than the platform draws is no font.
bool EndsWith(const String& Key, const wchar_t* Leaf) {
    size_t n = wcslen(Leaf);
    return Key.size() >= n && SameText(Key.substr(Key.size() - n), Leaf);
}
bool IntegerInRange(const String& Key, int32_t Value) {
    if (EndsWith(Key, L"Steps")) return Value >= 0 && Value <= 1000;
    if (EndsWith(Key, L"Size")) return Value >= -1638 && Value <= 1638;
    if (EndsWith(Key, L"BorderWidth")) return Value >= 0 && Value <= 100;
    return true;
}

int32_t IndexOfName(const wchar_t* const* Names, int Count, const String& Value) {
    for (int i = 0; i < Count; ++i)
        if (SameText(Names[i], Value)) return i;
    return -1;
}

}  // namespace

TCustomAdvToolBarStyler::TStyleBody TCustomAdvToolBarStyler::ParseStyleBody(TStrings* Lines, int32_t FirstLine) {
    TStyleBody result;
    const TBody& body = Body();
    int32_t misplacedLine = 0;
    String misplacedKey;
    auto CorruptFile = [&](int32_t LineNumber, const String& Line) {
        if (misplacedLine > 0) MisplacedKey(misplacedLine, misplacedKey);
        ::CorruptFile(LineNumber, Line);
    };
    for (int32_t n = 0; n < static_cast<int32_t>(body.size()); ++n) {
        const TBodyEntry& e = body[static_cast<size_t>(n)];
        const int32_t index = FirstLine + n;
        const String line = index < Lines->Count() ? Lines->Get(index) : String();
        if (e.Code == bcFontStyle) {
            // The value is whatever follows the first "=", whatever the key;
            // a line without its key still marks where the damage began.
            bool anyItem = false, hasKey = false;
            ItemValue(line, e.Key, anyItem, hasKey);
            if (!hasKey && misplacedLine == 0) {
                misplacedLine = index + 1;
                misplacedKey = e.Key;
            }
            size_t eq = line.find(L'=');
            TStringList items;
            items.SetCommaText(eq == String::npos ? String() : line.substr(eq + 1));
            int32_t bits = 0;
            for (int32_t i = 0; i < items.Count(); ++i) {
                int32_t s = IndexOfName(kFontStyleNames, 4, items.Get(i));
                if (s >= 0) bits |= 1 << s;
            }
            result.push_back({n, bits, String()});
            continue;
        }
        bool anyItem = false, hasKey = false;
        String value = ItemValue(line, e.Key, anyItem, hasKey);
        if (!hasKey && misplacedLine == 0) {
            misplacedLine = index + 1;
            misplacedKey = e.Key;
        }
        switch (e.Code) {
        case bcColor: {
            if (n + 1 == static_cast<int32_t>(body.size()) && !anyItem) {
                // A missing last line leaves the form border black.
                result.push_back({n, clBlack, String()});
                break;
            }
            TColor c = clBlack;
            try {
                if (value.empty()) CorruptFile(index + 1, line);
                c = StringToColor(value);
            } catch (const Exception&) {
                CorruptFile(index + 1, line);
            }
            result.push_back({n, c, String()});
            break;
        }
        case bcInteger: {
            int32_t v = 0;
            if (!TryStrToInt(value, v) || !IntegerInRange(e.Key, v)) CorruptFile(index + 1, line);
            result.push_back({n, v, String()});
            break;
        }
        case bcBoolean:
            result.push_back({n, SameText(value, L"TRUE") ? 1 : 0, String()});
            break;
        case bcDirection:
            result.push_back({n, SameText(value, L"GDHORIZONTAL") ? gdHorizontal : gdVertical, String()});
            break;
        case bcGradient:
        case bcGrip: {
            int32_t v = e.Code == bcGradient ? IndexOfName(kGradientNames, 4, value) : IndexOfName(kGripNames, 5, value);
            // A name that is none of the kind's keeps the setting as it is.
            if (v >= 0) result.push_back({n, v, String()});
            break;
        }
        case bcFontName:
            // An empty name leaves the font's name as it is.
            if (!value.empty()) result.push_back({n, 0, value});
            break;
        case bcFontStyle:
            break;
        }
    }
    return result;
}

void TCustomAdvToolBarStyler::ApplyStyleBody(const TStyleBody& Values) {
    const TBody& body = Body();
    // Each value tells the registered controls, whose handlers may free this
    // styler: the rest of the body is then for nobody.
    TFreeGuard self(this);
    for (const TStyleBodyValue& v : Values) {
        const TBodyEntry& e = body[static_cast<size_t>(v.Entry)];
        if (e.Code == bcFontName)
            FontOf(this, e.Key)->SetName(v.Text);
        else
            SetStyleValue(e.Key, v.Value);
        if (self.Freed()) return;
    }
}
