// Measuring and painting the items of the owner-drawn menus from their
// current styler: menu-bar items, drop-down items with icon column, check
// and radio marks, images, sub-menu arrows, captions with note lines and
// short-cut texts, separators, the side bar and the background.
#include "AdvMenus.h"

#include "ActnList.h"
#include "AdvGDIP.h"
#include "Forms.h"

#include <algorithm>
#include <vector>

using namespace AdvMenus;

namespace {

const wchar_t kNoteSeparator[] = L"\\n";

// The caption split at each note separator (two characters: a backslash
// and the letter n).
std::vector<String> SplitNotes(const String& Caption) {
    std::vector<String> parts;
    size_t start = 0;
    for (;;) {
        size_t p = Caption.find(kNoteSeparator, start);
        if (p == String::npos) {
            parts.push_back(Caption.substr(start));
            return parts;
        }
        parts.push_back(Caption.substr(start, p - start));
        start = p + 2;
    }
}

bool HasNotes(const String& Caption) { return Caption.find(kNoteSeparator) != String::npos; }

bool ShowsNotes(TMenuItem* Item, IAdvMenu* Intf) { return Intf->GetShowNotes() && HasNotes(Item->GetCaption()); }

// R keeps its centre and gets the given size.
void CenterRect(TRect& R, int32_t Width, int32_t Height) {
    int cx = R.Left + (RectWidth(R) - Width) / 2;
    int cy = R.Top + (RectHeight(R) - Height) / 2;
    R = TRect(cx, cy, cx + Width, cy + Height);
}

TSize CalcText(HDC DC, const String& Text) {
    RECT r{0, 0, 0, 0};
    DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return TSize(r.right - r.left, r.bottom - r.top);
}

bool HasBitmap(TMenuItem* Item) {
    TBitmap* b = Item->GetBitmap();
    return b && !b->GetEmpty();
}

TForm* OwnerForm(TMenu* Menu) { return Menu ? dynamic_cast<TForm*>(Menu->Owner()) : nullptr; }

// The key name of a virtual key as the keyboard layout calls it.
String KeyName(uint16_t Key) {
    UINT scan = MapVirtualKeyW(Key, MAPVK_VK_TO_VSC);
    LONG lp = static_cast<LONG>(scan << 16);
    if (Key != VK_BACK && Key != VK_RETURN && Key != VK_SHIFT && Key != VK_CONTROL && Key != VK_MENU)
        lp |= 1 << 24;
    // The call cuts a name that does not fit without saying so: a name that
    // fills the buffer is asked for again with more room.
    String name;
    for (int size = 256;; size *= 2) {
        name.assign(static_cast<size_t>(size), L'\0');
        const int n = GetKeyNameTextW(lp, name.data(), size);
        if (n < size - 1 || size >= 4096) {
            name.resize(static_cast<size_t>(std::clamp(n, 0, size - 1)));
            break;
        }
    }
    if (name.size() > 1) {
        for (size_t i = 1; i < name.size(); ++i) name[i] = static_cast<wchar_t>(towlower(name[i]));
        size_t p = name.find(L'(');
        if (p != String::npos && p + 1 < name.size()) name[p + 1] = static_cast<wchar_t>(towupper(name[p + 1]));
    }
    return name;
}

TFont* MenuFont() { return Screen ? Screen->GetMenuFont() : nullptr; }

void DisabledColor(TFont* Font, TOwnerDrawState State) {
    if (State.Contains(odSelected) && ColorToRGB(clHighlight) == ColorToRGB(clBtnShadow))
        Font->SetColor(clBtnHighlight);
    else
        Font->SetColor(clBtnShadow);
}

void DrawTextGdiPlus(HDC DC, TFont* Font, TAntiAlias AntiAlias, const String& Text, const TRect& R, uint32_t Format,
                     bool Root, bool Aligned) {
    TGPGraphics graphics(DC);
    TGPFontFamily family(Font->GetName());
    TGPFontFamily fallback(L"Arial");
    const TGPFontFamily* f = family.GetLastStatus() == Ok ? &family : &fallback;
    TGPFont font(f, static_cast<float>(Font->GetSize()), Gdiplus::FontStyleRegular, UnitPoint);
    graphics.SetTextRenderingHint(AntiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                           : TextRenderingHintAntiAlias);
    TGPStringFormat format(Gdiplus::StringFormatFlagsNoWrap, 0);
    format.SetHotkeyPrefix(HotkeyPrefixShow);
    if (Aligned) {
        format.SetLineAlignment(StringAlignmentCenter);
        format.SetAlignment(Root ? StringAlignmentCenter : (Format & DT_RIGHT) ? StringAlignmentFar : StringAlignmentNear);
    }
    TGPSolidBrush brush(OpaqueArgbFromColor(Font->GetColor()));
    TGPRectF layout{static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(RectWidth(R)),
                    static_cast<float>(RectHeight(R))};
    graphics.DrawString(Text, -1, &font, layout, &format, &brush);
}

}  // namespace

