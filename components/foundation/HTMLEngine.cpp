#include "HTMLEngine.h"

#include "SysUtils.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr UINT kLineFlags = DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING;
// The indent of one list level and the room a bullet takes.
constexpr int32_t kListIndent = 12;

wchar_t UpCh(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }

int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The text of a tag from its Start-th character (0-based) up to, not
// including, its ">".
String TagAttributes(const String& Tag, size_t Start) {
    size_t gt = Tag.find(L'>');
    if (gt == String::npos) gt = Tag.size();
    if (Start >= gt) return L"";
    return Tag.substr(Start, gt - Start);
}

// The text between the first two double quotes at or after From.
String QuotedFrom(const String& S, size_t From) {
    size_t q1 = S.find(L'"', From);
    if (q1 == String::npos) return L"";
    size_t q2 = S.find(L'"', q1 + 1);
    if (q2 == String::npos) return L"";
    return S.substr(q1 + 1, q2 - q1 - 1);
}

// Attributes are found by plain substring search of their name in the
// upper-cased attribute text; Original (same length) gives the value in its
// own letter case where a name or address must keep it.
bool FindAttr(const String& Upper, const wchar_t* Name, size_t& At) {
    At = Upper.find(Name);
    return At != String::npos;
}

String AttrValue(const String& Upper, const wchar_t* Name) {
    size_t at;
    if (!FindAttr(Upper, Name, at)) return L"";
    return QuotedFrom(Upper, at + wcslen(Name));
}

String AttrValueKeepCase(const String& Upper, const String& Original, const wchar_t* Name) {
    size_t at;
    if (!FindAttr(Upper, Name, at)) return L"";
    return QuotedFrom(Original, at + wcslen(Name));
}

// BGCOLOR without matching the start of BGCOLORTO.
String BgColorValue(const String& Upper) {
    size_t at = 0;
    while ((at = Upper.find(L"BGCOLOR", at)) != String::npos) {
        if (Upper.compare(at, 9, L"BGCOLORTO") != 0) return QuotedFrom(Upper, at + 7);
        at += 9;
    }
    return L"";
}

bool HasBgColor(const String& Upper) {
    size_t at = 0;
    while ((at = Upper.find(L"BGCOLOR", at)) != String::npos) {
        if (Upper.compare(at, 9, L"BGCOLORTO") != 0) return true;
        at += 9;
    }
    return false;
}

// SIZE="3" and SIZE=3 both read 3: what follows the "=", one quote skipped,
// digits up to the first other character.
int32_t SizeValue(const String& Upper) {
    size_t at = Upper.find(L"SIZE");
    if (at == String::npos) return -1;
    size_t eq = Upper.find(L'=', at + 4);
    if (eq == String::npos) return -1;
    size_t i = eq + 1;
    if (i < Upper.size() && Upper[i] == L'"') ++i;
    int32_t v = 0;
    bool any = false;
    for (; i < Upper.size() && Upper[i] >= L'0' && Upper[i] <= L'9'; ++i) {
        v = v * 10 + (Upper[i] - L'0');
        any = true;
    }
    return any ? v : -1;
}

// The x="n" (or a="n") attribute of the indent, offset and rotation tags:
// the first such letter, ignoring case, with its quoted number.
bool LetterAttr(const String& Attrs, wchar_t Letter, int32_t& Value) {
    Value = 0;
    for (size_t i = 0; i < Attrs.size(); ++i) {
        if (UpCh(Attrs[i]) != UpCh(Letter)) continue;
        String v = QuotedFrom(Attrs, i + 1);
        return HtmlIntValue(v, Value) == 0 && !v.empty();
    }
    return false;
}

TColor BrushColorOf(TCanvas* C) {
    return C->GetBrush()->GetStyle() == bsClear ? clNone : C->GetBrush()->GetColor();
}

// clNone is a clear brush: text is then drawn without a background.
void SetBrushColor(TCanvas* C, TColor Color) {
    if (Color == clNone)
        C->GetBrush()->SetStyle(bsClear);
    else
        C->GetBrush()->SetColor(Color);
}

void AddStyle(TCanvas* C, TFontStyle S) {
    TFontStyles st = C->GetFont()->GetStyle();
    st.Include(S);
    C->GetFont()->SetStyle(st);
}

void RemoveStyle(TCanvas* C, TFontStyle S) {
    TFontStyles st = C->GetFont()->GetStyle();
    st.Exclude(S);
    C->GetFont()->SetStyle(st);
}

// Everything one call of DrawHtmlText shares between its lines and passes.
class THtmlLayout {
public:
    TCanvas* C;
    String Text;
    TRect R;
    TCustomImageList* Images;
    int32_t MouseX, MouseY, FocusIndex, HoverIndex, ShadowOffset;
    bool HitTestOnly, MeasureOnly, Printing, KeepColors, BlinkVisible, HoverOnly, WordWrap;
    double PrintScale;
    TColor URLColor, HoverColor, HoverFontColor, ShadowColor;
    String* HitAnchor;
    String* PlainText;
    String* FocusedAnchor;
    int32_t* ExtentX;
    int32_t* ExtentY;
    int32_t* HitLinkIndex;
    TRect* HitLinkRect;
    THTMLPictureCache* PictureCache;
    TPictureContainer* PictureContainer;
    int32_t LineSpacing;
    TBiDiMode BiDiMode;

    bool Run();
    int32_t LinkCount() const { return FLinkCounter; }

private:
    String DrawLine(String& S, TRect Line, bool Measure);
    void TextSegment(String& S, String& Source, bool Measure);
    bool SegmentShown(int32_t Pen, bool FromRight) const;
    void DrawSegment(const String& Shown, int32_t& Width);
    void ErrorMark(int32_t Left, int32_t Right);
    void OpenTag(const String& S, bool Measure);
    void CloseTag(const String& S, bool Measure);
    void AnchorStart(const String& Tag, bool Drawing);
    void AnchorEnd(bool Drawing);
    void FontTag(const String& Tag, bool Drawing);
    void RuleTag(const String& Tag, bool Drawing);
    void ListItem(const String& Tag, bool Drawing);
    void ParagraphTag(const String& Tag, bool Drawing);
    void ImageTag(const String& Tag, bool Drawing);
    void BodyTag(const String& Tag);
    void DrawBodyPicture(const String& Source, int Placement);

    // A resolved picture source.
    struct TSource {
        enum { None, ImageIndex, ShellIcon, Picture } Kind = None;
        int32_t Index = 0;
        bool Large = false;
        String Name;
        THTMLPicture* Pic = nullptr;
        int32_t Width = 0;
        int32_t Height = 0;
    };
    TSource Resolve(String Value);
    struct TPlacedSize {
        int32_t Width, Height, DrawW, DrawH;
    };
    TPlacedSize SizeOf(const TSource& Src, int32_t WantW, int32_t WantH);
    void DrawImage(const TSource& Src, const TPlacedSize& Size, bool Stretched);
    int32_t ScaleX(int32_t V) { return MulDiv(V, GetDeviceCaps(C->GetHandle(), LOGPIXELSX), 96); }
    int32_t ScaleY(int32_t V) { return MulDiv(V, GetDeviceCaps(C->GetHandle(), LOGPIXELSY), 96); }
    void DrawSourceAt(const TSource& Src, int32_t X, int32_t Y);

