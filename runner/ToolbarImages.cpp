#include "ToolbarImages.h"

#include "Graphics.h"
#include "ImgList.h"


namespace {

constexpr TColor Transparent = clFuchsia;

// A pen and brush of one colour for a glyph's shapes.
class TInk {
public:
    TInk(HDC DC, COLORREF Fill, COLORREF Line)
        : FDC(DC), FBrush(CreateSolidBrush(Fill)), FPen(CreatePen(PS_SOLID, 1, Line)) {
        FOldBrush = SelectObject(DC, FBrush);
        FOldPen = SelectObject(DC, FPen);
    }
    ~TInk() {
        SelectObject(FDC, FOldBrush);
        SelectObject(FDC, FOldPen);
        DeleteObject(FBrush);
        DeleteObject(FPen);
    }

private:
    HDC FDC;
    HBRUSH FBrush;
    HPEN FPen;
    HGDIOBJ FOldBrush, FOldPen;
};

void Poly(HDC DC, std::initializer_list<POINT> Points) {
    Polygon(DC, Points.begin(), static_cast<int>(Points.size()));
}

void DrawAdd(HDC DC) {
    TInk ink(DC, RGB(40, 160, 40), RGB(20, 100, 20));
    Poly(DC, {{6, 2}, {9, 2}, {9, 6}, {13, 6}, {13, 9}, {9, 9}, {9, 13}, {6, 13}, {6, 9}, {2, 9}, {2, 6}, {6, 6}});
}

void DrawOpen(HDC DC) {
    {
        TInk back(DC, RGB(220, 170, 40), RGB(140, 100, 20));
        Poly(DC, {{1, 3}, {6, 3}, {7, 4}, {13, 4}, {13, 13}, {1, 13}});
    }
    TInk front(DC, RGB(250, 210, 90), RGB(140, 100, 20));
    Poly(DC, {{3, 7}, {15, 7}, {13, 13}, {1, 13}});
}

void DrawSave(HDC DC) {
    {
        TInk body(DC, RGB(50, 90, 170), RGB(20, 40, 100));
        Rectangle(DC, 1, 1, 15, 15);
    }
    {
        TInk label(DC, RGB(250, 250, 250), RGB(180, 180, 180));
        Rectangle(DC, 4, 2, 12, 7);
    }
    TInk shutter(DC, RGB(190, 190, 200), RGB(90, 90, 100));
    Rectangle(DC, 4, 10, 12, 15);
}

void DrawDuplicate(HDC DC) {
    TInk sheet(DC, RGB(255, 255, 255), RGB(60, 80, 120));
    Rectangle(DC, 1, 1, 10, 12);
    Rectangle(DC, 6, 4, 15, 15);
}

void DrawDelete(HDC DC) {
    TInk ink(DC, RGB(210, 40, 40), RGB(140, 20, 20));
    Poly(DC, {{2, 4}, {4, 2}, {8, 6}, {12, 2}, {14, 4}, {10, 8}, {14, 12}, {12, 14}, {8, 10}, {4, 14}, {2, 12}, {6, 8}});
}

void DrawRun(HDC DC) {
    TInk ink(DC, RGB(40, 170, 60), RGB(20, 100, 30));
    Poly(DC, {{3, 1}, {14, 8}, {3, 15}});
}

void DrawArrow(HDC DC, bool Down) {
    TInk ink(DC, RGB(50, 110, 200), RGB(20, 60, 130));
    if (Down)
        Poly(DC, {{6, 1}, {10, 1}, {10, 8}, {14, 8}, {8, 14}, {2, 8}, {6, 8}});
    else
        Poly(DC, {{8, 1}, {14, 7}, {10, 7}, {10, 14}, {6, 14}, {6, 7}, {2, 7}});
}

void DrawInsertBefore(HDC DC) {
    {
        TInk line(DC, RGB(120, 120, 120), RGB(80, 80, 80));
        Rectangle(DC, 1, 11, 15, 14);
    }
    TInk arrow(DC, RGB(50, 110, 200), RGB(20, 60, 130));
    Poly(DC, {{1, 2}, {7, 2}, {7, 0}, {11, 4}, {7, 8}, {7, 6}, {1, 6}});
}

void DrawGlyph(HDC DC, int Index) {
    switch (Index) {
    case tiAdd: DrawAdd(DC); break;
    case tiOpen: DrawOpen(DC); break;
    case tiSave: DrawSave(DC); break;
    case tiDuplicate: DrawDuplicate(DC); break;
    case tiDelete: DrawDelete(DC); break;
    case tiRun: DrawRun(DC); break;
    case tiMoveDown: DrawArrow(DC, true); break;
    case tiMoveUp: DrawArrow(DC, false); break;
    case tiInsertBefore: DrawInsertBefore(DC); break;
    default: break;
    }
}

}  // namespace

namespace {

// All glyphs side by side on one strip, which the list cuts into its
// images in one go: a bitmap and an insertion per glyph cost the start of
// the program more than the drawing. Returns the strip's device context.
HDC DrawGlyphStrip(TBitmap& Strip) {
    TCanvas* canvas = Strip.GetCanvas();
    canvas->GetBrush()->SetColor(Transparent);
    canvas->FillRect(TRect(0, 0, 16 * ToolbarImageCount, 16));
    HDC dc = canvas->GetHandle();
    for (int i = 0; i < ToolbarImageCount; ++i) {
        POINT old;
        SetViewportOrgEx(dc, 16 * i, 0, &old);
        DrawGlyph(dc, i);
        SetViewportOrgEx(dc, old.x, old.y, nullptr);
    }
    return dc;
}

void PrepareList(TCustomImageList* Images) {
    Images->Clear();
    Images->SetWidth(16);
    Images->SetHeight(16);
}

}  // namespace

void DrawToolbarImages(TCustomImageList* Images) {
    PrepareList(Images);
    TBitmap strip(16 * ToolbarImageCount, 16, pf24bit);
    DrawGlyphStrip(strip);
    Images->AddMasked(&strip, Transparent);
}

TColor DisabledLook(TColor Color) {
    int r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
    int grey = 96 + (r * 30 + g * 59 + b * 11) / 100 * 128 / 255;
    return static_cast<TColor>(RGB(grey, grey, grey));
}

void DrawDisabledToolbarImages(TCustomImageList* Images) {
    PrepareList(Images);
    TBitmap strip(16 * ToolbarImageCount, 16, pf24bit);
    DrawGlyphStrip(strip);
    // Only what the glyph covers turns grey: its mask (the transparent
    // colour around it) stays, so a disabled button shows the glyph's shape
    // rather than a grey square. The strip's rows are read and written in
    // place: a pixel call each would be some ten thousand calls into the
    // graphics system at every start.
    const COLORREF key = static_cast<COLORREF>(ColorToRGB(Transparent));
    for (int y = 0; y < 16; ++y) {
        auto* p = static_cast<uint8_t*>(strip.ScanLine(y));  // blue, green, red
        for (int x = 0; x < 16 * ToolbarImageCount; ++x, p += 3) {
            COLORREF c = RGB(p[2], p[1], p[0]);
            if (c == key) continue;
            TColor grey = DisabledLook(static_cast<TColor>(c));
            p[0] = static_cast<uint8_t>((grey >> 16) & 0xFF);
            p[1] = static_cast<uint8_t>((grey >> 8) & 0xFF);
            p[2] = static_cast<uint8_t>(grey & 0xFF);
        }
    }
    Images->AddMasked(&strip, Transparent);
}