// ---------------------------------------------------------------------------
// Short-cut text

String ShortCutText(TShortCut ShortCut, bool International) {
    if (!International) {
        String text = ShortCutToText(static_cast<TShortCut>(ShortCut & ~0x0200));
        if (ShortCut & 0x0200) text = L"Win+" + text;
        return text;
    }
    const uint16_t key = ShortCut & 0xFF;
    String text = key >= VK_F1 && key <= VK_F24 ? L"F" + IntToStr(key - 111) : KeyName(key);
    if (ShortCut & 0x2000) text = KeyName(VK_SHIFT) + L"+" + text;
    if (ShortCut & 0x4000) text = KeyName(VK_CONTROL) + L"+" + text;
    if (ShortCut & 0x8000) text = KeyName(VK_MENU) + L"+" + text;
    return text;
}

// ---------------------------------------------------------------------------
// Measuring

void MeasureMenuItem(TMenuItem* Item, TCanvas* Canvas, int& Width, int& Height, bool SideBar) {
    IAdvMenu* intf = GetItemAdvMenu(Item);
    if (!intf) return;
    TCustomAdvMenuStyler* s = intf->GetCurrentMenuStyler();
    if (!Item->GetVisible()) {
        Width = 0;
        Height = 0;
        return;
    }
    const bool bar = IsMenuBarItem(Item);
    if (bar) {
        NONCLIENTMETRICSW ncm{};
        ncm.cbSize = sizeof ncm;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
            Width = ncm.iMenuWidth;
            Height = ncm.iMenuHeight;
        }
    }
    if (Item->IsLine()) {
        Height = s->GetSeparator()->GetWidth() + 2;
        Width = -2;
        return;
    }
    if (!bar) Width = s->GetIconBar()->GetSize();
    TCustomImageList* images = Item->GetImageList();
    if (images && (Item->GetImageIndex() > -1 || !bar)) {
        if (bar)
            Width = images->GetWidth();
        else
            Height = std::max(Height, images->GetHeight());
    } else if (HasBitmap(Item)) {
        if (bar)
            Width = Item->GetBitmap()->GetWidth();
        else
            Height = std::max(Height, Item->GetBitmap()->GetHeight());
    } else if (bar) {
        Width = -7;
    } else {
        Height -= 3;
    }
    if (!bar) {
        Width += 15;
        Height += 2;
    }
    const bool notes = ShowsNotes(Item, intf);
    String text = notes ? SplitNotes(Item->GetCaption()).front() : Item->GetCaption();
    if (Item->GetShortCut() != 0) text += ShortCutText(Item->GetShortCut(), intf->GetIntlKeybShortCuts());
    if (IsRootItem(Item)) {
        if (!s->GetRootItem()->GetUseSystemFont()) Canvas->GetFont()->Assign(s->GetRootItem()->GetFont());
    } else if (!s->GetUseSystemFont()) {
        Canvas->GetFont()->Assign(s->GetFont());
    } else if (!s->GetSelectedItem()->GetUseSystemFont()) {
        Canvas->GetFont()->Assign(s->GetSelectedItem()->GetFont());
    }
    TSize extent = CalcText(Canvas->GetHandle(), text);
    Width += extent.cx + 7;
    int th = extent.cy + 6;
    if (!bar) {
        if (Item->GetShortCut() & 0x0200) Width += CalcText(Canvas->GetHandle(), L"Win+").cx;
        if (SideBar && !HasColumnBreakBefore(Item))
            Width += s->GetSideBar()->GetSize() + s->GetSideBar()->GetSplitterWidth();
        if (Height % 2) ++Height;
        Width += 17;
        if (notes) {
            Canvas->GetFont()->Assign(s->GetNotesFont());
            HDC dc = Canvas->GetHandle();
            const int l = CalcText(dc, L"gh").cy;
            std::vector<String> parts = SplitNotes(Item->GetCaption());
            th += l * static_cast<int>(parts.size() - 1);
            int m = 0;
            for (size_t i = 0; i < parts.size(); ++i)
                if (!parts[i].empty()) m = std::max(m, static_cast<int>(CalcText(dc, parts[i]).cx));
            if (m > 0) Width = std::max(Width, m + s->GetIconBar()->GetSize() + 25);
        }
    }
    Height = std::max(Height, th);
}