    UINT FFlags = kLineFlags;
    // Right-to-left reading: a line fills from its right edge leftwards.
    bool FRtl = false;
    // The first pass of a line fits it: it decides where the line ends. The
    // second places and draws (or hit-tests) exactly the text the first took,
    // so what is drawn is always what was measured.
    bool FFitting = false;
    // This pass looks for the point: the second pass, which knows where the
    // line lies, or under MeasureOnly the only pass there is.
    bool FHitTesting = false;
    String FText;
    int32_t FTop = 0;
    std::unique_ptr<TFont> FBaseFont, FMeasureFont, FDrawFont;
    TColor FBackground = clNone;
    int32_t FLinkCounter = 0;
    int32_t FImageCounter = 0;
    int32_t FImageHit = -1;
    int32_t FListLevel = 0;
    bool FInsideAnchor = false;
    String FAnchorRef;
    bool FHidden = false, FShadow = false, FErrorMark = false, FParaBackground = false;
    int32_t FParaAlign = 0, FParaIndent = 0;
    int32_t FPersistentOffset = 0, FCarriedOffset = 0;
    TColor FBrushBeforeAnchor = clNone, FFontBeforeAnchor = clNone;
    TColor FFontBeforeHighlight = clNone, FBrushBeforeHighlight = clNone;
    TColor FBrushBeforePara = clNone, FBrushBeforeFont = clNone;
    THtmlRotation FRotation;
    TRect FFocusRect, FAnchorRect;
    bool FFocusOpen = false;
    bool FTextHitPending = false;

    // One line of one pass.
    TRect FLine;
    int32_t FPenX = 0, FRightX = 0, FLineOffset = 0, FLineHeight = 0, FGh = 0;
    int32_t FSubOffset = 0, FSupOffset = 0, FImgOffset = 0, FTrailing = 0;
    bool FSub = false, FSup = false, FLineEnd = false, FLineFull = false, FListItemSeen = false;
    bool FTextHit = false, FImageHitNow = false;

    // The pen in the reading order: left to right it is FPenX moving right;
    // right to left it is the line's right edge FRightX moving left.
    int32_t PenEdge() const { return FRtl ? FRightX : FPenX; }
    // Where something Width wide goes at the pen.
    int32_t PlaceAt(int32_t Width) const { return FRtl ? FRightX - Width : FPenX; }
    void Advance(int32_t Width) {
        if (FRtl)
            FRightX -= Width;
        else
            FPenX += Width;
    }
    // The room a line has for its text: the rectangle less the paragraph
    // indent and the offset carried over from the line before, both of which
    // the line is drawn past.
    int32_t FitWidth() const { return R.Right - R.Left - FParaIndent - FCarriedOffset; }
};

bool THtmlLayout::Run() {
    FBaseFont = std::make_unique<TFont>();
    FBaseFont->Assign(C->GetFont());
    FMeasureFont = std::make_unique<TFont>();
    FMeasureFont->Assign(C->GetFont());
    FDrawFont = std::make_unique<TFont>();
    FDrawFont->Assign(C->GetFont());
    TBrush entryBrush;
    entryBrush.Assign(C->GetBrush());
    TPen entryPen;
    entryPen.Assign(C->GetPen());
    FBackground = C->GetBrush()->GetColor();
    SetBrushColor(C, clNone);

    *HitLinkIndex = -1;
    *ExtentX = 0;
    *ExtentY = 0;
    PlainText->clear();
    FocusedAnchor->clear();
    bool result = false;
    SetBkMode(C->GetHandle(), TRANSPARENT);

    FFlags = BiDiDrawTextFlags(kLineFlags, BiDiMode);
    // Only the full right-to-left mode on a Middle-East system lays lines
    // out from the right, where the text flags turn to the right as well;
    // the modes that only set the reading order keep the layout of left to
    // right.
    FRtl = HtmlMiddleEast() && BiDiMode == bdRightToLeft;
    if (Text.find(L" & ") != String::npos) FFlags |= DT_NOPREFIX;
    if (!WordWrap) FFlags |= DT_END_ELLIPSIS;

    FText = Text;
    if (FText.find(L'&') != String::npos) {
        static const wchar_t* const entities[][2] = {
            {L"&amp;", L"&&"},         {L"&quot;", L"\""},        {L"&sect;", L"\u00A7"},
            {L"&permil;", L"\u2030"},  {L"&reg;", L"\u00AE"},     {L"&copy;", L"\u00A9"},
            {L"&para;", L"\u00B6"},    {L"&trade;", L"\u2122"},   {L"&euro;", L"\u20AC"}};
        bool replaced;
        do {
            replaced = false;
            for (auto& e : entities)
                if (ReplaceFirstNoCase(FText, e[0], e[1])) replaced = true;
        } while (replaced);
    }
    FText = CrLfToBreaks(UnwrapHashTag(FText));

    FTop = R.Top;
    while (!FText.empty()) {
        C->GetFont()->Assign(FMeasureFont.get());
        bool insideAtStart = FInsideAnchor;
        String refAtStart = FAnchorRef;
        FSubOffset = FSupOffset = FImgOffset = 0;
        FSub = FSup = false;
        FGh = C->TextHeight(L"gh");
        FLineHeight = FGh;
        // Trimmed line by line while text remains: what is left after the
        // trim (if anything) is measured as a line.
        FText = Trim(FText);
        // The drawing pass starts from the flags as they were at the line's
        // start, so a tag opened late on a line does not restyle the text
        // before it.
        bool hiddenAtStart = FHidden, shadowAtStart = FShadow;
        int32_t linksAtStart = FLinkCounter, listAtStart = FListLevel, imagesAtStart = FImageCounter;
        const size_t before = FText.size();

        FFitting = true;
        FHitTesting = MeasureOnly;
        String source = DrawLine(FText, TRect(R.Left, FTop, R.Right, R.Bottom), true);
        FFitting = false;
        if (FText.size() == before && source.empty()) FText.erase(0, 1);  // never loop without progress

        FInsideAnchor = insideAtStart;
        FAnchorRef = refAtStart;
        FMeasureFont->Assign(C->GetFont());
        FLineHeight += LineSpacing;
        const int32_t width = FLineOffset;
        const int32_t gh = FGh;

        // The line was fitted into the rectangle less the paragraph indent
        // (taken from the side the line starts on); it is aligned within
        // that room, the offset carried from the line before counted in.
        TRect dr(R.Left, FTop, R.Right, FTop + FLineHeight + FSubOffset + FSupOffset);
        if (FRtl)
            dr.Right -= FParaIndent;
        else
            dr.Left += FParaIndent;
        const int32_t used = width + FCarriedOffset;
        if (FParaAlign == 1 && dr.Right - used > dr.Left) dr.Left = dr.Right - used;
        if (FParaAlign == 2 && dr.Right - dr.Left - used > 0) {
            dr.Left += (dr.Right - dr.Left - used) / 2;
            // Filled from the right, a centred line starts where its block ends.
            if (FRtl) dr.Right = dr.Left + used;
        }

        if (!MeasureOnly) {
            FLinkCounter = linksAtStart;
            FListLevel = listAtStart;
            FImageCounter = imagesAtStart;
            FHidden = hiddenAtStart;
            FShadow = shadowAtStart;
            FSub = FSup = false;
            C->GetFont()->Assign(FDrawFont.get());
            FTextHit = FImageHitNow = false;
            FHitTesting = true;
            DrawLine(source, dr, HitTestOnly);
            FDrawFont->Assign(C->GetFont());
            FCarriedOffset = FPersistentOffset;
            if (FImageHitNow ||
                (FTextHit && MouseY > dr.Bottom - FImgOffset - gh && MouseY < dr.Bottom - FImgOffset))
                result = true;
        }

        const int32_t advance = FLineHeight + FSubOffset + FSupOffset;
        FTop += advance;
        *ExtentY += advance;
        if (!MeasureOnly && FTop + gh > R.Bottom) FText.clear();
    }

    if (*ExtentY == 0) {
        C->GetFont()->Assign(FBaseFont.get());
        *ExtentY = C->TextHeight(L"gh");
    }
    RestoreRotatedFont(C, FRotation);
    C->GetBrush()->Assign(&entryBrush);
    C->GetPen()->Assign(&entryPen);
    C->GetFont()->Assign(FBaseFont.get());
    return result;
}

String THtmlLayout::DrawLine(String& S, TRect Line, bool Measure) {
    String source;
    FLine = Line;
    FLine.Bottom -= FSubOffset;
    FPenX = Line.Left;
    FRightX = Line.Right;
    FLineOffset = 0;
    FTrailing = 0;
    FLineEnd = FLineFull = FListItemSeen = false;
    // The offset tag of an earlier line moves where this one starts.
    Advance(FCarriedOffset);
    if (FInsideAnchor) FAnchorRect = TRect(PenEdge(), FLine.Top, PenEdge(), FLine.Top);
    if (!Measure && FParaBackground && BrushColorOf(C) != clNone) {
        C->GetPen()->SetColor(C->GetBrush()->GetColor());
        C->Rectangle(R.Left, FLine.Top, R.Right, FLine.Top + FLineHeight);
    }

    while (!S.empty() && !FLineEnd && !FLineFull) {
        TextSegment(S, source, Measure);
        if (FLineEnd || FLineFull) break;
        if (!S.empty() && S[0] == L'<' && S.size() <= 2) {
            S.clear();
            break;
        }
        if (!S.empty() && S[0] == L'<' && S.size() >= 3) {
            if (S[1] == L'/') {
                if (S.size() > 3) CloseTag(S, Measure);
            } else {
                OpenTag(S, Measure);
            }
            if (!FLineFull) {
                size_t gt = S.find(L'>');
                if (gt == String::npos) {
                    S.clear();
                } else {
                    source += S.substr(0, gt + 1);
                    S.erase(0, gt + 1);
                }
            }
        }
    }

    FLineOffset -= FTrailing;
    // The room the line takes from the rectangle's side, its paragraph
    // indent and carried offset included, so a rectangle of the extent holds
    // the same lines.
    const int32_t extent = FLineOffset + FParaIndent + FCarriedOffset;
    if (*ExtentX < extent) *ExtentX = extent + 2;
    if (!Measure && FFocusOpen) {
        if (FRtl)
            FFocusRect.Left = FRightX;
        else
            FFocusRect.Right = FPenX;
        FFocusRect.Bottom = FLine.Bottom;
        C->DrawFocusRect(FFocusRect);
        if (FRtl)
            FFocusRect.Right = FLine.Right - 1;
        else
            FFocusRect.Left = FLine.Left + 1;
        FFocusRect.Top = FLine.Bottom;
    }
    return source;
}

void THtmlLayout::TextSegment(String& S, String& Source, bool Measure) {
    if (S.empty() || S[0] == L'<') return;
    size_t lt = S.find(L'<');
    size_t len = lt == String::npos ? S.size() : lt;
    if (WordWrap) {
        size_t blank = S.find(L' ');
        if (blank != String::npos && (lt == String::npos || blank < lt)) len = blank + 1;
    }
    String shown = S.substr(0, len);
    size_t p;
    while ((p = shown.find(L"&nbsp;")) != String::npos) shown.replace(p, 6, L" ");
    while ((p = shown.find(L"&lt;")) != String::npos) shown.replace(p, 4, L"<");
    while ((p = shown.find(L"&gt;")) != String::npos) shown.replace(p, 4, L">");

    const int32_t th = C->TextHeight(shown);
    FLineHeight = std::max(FLineHeight, th);
    if (FSub) FSubOffset = std::max(FSubOffset, th / 4);
    if (FSup) FSupOffset = std::max(FSupOffset, th / 4);
    if (FHidden) {
        *PlainText += shown;
        S.erase(0, len);
        return;
    }

    const int32_t offsetBefore = FLineOffset;
    const int32_t penBefore = PenEdge();
    int32_t width = 0;
    if (Measure) {
        RECT cr = FLine;
        DrawTextExW(C->GetHandle(), shown.data(), static_cast<int>(shown.size()), &cr, FFlags | DT_CALCRECT,
                    nullptr);
        width = cr.right - cr.left;
        Advance(width);
    } else {
        DrawSegment(shown, width);
    }
    FLineOffset += width;
    if (FHitTesting && FInsideAnchor && SegmentShown(penBefore, FRtl)) {
        // Hit where the segment is drawn (or, hit-testing, would be): not
        // past the ellipsis that ends an unwrapped line, and nowhere when the
        // segment starts too near the line's end to be drawn at all.
        int32_t left = FRtl ? penBefore - width : penBefore;
        int32_t right = left + width;
        if (!WordWrap) {
            left = std::max<int32_t>(left, FLine.Left);
            right = std::min<int32_t>(right, FLine.Right);
        }
        if (MouseX >= left && MouseX <= right) {
            // The result is the hit-testing pass's; a drawing pass only
            // names the anchor and its rectangle.
            if (Measure) FTextHit = true;
            if (MouseY > FLine.Top) {
                *HitAnchor = FAnchorRef;
                FTextHitPending = true;
            }
        }
    }

    // Only the fitting pass ends lines; the second pass takes the whole
    // line the first one fitted. A segment wider than the whole line gets a
    // line of its own rather than overflowing a line that already holds text.
    const int32_t available = FitWidth();
    if (!FFitting || FLineOffset < available || (width >= available && offsetBefore == 0) || !WordWrap) {
        *PlainText += shown;
        Source += S.substr(0, len);
        S.erase(0, len);
        FTrailing = shown.back() == L' ' ? C->TextWidth(L" ") : 0;
    } else {
        FLineEnd = true;
        FLineOffset -= width;
    }
}

// Without word wrap the ellipsis ends the line: a segment whose pen starts
// within one "w" of the line's far end is not drawn.
bool THtmlLayout::SegmentShown(int32_t Pen, bool FromRight) const {
    if (WordWrap) return true;
    const int32_t w = C->TextWidth(L"w");
    return FromRight ? Pen > FLine.Left + w : Pen < FLine.Right - w;
}

void THtmlLayout::DrawSegment(const String& Shown, int32_t& Width) {
    int32_t bottom = FLine.Bottom - FImgOffset;
    if (FSup) bottom -= FSupOffset;
    if (FSub) bottom += FSubOffset;
    const UINT flags = FFlags & ~UINT(DT_EXTERNALLEADING);
    const int len = static_cast<int>(Shown.size());
    RECT sr{FPenX, FLine.Top, FRightX, bottom};
    RECT cr = sr;
    DrawTextExW(C->GetHandle(), const_cast<wchar_t*>(Shown.data()), len, &cr, flags | DT_CALCRECT, nullptr);
    Width = cr.right - cr.left;
    // The measured width, bottom-aligned on the line like the rest of it;
    // without word wrap the ellipsis ends the text at the line's right.
    // Right to left (or right-aligned) the segment ends at the line's right
    // edge.
    const bool fromRight = FRtl || (flags & DT_RIGHT);
    RECT dr{sr.left, sr.top, sr.left + Width, sr.bottom};
    if (fromRight) {
        dr.right = FRightX;
        dr.left = FRightX - Width;
    }
    if (!WordWrap) {
        if (fromRight)
            dr.left = std::max<LONG>(dr.left, FLine.Left);
        else
            dr.right = std::min<LONG>(dr.right, FLine.Right);
    }
    if (SegmentShown(fromRight ? FRightX : FPenX, fromRight)) {
        // The shadow lies under the text wherever the text is placed.
        if (FShadow) {
            TColor keep = C->GetFont()->GetColor();
            C->GetFont()->SetColor(ShadowColor);
            RECT shadow = dr;
            OffsetRect(&shadow, ShadowOffset, ShadowOffset);
            DrawTextExW(C->GetHandle(), const_cast<wchar_t*>(Shown.data()), len, &shadow, flags, nullptr);
            C->GetFont()->SetColor(keep);
        }
        DrawTextExW(C->GetHandle(), const_cast<wchar_t*>(Shown.data()), len, &dr, flags, nullptr);
    }
    if (FInsideAnchor && FLinkCounter - 1 == FocusIndex) *FocusedAnchor = FAnchorRef;
    if (FErrorMark) ErrorMark(dr.left, dr.left + Width);
    if (fromRight)
        FRightX -= Width;
    else
        FPenX += Width;
}