// ---------------------------------------------------------------------------
// Text

void DrawMenuItemText(TMenuItem* Item, TCanvas* Canvas, const String& Text, uint32_t Format, TOwnerDrawState State,
                      TRect& R) {
    IAdvMenu* intf = GetItemAdvMenu(Item);
    if (!intf) return;
    TCustomAdvMenuStyler* s = intf->GetCurrentMenuStyler();
    String text = Text;
    if (TMenu* menu = Item->GetParentMenu(); menu && menu->IsRightToLeft()) Format |= DT_RIGHT | DT_RTLREADING;
    if ((Format & DT_CALCRECT) && (text.empty() || text == L"&")) text += L" ";
    Canvas->GetBrush()->SetStyle(bsClear);
    TFont* font = Canvas->GetFont();
    const bool root = IsRootItem(Item);
    if (root) {
        TRootItem* ri = s->GetRootItem();
        if (ri->GetUseSystemFont() && MenuFont())
            font->Assign(MenuFont());
        else
            font->Assign(ri->GetFont());
        if (State.Contains(odSelected) && ri->GetSelectedTextColor() != clNone)
            font->SetColor(ri->GetSelectedTextColor());
        else if (State.Contains(odHotLight) && ri->GetHoverTextColor() != clNone)
            font->SetColor(ri->GetHoverTextColor());
    } else if (State.Contains(odSelected)) {
        TSelectedItem* si = s->GetSelectedItem();
        if (si->GetUseSystemFont() && MenuFont())
            font->Assign(MenuFont());
        else
            font->Assign(si->GetFont());
    } else if (s->GetUseSystemFont() && MenuFont()) {
        font->Assign(MenuFont());
    } else {
        font->Assign(s->GetFont());
    }
    if (Item->GetDefault()) {
        TFontStyles style = font->GetStyle();
        font->SetStyle(style.Include(fsBold));
    }
    const bool enabled = Item->GetEnabled();
    const TAntiAlias aa = s->GetAntiAlias();
    if (!ShowsNotes(Item, intf)) {
        if (!enabled) DisabledColor(font, State);
        HDC dc = Canvas->GetHandle();
        if (aa == aaNone) {
            RECT r{R.Left, R.Top, R.Right, R.Bottom};
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, Format);
            R = TRect(r.left, r.top, r.right, r.bottom);
        } else if (!(Format & DT_CALCRECT)) {
            // A measure request leaves R as it is and paints nothing, so the
            // text is not drawn twice over itself.
            DrawTextGdiPlus(dc, font, aa, text, R, Format, root, true);
        }
        return;
    }
    std::vector<String> parts = SplitNotes(text);
    TFont* notesFont = State.Contains(odSelected) ? s->GetSelectedItem()->GetNotesFont() : s->GetNotesFont();
    if (aa == aaNone) {
        if (!enabled) DisabledColor(font, State);
        HDC dc = Canvas->GetHandle();
        const uint32_t f = Format & DT_SINGLELINE;
        RECT r{R.Left, R.Top, R.Right, R.Bottom};
        DrawTextW(dc, parts[0].c_str(), static_cast<int>(parts[0].size()), &r, f);
        TRect n = R;
        n.Top += CalcText(dc, L"gh").cy;
        font->Assign(notesFont);
        if (!enabled) DisabledColor(font, State);
        dc = Canvas->GetHandle();
        const int lh = CalcText(dc, L"gh").cy;
        for (size_t i = 1; i < parts.size(); ++i) {
            RECT nr{n.Left, n.Top, n.Right, n.Bottom};
            DrawTextW(dc, parts[i].c_str(), static_cast<int>(parts[i].size()), &nr, f);
            n.Top += lh;
        }
        return;
    }
    if (Format & DT_CALCRECT) return;
    if (!enabled) DisabledColor(font, State);
    HDC dc = Canvas->GetHandle();
    DrawTextGdiPlus(dc, font, aa, parts[0], R, Format, root, false);
    font->Assign(notesFont);
    if (!enabled) DisabledColor(font, State);
    dc = Canvas->GetHandle();
    TRect n = R;
    n.Top += 20;
    const int lh = CalcText(dc, L"gh").cy;
    for (size_t i = 1; i < parts.size(); ++i) {
        DrawTextGdiPlus(dc, font, aa, parts[i], n, Format, root, false);
        n.Top += lh;
    }
}

// ---------------------------------------------------------------------------
// Painting