void THtmlLayout::ErrorMark(int32_t Left, int32_t Right) {
    TPen keep;
    keep.Assign(C->GetPen());
    C->GetPen()->SetColor(clRed);
    C->GetPen()->SetWidth(1);
    int32_t x = (Left / 2) * 2;
    const int32_t bottom = FLine.Bottom;
    int32_t dy = (x % 4 == 0) ? 1 : -1;
    C->MoveTo(x, bottom + dy);
    while (x < Right) {
        dy = -dy;
        C->LineTo(x + 2, bottom + dy);
        x += 2;
    }
    C->GetPen()->Assign(&keep);
}

void THtmlLayout::OpenTag(const String& S, bool Measure) {
    const bool drawing = !Measure;
    size_t gt = S.find(L'>');
    const String tag = gt == String::npos ? S : S.substr(0, gt + 1);
    const wchar_t c1 = UpCh(S[1]);
    const wchar_t c2 = UpCh(S[2]);
    switch (c1) {
    case L'A':
        AnchorStart(tag, drawing);
        break;
    case L'B':
        if (c2 == L'>') {
            AddStyle(C, fsBold);
        } else if (c2 == L'L') {
            if (!BlinkVisible) C->GetFont()->SetColor(FBackground);
        } else if (c2 == L'O') {
            if (drawing && !KeepColors) BodyTag(tag);
        } else if (c2 == L'R') {
            FLineEnd = true;
            *PlainText += L'\r';
        }
        break;
    case L'E':
        if (drawing) FErrorMark = true;
        break;
    case L'F':
        if (gt != String::npos) FontTag(tag, drawing);
        break;
    case L'H':
        if (c2 == L'I') {
            if (drawing) {
                FFontBeforeHighlight = C->GetFont()->GetColor();
                FBrushBeforeHighlight = BrushColorOf(C);
                SetBrushColor(C, clHighlight);
                C->GetFont()->SetColor(clHighlightText);
            }
        } else if (c2 == L'R') {
            RuleTag(tag, drawing);
        }
        break;
    case L'I':
        if (c2 == L'>') {
            AddStyle(C, fsItalic);
        } else if (c2 == L'N') {
            // A tab stop x from the rectangle's left (right to left: its
            // right); the line starts past its paragraph indent and carried
            // offset, so on the line the stop lies that much nearer. An
            // aligned line takes its stops along, as it was fitted with them.
            int32_t v;
            if (LetterAttr(TagAttributes(tag, 2), L'x', v)) {
                const int32_t stop = v - FParaIndent - FCarriedOffset;
                if (stop > FLineOffset) {
                    Advance(stop - FLineOffset);
                    FLineOffset = stop;
                }
            }
        } else if (c2 == L'M') {
            ImageTag(tag, drawing);
        }
        break;
    case L'L':
        ListItem(tag, drawing);
        break;
    case L'O':
        if (c2 == L'F') {
            int32_t v;
            if (!LetterAttr(TagAttributes(tag, 2), L'x', v)) v = 0;
            FPersistentOffset = v;
            FLineOffset = v;
            // The pen goes to x of the canvas; right to left it lies as far
            // left of the rectangle's right as it would lie right of its left.
            if (FRtl)
                FRightX = R.Right - (v - R.Left);
            else
                FPenX = v;
        }
        break;
    case L'P':
        if (gt != String::npos) ParagraphTag(tag, drawing);
        break;
    case L'R': {
        int32_t degrees;
        LetterAttr(TagAttributes(tag, 2), L'a', degrees);
        SelectRotatedFont(C, degrees, FRotation);
        break;
    }
    case L'S': {
        String upper = UpperCase(tag);
        if (c2 == L'>') {
            AddStyle(C, fsStrikeOut);
        } else if (c2 == L'H') {
            FShadow = true;
        } else if (upper.starts_with(L"<SUB>")) {
            FSub = true;
        } else if (upper.starts_with(L"<SUP>")) {
            FSup = true;
        }
        break;
    }
    case L'U':
        if (c2 == L'>') {
            AddStyle(C, fsUnderline);
        } else {
            ++FListLevel;
            FLineEnd = true;
        }
        break;
    case L'Z':
        FHidden = true;
        break;
    default:
        break;
    }
}

void THtmlLayout::CloseTag(const String& S, bool Measure) {
    const bool drawing = !Measure;
    const wchar_t c1 = UpCh(S[2]);
    const wchar_t c2 = UpCh(S[3]);
    switch (c1) {
    case L'A':
        AnchorEnd(drawing);
        break;
    case L'B':
        if (c2 == L'>')
            RemoveStyle(C, fsBold);
        else
            C->GetFont()->SetColor(FBaseFont->GetColor());
        break;
    case L'E':
        if (drawing) FErrorMark = false;
        break;
    case L'F':
        C->GetFont()->SetName(FBaseFont->GetName());
        C->GetFont()->SetSize(FBaseFont->GetSize());
        if (drawing && !KeepColors) {
            C->GetFont()->SetColor(FBaseFont->GetColor());
            SetBrushColor(C, FBrushBeforeFont);
        }
        break;
    case L'H':
        // Closing tags give back only what their opening tag took; without
        // one there is nothing to give back.
        if (drawing && FFontBeforeHighlight != clNone) {
            C->GetFont()->SetColor(FFontBeforeHighlight);
            SetBrushColor(C, FBrushBeforeHighlight);
            FFontBeforeHighlight = clNone;
        }
        break;
    case L'I':
        RemoveStyle(C, fsItalic);
        break;
    case L'L':
        FLineEnd = true;
        break;
    case L'O':
        FPersistentOffset = 0;
        break;
    case L'P':
        FLineEnd = true;
        if (drawing) {
            SetBrushColor(C, FBrushBeforePara);
            FParaBackground = false;
        }
        break;
    case L'R':
        RestoreRotatedFont(C, FRotation);
        break;
    case L'S':
        if (c2 == L'U') {
            FSub = FSup = false;
        } else if (c2 == L'H') {
            FShadow = false;
        } else {
            RemoveStyle(C, fsStrikeOut);
        }
        break;
    case L'U':
        if (c2 == L'>') {
            RemoveStyle(C, fsUnderline);
        } else if (FListLevel > 0) {
            --FListLevel;
        } else {
            RemoveStyle(C, fsUnderline);
        }
        break;
    case L'Z':
        FHidden = false;
        break;
    default:
        break;
    }
}

void THtmlLayout::AnchorStart(const String& Tag, bool Drawing) {
    if (Drawing && FLinkCounter == FocusIndex) {
        FFocusRect = TRect(PenEdge(), FLine.Top, PenEdge(), FLine.Top);
        FFocusOpen = true;
    }
    ++FLinkCounter;
    if (Drawing && (!HoverOnly || FLinkCounter == HoverIndex)) {
        AddStyle(C, fsUnderline);
        if (HoverColor != clNone) {
            FBrushBeforeAnchor = BrushColorOf(C);
            SetBrushColor(C, HoverColor);
        }
        if (HoverFontColor != clNone) {
            FFontBeforeAnchor = C->GetFont()->GetColor();
            C->GetFont()->SetColor(HoverFontColor);
        }
    }
    if (!KeepColors && !(HoverFontColor != clNone && FLinkCounter == HoverIndex && HoverOnly))
        C->GetFont()->SetColor(URLColor);
    FAnchorRef = QuotedFrom(Tag, 0);
    FInsideAnchor = true;
    FAnchorRect = TRect(PenEdge(), FLine.Top, PenEdge(), FLine.Top);
}

void THtmlLayout::AnchorEnd(bool Drawing) {
    if (Drawing && (!HoverOnly || FLinkCounter == HoverIndex)) {
        RemoveStyle(C, fsUnderline);
        if (HoverColor != clNone) SetBrushColor(C, FBrushBeforeAnchor);
        if (HoverFontColor != clNone && FFontBeforeAnchor != clNone) C->GetFont()->SetColor(FFontBeforeAnchor);
    }
    if (!KeepColors) C->GetFont()->SetColor(FBaseFont->GetColor());
    FInsideAnchor = false;
    if (FTextHitPending) {
        // From where the anchor began on this line to the pen (right to
        // left the pen lies left of the start).
        const int32_t start = FAnchorRect.Left, end = PenEdge();
        *HitLinkRect = TRect(std::min(start, end), FAnchorRect.Top, std::max(start, end), FLine.Bottom);
        *HitLinkIndex = FLinkCounter;
        FTextHitPending = false;
    }
    if (FLinkCounter - 1 == FocusIndex) {
        if (FRtl)
            FFocusRect.Left = FRightX;
        else
            FFocusRect.Right = FPenX;
        FFocusRect.Bottom = FLine.Bottom - FImgOffset;
        FFocusRect.Top = FFocusRect.Bottom - FGh;
        FFocusRect.Left -= 1;
        FFocusRect.Right += 1;
        if (Drawing && FFocusOpen) C->DrawFocusRect(FFocusRect);
        FFocusOpen = false;
    }
}

void THtmlLayout::FontTag(const String& Tag, bool Drawing) {
    const String attrs = UpperCase(TagAttributes(Tag, 5));
    size_t at;
    if (FindAttr(attrs, L"FACE", at)) {
        String face = QuotedFrom(attrs, at + 4);
        if (!face.empty()) C->GetFont()->SetName(face);
    }
    if (!KeepColors && FindAttr(attrs, L" COLOR", at)) {
        TColor c = ColorFromName(QuotedFrom(attrs, at + 6));
        if (c != clNone) C->GetFont()->SetColor(c);
    }
    if (Drawing && !KeepColors && HasBgColor(attrs)) {
        FBrushBeforeFont = BrushColorOf(C);
        SetBrushColor(C, ColorFromName(BgColorValue(attrs)));
    }
    int32_t size = SizeValue(attrs);
    if (size > 0) {
        static const int32_t points[] = {0, 8, 10, 12, 14, 16};
        C->GetFont()->SetSize(size <= 5 ? points[size] : size);
    }
}

void THtmlLayout::RuleTag(const String& Tag, bool Drawing) {
    FLineEnd = true;
    if (!Drawing) return;
    TColor c = ColorFromName(AttrValue(UpperCase(TagAttributes(Tag, 3)), L"COLOR"));
    if (c == clNone) c = clBlack;
    TColor keep = C->GetPen()->GetColor();
    C->GetPen()->SetColor(c);
    C->MoveTo(FLine.Left, FLine.Bottom + 1);
    C->LineTo(FLine.Right, FLine.Bottom + 1);
    C->GetPen()->SetColor(keep);
}

void THtmlLayout::ListItem(const String& Tag, bool Drawing) {
    if (FListItemSeen) {
        FLineFull = true;
        return;
    }
    FListItemSeen = true;
    const String attrs = UpperCase(TagAttributes(Tag, 2));
    const String type = AttrValue(attrs, L"TYPE");
    // A bullet without a colour of its own takes the text's colour.
    TColor bullet = ColorFromName(AttrValue(attrs, L"COLOR"));
    if (bullet == clNone) bullet = C->GetFont()->GetColor();
    FLineOffset += kListIndent * FListLevel;
    Advance(kListIndent * FListLevel - kListIndent);
    if (Drawing && !FHidden) {
        const int32_t x = PlaceAt(8), top = FLine.Top;
        if (type == L"SQUARE" || type == L"CIRCLE") {
            TColor brush = BrushColorOf(C);
            TColor pen = C->GetPen()->GetColor();
            C->GetPen()->SetColor(bullet);
            C->GetBrush()->SetColor(bullet);
            if (type == L"SQUARE")
                C->Rectangle(x, top + 2, x + 8, top + 10);
            else
                C->Ellipse(x, top + 2, x + 8, top + 10);
            SetBrushColor(C, brush);
            C->GetBrush()->SetStyle(bsClear);
            C->GetPen()->SetColor(pen);
        } else if (type.empty()) {
            String name = C->GetFont()->GetName();
            TColor color = C->GetFont()->GetColor();
            C->GetFont()->SetName(L"Symbol");
            C->GetFont()->SetColor(bullet);
            String ch = (FListLevel % 2 == 1) ? String(1, L'\u00B7') : String(L"o");
            RECT r{x, top, FLine.Right, FLine.Bottom};
            if (FRtl) r = RECT{FLine.Left, top, FRightX, FLine.Bottom};
            DrawTextW(C->GetHandle(), ch.c_str(), 1, &r, FRtl ? DT_RIGHT : 0);
            C->GetFont()->SetName(name);
            C->GetFont()->SetColor(color);
        }
    }
    Advance(kListIndent);
}

void THtmlLayout::ParagraphTag(const String& Tag, bool Drawing) {
    const String attrs = UpperCase(TagAttributes(Tag, 2));
    size_t at;
    if (FindAttr(attrs, L"ALIGN", at)) {
        String v = QuotedFrom(attrs, at + 5);
        if (v.find(L"RIGHT") != String::npos) FParaAlign = 1;
        if (v.find(L"LEFT") != String::npos) FParaAlign = 0;
        if (v.find(L"CENTER") != String::npos) FParaAlign = 2;
    }
    if (FindAttr(attrs, L"INDENT", at)) {
        int32_t v;
        if (HtmlIntValue(QuotedFrom(attrs, at + 6), v) == 0) FParaIndent = v;
    }
    if (!HasBgColor(attrs) || !Drawing) return;
    TColor from = ColorFromName(BgColorValue(attrs));
    if (attrs.find(L"BGCOLORTO") == String::npos) {
        FParaBackground = true;
        FBrushBeforePara = BrushColorOf(C);
        SetBrushColor(C, from);
        C->GetPen()->SetColor(from);
        C->Rectangle(R.Left, FLine.Top, R.Right, FLine.Bottom);
    } else {
        TColor to = ColorFromName(AttrValue(attrs, L"BGCOLORTO"));
        FParaBackground = true;
        FBrushBeforePara = BrushColorOf(C);
        C->GetPen()->SetColor(from);
        HtmlGradientFill(C, from, to, true, TRect(R.Left, FLine.Top, R.Right, FLine.Bottom + 2), 64, clNone);
        C->GetBrush()->SetStyle(bsClear);
    }
}

// Picture sources, tried in turn: an image of Images, a shell icon, a named
// picture of the container, a picture loaded by URL into the cache.
THtmlLayout::TSource THtmlLayout::Resolve(String Value) {
    TSource src;
    const String upper = UpperCase(Value);
    if (upper.find(L"IDX:") != String::npos) {
        int32_t idx = 0;
        HtmlIntValue(Value.substr(std::min<size_t>(4, Value.size())), idx);
        if (Images && idx >= 0 && idx < Images->GetCount()) {
            src.Kind = TSource::ImageIndex;
            src.Index = idx;
            src.Width = ScaleX(Images->GetWidth());
            src.Height = ScaleY(Images->GetHeight());
        }
    } else if (upper.find(L"SSYS:") != String::npos || upper.find(L"LSYS:") != String::npos) {
        src.Kind = TSource::ShellIcon;
        src.Large = upper.find(L"LSYS:") != String::npos;
        src.Name = Value.substr(std::min<size_t>(5, Value.size()));
        int32_t w = 0, h = 0;
        DrawSystemIcon(C, 0, 0, w, h, PrintScale, Printing, false, src.Large, src.Name);
        src.Width = ScaleX(w);
        src.Height = ScaleY(h);
        if (w == 0) src.Kind = TSource::None;
    } else if (Value.find(L':') == String::npos && PictureContainer) {
        src.Pic = PictureContainer->FindPicture(Value);
    } else if (Value.find(L"://") != String::npos && PictureCache) {
        if (!PictureCache->FindPicture(Value)) {
            THTMLPicture* pic = PictureCache->AddPicture();
            pic->SetAsynch(false);
            pic->LoadFromURL(Value);
        }
        src.Pic = PictureCache->FindPicture(Value);
    }
    if (src.Pic) {
        if (src.Pic->Empty())
            src.Pic = nullptr;
        else
            src.Kind = TSource::Picture;
    }
    return src;
}