namespace {

void DrawSideBar(TCanvas* Canvas, TCustomAdvMenuStyler* S, const TRect& SR) {
    TSideBar* sb = S->GetSideBar();
    PaintBackground(Canvas, SR, sb->GetBackground(), true);
    if (sb->GetImage()->GetColor() != clNone && sb->GetImage()->HasPicture())
        PaintBackground(Canvas, SR, sb->GetImage(), true);
    // The caption, rotated.
    if (!sb->GetCaption().empty()) {
        Canvas->GetFont()->Assign(sb->GetFont());
        HDC dc = Canvas->GetHandle();
        HFONT rotated = CreateRotatedFont(sb->GetFont(), sb->GetDirection() == dUpToDown ? -90 : 90);
        HGDIOBJ oldFont = SelectObject(dc, rotated);
        const String& caption = sb->GetCaption();
        SIZE e{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &e);
        int x = static_cast<int>(std::nearbyint((sb->GetSize() - e.cy) / 2.0 - 0.5));
        int y;
        const bool down = sb->GetDirection() == dDownToUp;
        if (sb->GetAlignment() == taCenter) {
            y = static_cast<int>(std::nearbyint((RectHeight(SR) + e.cx) / 2.0 - 0.5));
        } else if ((sb->GetAlignment() == taRightJustify) == down) {
            y = sb->GetOffsetY() + e.cx;
        } else {
            y = RectHeight(SR) - sb->GetOffsetY();
            TBackground* img = sb->GetImage();
            if (img->GetPosition() == bpBottomLeft || img->GetPosition() == bpBottomRight)
                y -= img->GetImage()->GetHeight();
        }
        if (!down) {
            y -= e.cx;
            x += e.cy + 1;
        }
        x += SR.Left;
        y += SR.Top;
        SetBkMode(dc, TRANSPARENT);
        RECT clip{SR.Left, SR.Top, SR.Right, SR.Bottom + 1};
        const int d = sb->GetDepth();
        auto out = [&](int ox, int oy, TColor c) {
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(c)));
            ExtTextOutW(dc, ox, oy, ETO_CLIPPED, &clip, caption.c_str(), static_cast<UINT>(caption.size()), nullptr);
        };
        if (sb->GetHighlightColor() != clNone) out(x - d, y + d, sb->GetHighlightColor());
        if (sb->GetShadowColor() != clNone) out(x + d, y - d, sb->GetShadowColor());
        out(x, y, sb->GetFont()->GetColor());
        SelectObject(dc, oldFont);
        DeleteObject(rotated);
        SetBkMode(dc, OPAQUE);
    }
    // The border and the splitter.
    if (sb->GetBorderColor() != clNone) {
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->GetBrush()->SetColor(sb->GetBorderColor());
        Canvas->FrameRect(TRect(SR.Left, SR.Top, SR.Right - sb->GetSplitterWidth(), SR.Bottom));
    }
    if (sb->GetSplitterColor() != clNone) {
        TRect p(SR.Right - sb->GetSplitterWidth(), SR.Top, SR.Right, SR.Bottom);
        DrawGradientLine(Canvas, p, sb->GetSplitterMargin(), sb->GetSplitterGradientWidth(),
                         sb->GetSplitterGradientType(), AdvMenus::gdVertical, sb->GetSplitterColorTo(), sb->GetSplitterColor());
    }
}

void DrawSeparator(TCanvas* Canvas, TCustomAdvMenuStyler* S, TRect R) {
    TSeparator* sep = S->GetSeparator();
    R.Left += S->GetIconBar()->GetSize();
    const int m = R.Top + RectHeight(R) / 2;
    const int w = sep->GetWidth();
    DrawGradientLine(Canvas, TRect(R.Left, m - w / 2, R.Right, m + (w + 1) / 2), sep->GetMargin(),
                     sep->GetGradientWidth(), sep->GetGradientType(), sep->GetGradientDirection(), sep->GetColorTo(),
                     sep->GetColor());
}