void THtmlLayout::DrawSourceAt(const TSource& Src, int32_t X, int32_t Y) {
    if (Src.Kind == TSource::ImageIndex) {
        if (!Printing) {
            Images->Draw(C, X, Y, Src.Index, true);
        } else {
            TBitmap bmp;
            bmp.SetSize(Images->GetWidth(), Images->GetHeight());
            if (Images->GetBitmap(Src.Index, &bmp))
                StretchBitmapToCanvas(C,
                                      TRect(X, Y, X + RoundHalfEven(Images->GetWidth() * PrintScale),
                                            Y + RoundHalfEven(Images->GetHeight() * PrintScale)),
                                      &bmp);
        }
    } else if (Src.Kind == TSource::ShellIcon) {
        int32_t w, h;
        DrawSystemIcon(C, X, Y, w, h, PrintScale, Printing, true, Src.Large, Src.Name);
    }
}

// The room of a picture on the line (Width, Height, device pixels) and the
// size a picture of the container or cache is drawn in, from the WIDTH and
// HEIGHT asked for (0: not given).
THtmlLayout::TPlacedSize THtmlLayout::SizeOf(const TSource& Src, int32_t WantW, int32_t WantH) {
    TPlacedSize size{Src.Width, Src.Height, 0, 0};
    if (Src.Kind != TSource::Picture) return size;
    THTMLPicture* pic = Src.Pic;
    const int32_t pw = pic->GetWidth(), ph = pic->GetHeight();
    if (WantW > 0 && WantH > 0) {
        size.DrawW = WantW;
        size.DrawH = WantH;
    } else if (WantW > 0) {
        size.DrawW = WantW;
        size.DrawH = pw > 0 ? RoundHalfEven(double(ph) * WantW / pw) : 0;
    } else if (WantH > 0) {
        size.DrawH = WantH;
        size.DrawW = ph > 0 ? RoundHalfEven(double(pw) * WantH / ph) : 0;
    } else {
        size.DrawW = pw;
        size.DrawH = ph;
    }
    if (WantW > 0 || WantH > 0) {
        size.Width = ScaleX(size.DrawW);
        size.Height = ScaleY(size.DrawH);
    } else {
        size.Width = ScaleX(pic->GetMaxWidth());
        size.Height = ScaleY(pic->GetMaxHeight());
    }
    return size;
}

void THtmlLayout::DrawImage(const TSource& Src, const TPlacedSize& Size, bool Stretched) {
    if (Src.Kind == TSource::Picture) {
        THTMLPicture* pic = Src.Pic;
        if (Stretched) {
            bool keep = pic->GetStretch();
            pic->SetStretch(true);
            const int32_t x = PlaceAt(Size.DrawW);
            C->StretchDraw(TRect(x, FLine.Top, x + Size.DrawW, FLine.Top + Size.DrawH), pic);
            pic->SetStretch(keep);
        } else {
            C->Draw(PlaceAt(Size.Width) + pic->FrameXPos(), FLine.Top + pic->FrameYPos(), pic);
        }
    } else {
        DrawSourceAt(Src, PlaceAt(Size.Width), FLine.Top);
    }
}

void THtmlLayout::ImageTag(const String& Tag, bool Drawing) {
    const String raw = TagAttributes(Tag, 2);
    const String upper = UpperCase(raw);
    ++FImageCounter;
    int32_t wantW = 0, wantH = 0;
    HtmlIntValue(AttrValue(upper, L"WIDTH"), wantW);
    HtmlIntValue(AttrValue(upper, L"HEIGHT"), wantH);
    // A negative size is taken as not given.
    wantW = std::max(wantW, 0);
    wantH = std::max(wantH, 0);

    // The SRC picture gives the image its room on the line in both passes,
    // so the line drawn is the line fitted; a hovered image with ALT shows
    // its ALT picture in that place.
    const TSource src = Resolve(AttrValueKeepCase(upper, raw, L"SRC"));
    const TPlacedSize size = SizeOf(src, wantW, wantH);
    const int32_t w = size.Width, h = size.Height;

    const int32_t lineWidth = FitWidth();
    if (FFitting && FLineOffset + w > lineWidth && w < lineWidth) {
        // The image starts the next line; it is counted there.
        FLineFull = true;
        --FImageCounter;
        return;
    }

    if (FHitTesting && FInsideAnchor) {
        const int32_t x = PlaceAt(w);
        if (MouseX > x && MouseX < x + w && MouseY > FLine.Top && MouseY < FLine.Top + h) {
            FImageHitNow = true;
            *HitAnchor = FAnchorRef;
            FImageHit = FImageCounter;
        }
    }

    if (Drawing) {
        const bool stretched = wantW > 0 || wantH > 0;
        if (upper.find(L"ALT") != String::npos && FImageCounter == FImageHit) {
            const TSource alt = Resolve(AttrValue(upper, L"ALT"));
            DrawImage(alt, SizeOf(alt, wantW, wantH), stretched);
        } else {
            DrawImage(src, size, stretched);
        }
    }

    FLineOffset += w;
    Advance(w);
    FLineHeight = std::max(FLineHeight, h);
    const String tagUpper = UpperCase(Tag);
    if (tagUpper.find(L"ALIGN") != String::npos) {
        if (tagUpper.find(L"\"TOP") != String::npos)
            FImgOffset = FLineHeight - FGh;
        else if (tagUpper.find(L"\"MIDDLE") != String::npos)
            FImgOffset = (FLineHeight - FGh) / 2;
    }
    if (tagUpper.find(L"WRAP") != String::npos) {
        FLineHeight = FGh;
        FImgOffset = 0;
    }
}

// Placement: 0 tiled over the rectangle, 1 top left, 2 top right.
void THtmlLayout::DrawBodyPicture(const String& Source, int Placement) {
    TSource src = Resolve(Source);
    if (src.Kind == TSource::None) return;
    if (src.Kind != TSource::Picture) {
        int32_t x = FPenX;
        if (Placement == 2 && !(Printing && src.Kind == TSource::ImageIndex))
            x = FLine.Right - (Images ? Images->GetWidth() : src.Width);
        DrawSourceAt(src, x, FLine.Top);
        return;
    }
    THTMLPicture* pic = src.Pic;
    const int32_t pw = pic->GetWidth(), ph = pic->GetHeight();
    if (pw <= 0 || ph <= 0) return;
    HDC dc = C->GetHandle();
    // The caller's clipping comes back afterwards.
    HRGN previous = CreateRectRgn(0, 0, 0, 0);
    const bool hadClip = GetClipRgn(dc, previous) == 1;
    HRGN clip = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
    ExtSelectClipRgn(dc, clip, RGN_AND);
    if (Placement == 0) {
        for (int32_t y = 0; y < R.Height(); y += ph)
            for (int32_t x = 0; x < R.Width(); x += pw) C->Draw(R.Left + x, R.Top + y, pic);
    } else if (Placement == 1) {
        C->Draw(R.Left, R.Top, pic);
    } else {
        C->Draw(R.Right - pw, R.Top, pic);
    }
    SelectClipRgn(dc, hadClip ? previous : nullptr);
    DeleteObject(clip);
    DeleteObject(previous);
}

void THtmlLayout::BodyTag(const String& Tag) {
    const String raw = TagAttributes(Tag, 5);
    const String upper = UpperCase(raw);
    // The colour lies under any picture of the body.
    if (HasBgColor(upper)) {
        TColor from = ColorFromName(BgColorValue(upper));
        if (upper.find(L"BGCOLORTO") == String::npos) {
            FBrushBeforeFont = BrushColorOf(C);
            SetBrushColor(C, from);
            TColor pen = C->GetPen()->GetColor();
            C->GetPen()->SetColor(from);
            if (from != clNone) C->Rectangle(R.Left - 2, R.Top, R.Right, R.Bottom);
            C->GetPen()->SetColor(pen);
        } else {
            TColor to = ColorFromName(AttrValue(upper, L"BGCOLORTO"));
            String dir = AttrValue(upper, L"DIR");
            C->GetPen()->SetColor(from);
            HtmlGradientFill(C, from, to, dir.empty() || dir == L"H", R, 64, clNone);
            C->GetBrush()->SetStyle(bsClear);
        }
    }
    // Names and addresses of pictures keep their letter case.
    size_t at;
    if (FindAttr(upper, L"BACKGROUND", at)) DrawBodyPicture(QuotedFrom(raw, at + 10), 0);
    if (FindAttr(upper, L"BGTOPLEFT", at)) DrawBodyPicture(QuotedFrom(raw, at + 9), 1);
    if (FindAttr(upper, L"BGTOPRIGHT", at)) DrawBodyPicture(QuotedFrom(raw, at + 10), 2);
}

}  // namespace

// ---------------------------------------------------------------------------

bool DrawHtmlText(TCanvas* Canvas, const String& Text, const TRect& Rect, TCustomImageList* Images,
                  int32_t MouseX, int32_t MouseY, int32_t FocusIndex, int32_t HoverIndex, int32_t ShadowOffset,
                  bool HitTestOnly, bool MeasureOnly, bool Printing, bool KeepColors, bool BlinkVisible,
                  bool HoverOnly, bool WordWrap, double PrintScale, TColor URLColor, TColor HoverColor,
                  TColor HoverFontColor, TColor ShadowColor, String& HitAnchor, String& PlainText,
                  String& FocusedAnchor, int32_t& ExtentX, int32_t& ExtentY, int32_t& LinkCount,
                  int32_t& HitLinkIndex, TRect& HitLinkRect, THTMLPictureCache* PictureCache,
                  TPictureContainer* PictureContainer, int32_t LineSpacing, TBiDiMode BiDiMode) {
    LinkCount = 0;
    if (!Canvas) return false;
    THtmlLayout layout;
    layout.C = Canvas;
    layout.Text = Text;
    layout.R = Rect;
    layout.Images = Images;
    layout.MouseX = MouseX;
    layout.MouseY = MouseY;
    layout.FocusIndex = FocusIndex;
    layout.HoverIndex = HoverIndex;
    layout.ShadowOffset = ShadowOffset;
    layout.HitTestOnly = HitTestOnly;
    layout.MeasureOnly = MeasureOnly;
    layout.Printing = Printing;
    layout.KeepColors = KeepColors;
    layout.BlinkVisible = BlinkVisible;
    layout.HoverOnly = HoverOnly;
    layout.WordWrap = WordWrap;
    layout.PrintScale = PrintScale;
    layout.URLColor = URLColor;
    layout.HoverColor = HoverColor;
    layout.HoverFontColor = HoverFontColor;
    layout.ShadowColor = ShadowColor;
    layout.HitAnchor = &HitAnchor;
    layout.PlainText = &PlainText;
    layout.FocusedAnchor = &FocusedAnchor;
    layout.ExtentX = &ExtentX;
    layout.ExtentY = &ExtentY;
    layout.HitLinkIndex = &HitLinkIndex;
    layout.HitLinkRect = &HitLinkRect;
    layout.PictureCache = PictureCache;
    layout.PictureContainer = PictureContainer;
    layout.LineSpacing = LineSpacing;
    layout.BiDiMode = BiDiMode;
    bool result = layout.Run();
    LinkCount = layout.LinkCount();
    return result;
}

// ---------------------------------------------------------------------------
// Helpers

int32_t HexByteValue(const String& Value, size_t Index) {
    auto digit = [](wchar_t c) -> int32_t {
        if (c >= L'0' && c <= L'9') return c - L'0';
        c = UpCh(c);
        if (c >= L'A' && c <= L'F') return c - L'A' + 10;
        return 0;
    };
    int32_t hi = Index < Value.size() ? digit(Value[Index]) : 0;
    int32_t lo = Index + 1 < Value.size() ? digit(Value[Index + 1]) : 0;
    return hi * 16 + lo;
}

TColor HexToColor(const String& Value) {
    int32_t r = HexByteValue(Value, 0), g = HexByteValue(Value, 2), b = HexByteValue(Value, 4);
    return RGBColor(uint8_t(r), uint8_t(g), uint8_t(b));
}

TColor ColorFromName(const String& Value) {
    if (Value.empty()) return clNone;
    if (Value[0] == L'#') return HexToColor(Value.substr(1));
    static const struct {
        const wchar_t* Name;
        TColor Color;
    } names[] = {
        {L"clred", clRed},
        {L"clblack", clBlack},
        {L"clblue", clBlue},
        {L"clgreen", clGreen},
        {L"claqua", clAqua},
        {L"clyellow", clYellow},
        {L"clfuchsia", clFuchsia},
        {L"clwhite", clWhite},
        {L"cllime", clLime},
        {L"clsilver", clSilver},
        {L"clgray", clGray},
        {L"clolive", clOlive},
        {L"clnavy", clNavy},
        {L"clpurple", clPurple},
        {L"clteal", clTeal},
        {L"clmaroon", clMaroon},
        {L"clbackground", SysColor(1)},
        {L"clactivecaption", SysColor(2)},
        {L"clinactivecaption", SysColor(3)},
        {L"clmenu", SysColor(4)},
        {L"clwindow", SysColor(5)},
        {L"clwindowframe", SysColor(6)},
        {L"clmenutext", SysColor(7)},
        {L"clwindowtext", SysColor(8)},
        {L"clcaptiontext", SysColor(9)},
        {L"clactiveborder", SysColor(10)},
        {L"clinactiveborder", SysColor(11)},
        {L"clappworkspace", SysColor(12)},
        {L"clhighlight", SysColor(13)},
        {L"clhighlighttext", SysColor(14)},
        {L"clbtnface", SysColor(15)},
        {L"clbtnshadow", SysColor(16)},
        {L"clgraytext", SysColor(17)},
        {L"clbtntext", SysColor(18)},
        {L"clinactivecaptiontext", SysColor(19)},
        {L"clbtnhighlight", SysColor(20)},
        {L"cl3ddkshadow", SysColor(21)},
        {L"cl3dlight", SysColor(22)},
        {L"clinfotext", SysColor(23)},
        {L"clinfobk", SysColor(24)},
    };
    const String lower = LowerCase(Value);
    for (const auto& n : names)
        if (lower == n.Name) return n.Color;
    return clBlack;
}

int32_t PosNoCase(const String& Sub, const String& S) {
    if (Sub.empty()) return 0;
    size_t p = UpperCase(S).find(UpperCase(Sub));
    return p == String::npos ? 0 : static_cast<int32_t>(p) + 1;
}

int32_t HtmlIntValue(const String& S, int32_t& Value) {
    Value = 0;
    size_t i = 0;
    while (i < S.size() && S[i] == L' ') ++i;
    bool negative = false;
    if (i < S.size() && (S[i] == L'-' || S[i] == L'+')) negative = S[i++] == L'-';
    int base = 10;
    if (i < S.size() && S[i] == L'$') {
        base = 16;
        ++i;
    } else if (i + 1 < S.size() && S[i] == L'0' && (S[i + 1] == L'x' || S[i + 1] == L'X')) {
        base = 16;
        i += 2;
    }
    int64_t v = 0;
    size_t start = i;
    for (; i < S.size(); ++i) {
        wchar_t c = UpCh(S[i]);
        int d;
        if (c >= L'0' && c <= L'9')
            d = c - L'0';
        else if (base == 16 && c >= L'A' && c <= L'F')
            d = c - L'A' + 10;
        else
            break;
        v = v * base + d;
        if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    }
    Value = static_cast<int32_t>(negative ? -v : v);
    if (i == S.size() && i > start) return 0;
    return static_cast<int32_t>(i) + 1;
}