// The empty part of the menu bar around and after the bar items.
void DrawBarBackground(TMenuItem* Item, TCanvas* Canvas, TCustomAdvMenuStyler* S, const TRect& R) {
    TMenu* menu = Item->GetParentMenu();
    HWND b = GetMenuWindow(menu);
    if (!IsWindow(b)) return;
    RECT wr, cr;
    GetWindowRect(b, &wr);
    GetClientRect(b, &cr);
    POINT o{0, 0};
    ClientToScreen(b, &o);
    TRect c(o.x - wr.left, R.Top, o.x - wr.left + cr.right, R.Bottom);
    TRect g = R;
    TRootItem* ri = S->GetRootItem();
    if (IsLastBarItem(Item)) {
        g.Right = c.Right;
        TForm* f = OwnerForm(menu);
        if (f && f->GetFormStyle() == fsMDIForm) f = f->GetActiveMDIChild();
        if (f && f->GetFormStyle() == fsMDIChild && f->HandleAllocated()) {
            BOOL maximized = FALSE;
            HWND client = GetParent(f->GetHandle());
            SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
            if (maximized) {
                int n = 0;
                for (TBorderIcon icon : {biMinimize, biMaximize, biSystemMenu})
                    if (f->GetBorderIcons().Contains(icon)) ++n;
                g.Right -= GetSystemMetrics(SM_CXMENUSIZE) * n;
            }
        }
        HWND d = WindowFromDC(Canvas->GetHandle());
        TForm* owner = OwnerForm(menu);
        if (d && IsWindow(d) && !(owner && owner->HandleAllocated() && owner->GetHandle() == d)) {
            RECT t;
            GetClientRect(d, &t);
            g.Right += (t.right - t.left) - RectWidth(c);
            c.Right = std::max<int>(c.Right, c.Left + (t.right - t.left) + 50);
        } else {
            c.Right += 100;
        }
    } else {
        c.Right += 100;
    }
    DrawClippedGradient(Canvas, c, ri->GetGradientDirection(), ri->GetColor(), ri->GetColorTo(), g);
}

void DrawCheckGlyph(TCanvas* Canvas, TMenuItem* Item, TCustomAdvMenuStyler* S, const TRect& CR, const TRect& GR,
                    const TRect& R, TOwnerDrawState State) {
    const bool radio = Item->GetRadioItem();
    TBitmap* glyph = radio ? S->GetGlyphs()->GetRadio() : S->GetGlyphs()->GetCheck();
    const bool fill = !State.Contains(odDisabled);
    if (State.Contains(odSelected)) {
        TSelectedItem* si = S->GetSelectedItem();
        if (radio)
            DrawGradientBox(Canvas, CR, fill, si->GetRadioBorder(), si->GetRadioGradientDirection(),
                            si->GetRadioColor(0), si->GetRadioColor(1));
        else
            DrawGradientBox(Canvas, CR, fill, si->GetCheckBorder(), si->GetCheckGradientDirection(),
                            si->GetCheckColor(0), si->GetCheckColor(1));
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->GetBrush()->SetColor(si->GetBorderColor());
        Canvas->FrameRect(R);
    } else {
        TIconBar* ib = S->GetIconBar();
        if (radio)
            DrawGradientBox(Canvas, CR, fill, ib->GetRadioBorder(), ib->GetRadioGradientDirection(),
                            ib->GetRadioColor(0), ib->GetRadioColor(1));
        else
            DrawGradientBox(Canvas, CR, fill, ib->GetCheckBorder(), ib->GetCheckGradientDirection(),
                            ib->GetCheckColor(0), ib->GetCheckColor(1));
    }
    TColor old = Canvas->GetFont()->GetColor();
    Canvas->GetFont()->SetColor(clBtnText);
    Canvas->Draw(GR.Left, GR.Top, glyph);
    Canvas->GetFont()->SetColor(old);
}

// The face behind a menu item: the bar item's selected, hot or background
// gradient, or the popup item's selection. False when a bar item's menu has
// no window to paint on.
bool DrawItemFace(TMenuItem* Item, TCanvas* Canvas, TCustomAdvMenuStyler* S, const TRect& R, TOwnerDrawState State,
                  bool Bar) {
    if (Bar) {
        TRootItem* ri = S->GetRootItem();
        if (State.Contains(odSelected)) {
            if (ri->GetSelectedColor(2) != clNone)
                DrawMirrorBox(Canvas, R, true, ri->GetSelectedBorderColor(), ri->GetSelectedGradientDirection(),
                              ri->GetSelectedColor(0), ri->GetSelectedColor(1), ri->GetSelectedColor(2),
                              ri->GetSelectedColor(3));
            else
                DrawGradientBox(Canvas, R, true, ri->GetSelectedBorderColor(), ri->GetSelectedGradientDirection(),
                                ri->GetSelectedColor(0), ri->GetSelectedColor(1));
            if (Item->HandleAllocated() && GetMenuItemCount(Item->GetHandle()) > 0) {
                Canvas->GetPen()->SetColor(S->GetBackground()->GetColor());
                Canvas->MoveTo(R.Left, R.Bottom - 1);
                Canvas->LineTo(R.Right - 1, R.Bottom - 1);
            }
        } else if (State.Contains(odHotLight)) {
            if (ri->GetHoverColor(2) != clNone)
                DrawMirrorBox(Canvas, R, true, ri->GetHoverBorderColor(), ri->GetHoverGradientDirection(),
                              ri->GetHoverColor(0), ri->GetHoverColor(1), ri->GetHoverColor(2), ri->GetHoverColor(3));
            else
                DrawGradientBox(Canvas, R, true, ri->GetHoverBorderColor(), ri->GetHoverGradientDirection(),
                                ri->GetHoverColor(0), ri->GetHoverColor(1));
        } else if (ri->GetColor() != clNone) {
            if (!IsWindow(GetMenuWindow(Item->GetParentMenu()))) return false;
            DrawBarBackground(Item, Canvas, S, R);
        }
    } else if (State.Contains(odSelected)) {
        TSelectedItem* si = S->GetSelectedItem();
        DrawMirrorBox(Canvas, R, true, si->GetBorderColor(), si->GetGradientDirection(), si->GetColor(),
                      si->GetColorTo(), si->GetColorMirror(), si->GetColorMirrorTo());
    }
    return true;
}

TAlignment ItemAlignment(TMenu* Menu, bool Bar) {
    if (Bar) return taCenter;
    if (auto* popup = dynamic_cast<TPopupMenu*>(Menu))
        return popup->GetAlignment() == paRight ? taRightJustify : popup->GetAlignment() == paCenter ? taCenter
                                                                                                   : taLeftJustify;
    return taLeftJustify;
}

bool HasListImage(TMenuItem* Item) {
    TCustomImageList* images = Item->GetImageList();
    return images && Item->GetImageIndex() > -1 && Item->GetImageIndex() < images->GetCount();
}

TCustomImageList* MenuDisabledImages(TMenu* Menu) {
    TCustomImageList* disabledImages = nullptr;
    if (auto* m = dynamic_cast<TAdvPopupMenu*>(Menu)) disabledImages = m->GetDisabledImages();
    if (auto* m = dynamic_cast<TAdvMainMenu*>(Menu)) disabledImages = m->GetDisabledImages();
    return disabledImages;
}

// The box behind a checked item's picture.
void DrawCheckBox(TCanvas* Canvas, TCustomAdvMenuStyler* S, const TRect& CR, TOwnerDrawState State) {
    const bool fill = !State.Contains(odDisabled);
    if (State.Contains(odSelected)) {
        TSelectedItem* si = S->GetSelectedItem();
        DrawGradientBox(Canvas, CR, fill, si->GetCheckBorder(), si->GetCheckGradientDirection(), si->GetCheckColor(0),
                        si->GetCheckColor(1));
    } else {
        TIconBar* ib = S->GetIconBar();
        DrawGradientBox(Canvas, CR, fill, ib->GetCheckBorder(), ib->GetCheckGradientDirection(), ib->GetCheckColor(0),
                        ib->GetCheckColor(1));
    }
}

struct TActionImage {
    TCustomAction* Action = nullptr;
    TCustomImageList* Images = nullptr;
    bool Has = false;
};

TActionImage ActionImageOf(TMenuItem* Item) {
    TActionImage a;
    a.Action = dynamic_cast<TCustomAction*>(Item->GetAction());
    a.Images = a.Action && a.Action->GetActionList() ? a.Action->GetActionList()->GetImages() : nullptr;
    a.Has = a.Images && a.Action->GetImageIndex() != -1 && a.Action->GetImageIndex() < a.Images->GetCount();
    return a;
}

// The action's or the item's image, centred in GR. Disabled pictures from the
// menu or action manager draw in full colour. False when there is no list to
// draw from.
bool DrawListGlyph(TMenuItem* Item, TCanvas* Canvas, const TRect& R, bool Bar, const TActionImage& Act, TRect& GR) {
    bool e = Item->GetEnabled();
    TCustomImageList* images = Item->GetImageList();
    TCustomImageList* disabledImages = MenuDisabledImages(Item->GetParentMenu());
    TCustomImageList* l = images;
    if (Act.Has) {
        l = Act.Images;
        if (auto* manager = dynamic_cast<TActionManager*>(Act.Action->GetActionList())) {
            if (!Item->GetEnabled() && manager->GetDisabledImages()) {
                l = manager->GetDisabledImages();
                e = true;
            }
        }
    } else if (!Item->GetEnabled() && disabledImages) {
        l = disabledImages;
        e = true;
    }
    if (!l) return false;
    CenterRect(GR, l->GetWidth(), l->GetHeight());
    if (Bar) GR = TRect(R.Left + 6, GR.Top, R.Left + 6 + RectWidth(GR), GR.Bottom);
    if (Act.Has)
        l->Draw(Canvas, GR.Left, GR.Top, Act.Action->GetImageIndex(), e);
    else if (Item->GetImageIndex() < l->GetCount()) {
        if (disabledImages && !Item->GetEnabled())
            disabledImages->Draw(Canvas, GR.Left, GR.Top, Item->GetImageIndex(), true);
        else
            images->Draw(Canvas, GR.Left, GR.Top, Item->GetImageIndex(), Item->GetEnabled());
    }
    return true;
}