bool ReplaceFirstNoCase(String& S, const String& Find, const String& Repl) {
    int32_t p = PosNoCase(Find, S);
    if (p == 0) return false;
    S.replace(static_cast<size_t>(p - 1), Find.size(), Repl);
    return true;
}

String UnwrapHashTag(const String& S) {
    size_t open = S.find(L"<#");
    if (open == String::npos) return S;
    size_t close = S.find(L'>', open + 2);
    if (close == String::npos) return S;
    String r = S;
    r.erase(close, 1);
    r.erase(open, 2);
    return r;
}

String CrLfToBreaks(const String& S) {
    String r;
    r.reserve(S.size());
    for (wchar_t c : S) {
        if (c == L'\n') continue;
        if (c == L'\r')
            r += L"<BR>";
        else
            r += c;
    }
    return r;
}

namespace {
void ShellOpenLink(const String& Link) {
    ShellExecuteW(nullptr, L"open", Link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
TOpenLinkProc openLinkProc = ShellOpenLink;
}  // namespace

void OpenLink(const String& Link) { openLinkProc(Link); }

TOpenLinkStandIn::TOpenLinkStandIn(TOpenLinkProc Proc) : FOld(openLinkProc) { openLinkProc = Proc ? Proc : ShellOpenLink; }
TOpenLinkStandIn::~TOpenLinkStandIn() { openLinkProc = FOld; }

namespace {
// -1: ask the system; 0 or 1: a test answers for it.
int middleEastStandIn = -1;
}  // namespace

int HtmlMiddleEastStandIn() { return middleEastStandIn; }

void SetHtmlMiddleEastStandIn(int Value) { middleEastStandIn = Value; }

bool HtmlMiddleEast() {
    if (middleEastStandIn >= 0) return middleEastStandIn != 0;
    return SysLocale().MiddleEast;
}

UINT BiDiDrawTextFlags(UINT Flags, TBiDiMode BiDiMode) {
    if (HtmlMiddleEast() && BiDiMode == bdRightToLeft) {
        if (Flags & DT_RIGHT)
            Flags &= ~UINT(DT_RIGHT);
        else if (!(Flags & DT_CENTER))
            Flags |= DT_RIGHT;
    }
    if (BiDiMode != bdLeftToRight) Flags |= DT_RTLREADING;
    return Flags;
}

void SelectRotatedFont(TCanvas* Canvas, int32_t Degrees, THtmlRotation& Rotation) {
    RestoreRotatedFont(Canvas, Rotation);
    LOGFONTW lf{};
    GetObjectW(Canvas->GetFont()->GetHandle(), sizeof(lf), &lf);
    lf.lfEscapement = Degrees * 10;
    lf.lfOrientation = Degrees * 10;
    Rotation.Rotated = CreateFontIndirectW(&lf);
    if (Rotation.Rotated) Rotation.Previous = SelectObject(Canvas->GetHandle(), Rotation.Rotated);
}

void RestoreRotatedFont(TCanvas* Canvas, THtmlRotation& Rotation) {
    // Only the font made by SelectRotatedFont is ever deleted here: a closing
    // rotation tag without its opening tag finds nothing to undo.
    if (!Rotation.Rotated) return;
    HDC dc = Canvas->GetHandle();
    if (Rotation.Previous) SelectObject(dc, Rotation.Previous);
    // Let the canvas select its own font again, so the rotated one is
    // surely out of the context before it goes.
    Canvas->Refresh();
    DeleteObject(Rotation.Rotated);
    Rotation = THtmlRotation{};
}

void HtmlGradientFill(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R,
                      int32_t Bands, TColor FrameColor) {
    if (Bands <= 0) Bands = 1;
    const int32_t from = ColorToRGB(FromColor) & 0xFFFFFF;
    const int32_t to = ColorToRGB(ToColor) & 0xFFFFFF;
    const int32_t dr = (to & 0xFF) - (from & 0xFF);
    const int32_t dg = ((to >> 8) & 0xFF) - ((from >> 8) & 0xFF);
    const int32_t db = ((to >> 16) & 0xFF) - ((from >> 16) & 0xFF);
    const double size = (Horizontal ? R.Width() : R.Height()) / double(Bands);
    for (int32_t i = 0; i < Bands; ++i) {
        const TColor c = from + RoundHalfEven(i * (dr / double(Bands))) +
                         RoundHalfEven(i * (dg / double(Bands))) * 256 +
                         RoundHalfEven(i * (db / double(Bands))) * 65536;
        Canvas->GetPen()->SetColor(c);
        Canvas->GetBrush()->SetColor(c);
        const int32_t start = RoundHalfEven(i * size);
        const int32_t extent = static_cast<int32_t>(std::trunc(size)) + 1;
        if (Horizontal) {
            const int32_t x = R.Left + start;
            Canvas->Rectangle(x, R.Top, std::min(R.Right, x + extent), R.Bottom);
        } else {
            const int32_t y = R.Top + start;
            Canvas->Rectangle(R.Left, y, R.Right, std::min(R.Bottom, y + extent));
        }
    }
    if (FrameColor != clNone) {
        Canvas->GetBrush()->SetStyle(bsClear);
        Canvas->GetPen()->SetColor(FrameColor);
        Canvas->Rectangle(R);
    }
}

bool IsDirectory(const String& Path) {
    DWORD attrs = GetFileAttributesW(Path.c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

void DrawSystemIcon(TCanvas* Canvas, int32_t X, int32_t Y, int32_t& Width, int32_t& Height, double Scale,
                    bool Printing, bool Draw, bool Large, const String& Source) {
    Width = Height = 0;
    int32_t index = 0;
    if (Source.empty() || HtmlIntValue(Source, index) != 0) {
        SHFILEINFOW info{};
        const UINT size = Large ? SHGFI_LARGEICON : SHGFI_SMALLICON;
        if (FileExists(Source) || IsDirectory(Source))
            SHGetFileInfoW(Source.c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | size);
        else
            SHGetFileInfoW(Source.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                           SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | size);
        index = info.iIcon;
    }
    SHFILEINFOW listInfo{};
    auto list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(
        L"", 0, &listInfo, sizeof(listInfo), SHGFI_SYSICONINDEX | (Large ? 0 : SHGFI_SMALLICON)));
    if (!list) return;
    int w = 0, h = 0;
    ImageList_GetIconSize(list, &w, &h);
    Width = w;
    Height = h;
    if (!Draw) return;
    if (!Printing) {
        ImageList_Draw(list, index, Canvas->GetHandle(), X, Y, ILD_TRANSPARENT);
    } else {
        TBitmap bmp;
        bmp.SetSize(w, h);
        ImageList_Draw(list, index, bmp.GetCanvas()->GetHandle(), 0, 0, ILD_NORMAL);
        StretchBitmapToCanvas(Canvas, TRect(X, Y, X + RoundHalfEven(w * Scale), Y + RoundHalfEven(h * Scale)),
                              &bmp);
    }
}

void StretchBitmapToCanvas(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap) {
    if (!Bitmap || Bitmap->Empty()) return;
    HBITMAP handle = Bitmap->GetHandle();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Bitmap->GetWidth();
    info.bmiHeader.biHeight = Bitmap->GetHeight();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bits(size_t(Bitmap->GetWidth()) * size_t(Bitmap->GetHeight()));
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, handle, 0, static_cast<UINT>(Bitmap->GetHeight()), bits.data(), &info,
                         DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows <= 0) return;
    StretchDIBits(Canvas->GetHandle(), R.Left, R.Top, R.Width(), R.Height(), 0, 0, Bitmap->GetWidth(),
                  Bitmap->GetHeight(), bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}