// The item's picture in the icon bar: its action's or its own image, its
// bitmap, or a plain check or radio glyph. Returns where the picture went.
TRect DrawItemGlyph(TMenuItem* Item, TCanvas* Canvas, TCustomAdvMenuStyler* S, const TRect& R,
                    TOwnerDrawState State, bool Bar) {
    TRect cr(R.Left, R.Top + 1, R.Left + S->GetIconBar()->GetSize(), R.Bottom - 1);
    const int t = std::min(RectWidth(cr), RectHeight(cr));
    CenterRect(cr, t, t);
    const bool hasImage = HasListImage(Item);
    const TActionImage act = ActionImageOf(Item);
    const bool hasBitmap = HasBitmap(Item) && !hasImage;
    const bool plainCheck = Item->GetChecked() && !Bar && !hasImage && !hasBitmap;
    TRect gr = cr;
    if (!(hasImage || act.Has || hasBitmap || plainCheck)) return gr;
    if (Item->GetChecked()) DrawCheckBox(Canvas, S, cr, State);
    if ((hasImage || act.Has) && DrawListGlyph(Item, Canvas, R, Bar, act, gr)) return gr;
    if (Bar) gr = TRect(R.Left + 6, gr.Top, R.Left + 6 + RectWidth(gr), gr.Bottom);
    if (plainCheck) {
        TBitmap* glyph = Item->GetRadioItem() ? S->GetGlyphs()->GetRadio() : S->GetGlyphs()->GetCheck();
        CenterRect(gr, glyph->GetWidth(), glyph->GetHeight());
        DrawCheckGlyph(Canvas, Item, S, cr, gr, R, State);
    } else if (hasBitmap) {
        TBitmap* bmp = Item->GetBitmap();
        CenterRect(gr, bmp->GetWidth(), bmp->GetHeight());
        bmp->SetTransparent(true);
        bmp->SetTransparentMode(tmAuto);
        Canvas->Draw(gr.Left, gr.Top, bmp);
    }
    return gr;
}

// The sub-menu arrow, on the side opposite the caption's alignment.
void DrawSubMenuArrow(TMenuItem* Item, TCanvas* Canvas, TCustomAdvMenuStyler* S, const TRect& R, TAlignment A) {
    TMenu* menu = Item->GetParentMenu();
    if (Item->GetCount() <= 0 || (GetSystemMetrics(SM_MIDEASTENABLED) && menu && menu->GetBiDiMode() == bdRightToLeft))
        return;
    TBitmap* arrow = S->GetGlyphs()->GetSubMenu();
    const int y = (R.Top + R.Bottom - 5) / 2;
    TRect box = A == taRightJustify ? TRect(R.Left + 5, y, R.Left + 8, y + 6) : TRect(R.Right - 8, y, R.Right - 5, y + 6);
    CenterRect(box, arrow->GetWidth(), arrow->GetHeight());
    TColor old = Canvas->GetFont()->GetColor();
    Canvas->GetFont()->SetColor(0);
    Canvas->Draw(box.Left, box.Top, arrow);
    Canvas->GetFont()->SetColor(old);
}

// The caption, centred vertically by its measured height, and the short-cut
// at the right. R starts past the item's picture.
void DrawItemCaption(TMenuItem* Item, TCanvas* Canvas, IAdvMenu* Intf, TRect R, TOwnerDrawState State, TAlignment A,
                     bool Bar) {
    const uint32_t align = A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : DT_LEFT;
    const uint32_t f = align | DT_SINGLELINE | DT_EXPANDTABS;
    TRect tr = R;
    DrawMenuItemText(Item, Canvas, Item->GetCaption(), f | DT_CALCRECT | DT_NOCLIP, State, R);
    const int dy = (RectHeight(tr) - RectHeight(R)) / 2;
    R.Top += dy;
    R.Bottom += dy;
    if (Bar) {
        R.Left = tr.Left;
        R.Right = tr.Right;
    }
    DrawMenuItemText(Item, Canvas, Item->GetCaption(), f, State, R);
    if (!Bar && Item->GetShortCut() != 0) {
        R.Right = tr.Right - 10;
        DrawMenuItemText(Item, Canvas, ShortCutText(Item->GetShortCut(), Intf->GetIntlKeybShortCuts()), DT_RIGHT,
                         State, R);
    }
}

void DrawNormalItem(TMenuItem* Item, TCanvas* Canvas, IAdvMenu* Intf, TCustomAdvMenuStyler* S, TRect R,
                    TOwnerDrawState State) {
    const bool bar = IsMenuBarItem(Item);
    if (!DrawItemFace(Item, Canvas, S, R, State, bar)) return;
    const TAlignment a = ItemAlignment(Item->GetParentMenu(), bar);
    const TRect gr = DrawItemGlyph(Item, Canvas, S, R, State, bar);
    if (!bar) DrawSubMenuArrow(Item, Canvas, S, R, a);
    if (!bar)
        R.Left += S->GetIconBar()->GetSize() + 8;
    else if (HasListImage(Item) || HasBitmap(Item))
        R.Left += RectWidth(gr);
    DrawItemCaption(Item, Canvas, Intf, R, State, a, bar);
}

}  // namespace

void DrawMenuItem(TMenuItem* Item, TCanvas* Canvas, const TRect& ARect, bool SideBar, TOwnerDrawState State) {
    IAdvMenu* intf = GetItemAdvMenu(Item);
    if (!intf) return;
    TCustomAdvMenuStyler* s = intf->GetCurrentMenuStyler();
    const bool sb = SideBar && !HasColumnBreakBefore(Item);
    TRect r = ARect;
    TSideBar* side = s->GetSideBar();
    if (sb) r.Left += side->GetSize() + side->GetSplitterWidth();
    if (!IsMenuBarItem(Item)) {
        HWND w = WindowFromDC(Canvas->GetHandle());
        TRect mr(0, 0, 0, 0);
        GetMenuRect(Item, w, mr);
        if (RectWidth(mr) <= 0 || RectHeight(mr) <= 0)
            // No window to ask (a picture of the item): the item is the window.
            mr = TRect(ARect.Left, ARect.Top, ARect.Right + 17, ARect.Bottom);
        else
            mr = TRect(0, 0, RectWidth(mr), RectHeight(mr));
        mr.Right -= 17;
        if (sb && IsFirstVisibleItem(Item)) {
            TRect sr = mr;
            sr.Right = sr.Left + side->GetSize() + side->GetSplitterWidth();
            DrawSideBar(Canvas, s, sr);
        }
        TIconBar* ib = s->GetIconBar();
        TRect ir(r.Left, mr.Top, r.Left + ib->GetSize(), mr.Bottom);
        DrawClippedGradient(Canvas, ir, ib->GetGradientDirection(), ib->GetColor(), ib->GetColorTo(), r);
        if (ib->GetSeparatorColor() != clNone) {
            Canvas->GetPen()->SetColor(ib->GetSeparatorColor());
            Canvas->MoveTo(ir.Right - 1, std::max(ir.Top, r.Top));
            Canvas->LineTo(ir.Right - 1, std::min(ir.Bottom, r.Bottom));
        }
        TBackground* bg = s->GetBackground();
        TRect br = r;
        br.Left = ir.Right;
        TRect fr(ir.Right, mr.Top, r.Right, mr.Bottom);
        if (bg->GetMarginX() > 0 || bg->GetMarginY() > 0) {
            Canvas->GetBrush()->SetStyle(bsSolid);
            Canvas->GetBrush()->SetColor(bg->GetColor());
            Canvas->FillRect(br);
            br = TRect(br.Left + bg->GetMarginX(), br.Top + bg->GetMarginY(), br.Right - bg->GetMarginX(),
                       br.Bottom - bg->GetMarginY());
        }
        DrawClippedGradient(Canvas, fr, bg->GetGradientDirection(), bg->GetColor(), bg->GetColorTo(), br);
        if (bg->HasPicture()) {
            TBitmap* cache = s->GetBackgroundBitmap();
            if (cache->GetWidth() != RectWidth(mr) || cache->GetHeight() != RectHeight(mr)) {
                cache->SetSize(RectWidth(mr), RectHeight(mr));
                PaintBackground(cache->GetCanvas(), TRect(0, 0, RectWidth(mr), RectHeight(mr)), bg, false);
            }
            TRect src(br.Left - mr.Left, br.Top - mr.Top, br.Right - mr.Left, br.Bottom - mr.Top);
            Canvas->CopyRect(br, cache->GetCanvas(), src);
        }
    }
    if (Item->IsLine())
        DrawSeparator(Canvas, s, r);
    else
        DrawNormalItem(Item, Canvas, intf, s, r, State);
    DrawMenuWindowFrame(Item, Canvas);
}
