#include "ImgList.h"

#include <algorithm>

namespace {

// Paints Color into (X, Y, W, H) of Dest where the monochrome Mono has 0
// bits; its 1 bits leave Dest as it is.
void PaintMonoShape(HDC Dest, int32_t X, int32_t Y, HDC Mono, int32_t W, int32_t H, TColor Color) {
    constexpr DWORD ROP_DSPDxax = 0x00E20746;  // source set: pattern, else destination
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)) & 0xFFFFFF);
    HGDIOBJ oldBrush = SelectObject(Dest, brush);
    COLORREF oldText = SetTextColor(Dest, RGB(255, 255, 255));
    COLORREF oldBk = SetBkColor(Dest, RGB(0, 0, 0));
    BitBlt(Dest, X, Y, W, H, Mono, 0, 0, ROP_DSPDxax);
    SetBkColor(Dest, oldBk);
    SetTextColor(Dest, oldText);
    SelectObject(Dest, oldBrush);
    DeleteObject(brush);
}


}  // namespace

namespace {
// A colour as the image-list calls take it: clNone is "none", clDefault the
// list's or system's default.
COLORREF ImageListColor(TColor Color) {
    if (Color == clNone) return CLR_NONE;
    if (Color == clDefault) return CLR_DEFAULT;
    return static_cast<COLORREF>(ColorToRGB(Color)) & 0xFFFFFF;
}

}  // namespace

T_PUBLISHED(TImageList) {
    P.Unit(L"ImgList");
    P.Prop(L"AllocBy", &C::GetAllocBy, &C::SetAllocBy).Default(4);
    P.Prop(L"BkColor", &C::GetBkColor, &C::SetBkColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BlendColor", &C::GetBlendColor, &C::SetBlendColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"DrawingStyle", &C::GetDrawingStyle, &C::SetDrawingStyle).Default(dsNormal);
    P.Prop(L"ImageType", &C::GetImageType, &C::SetImageType).Default(itImage);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(16);
    P.Prop(L"Masked", &C::GetMasked, &C::SetMasked).Default(true);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth).Default(16);
    P.Prop(L"OnChange", &C::OnChange);
}

// ---------------------------------------------------------------------------
// Change link

TChangeLink::~TChangeLink() {
    if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
    if (OnChange) OnChange(FSender);
}

// ---------------------------------------------------------------------------
// Image list

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(int32_t AWidth, int32_t AHeight)
    : TComponent(nullptr), FWidth(std::max(AWidth, 1)), FHeight(std::max(AHeight, 1)) {}

TCustomImageList::~TCustomImageList() {
    while (!FLinks.empty()) UnRegisterChanges(FLinks.back());
    FreeHandle();
}

void TCustomImageList::FreeHandle() {
    if (FHandle) ImageList_Destroy(FHandle);
    FHandle = nullptr;
    // The images are gone, and with them what the overlay slots named.
    for (int& overlay : FOverlays) overlay = -1;
}

HIMAGELIST TCustomImageList::GetHandle() {
    if (!FHandle) {
        UINT flags = ILC_COLOR32 | (FMasked ? ILC_MASK : 0);
        FHandle = ImageList_Create(FWidth, FHeight, flags, FAllocBy, FAllocBy);
        if (!FHandle) throw EInvalidOperation(L"Error creating window image list");
        ImageList_SetBkColor(FHandle, ImageListColor(FBkColor));
    }
    return FHandle;
}

int TCustomImageList::GetCount() const { return FHandle ? ImageList_GetImageCount(FHandle) : 0; }

void TCustomImageList::SetWidth(int32_t Value) {
    if (Value < 1 || Value == FWidth) return;
    FWidth = Value;
    FreeHandle();
    Change();
}

void TCustomImageList::SetHeight(int32_t Value) {
    if (Value < 1 || Value == FHeight) return;
    FHeight = Value;
    FreeHandle();
    Change();
}

// A list whose handle exists keeps its images; the new mask setting applies
// to the next handle.
void TCustomImageList::SetMasked(bool Value) {
    if (Value == FMasked) return;
    FMasked = Value;
    if (!FHandle) return;
    HIMAGELIST old = FHandle;
    FHandle = nullptr;
    HIMAGELIST fresh = GetHandle();
    // The images move over through a bitmap; masked parts become the key
    // colour of the new list (or stay that colour in an unmasked one).
    TBitmap image(FWidth, FHeight, pf24bit);
    for (int i = 0, n = ImageList_GetImageCount(old); i < n; ++i) {
        image.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        image.GetCanvas()->FillRect(Rect(0, 0, FWidth, FHeight));
        ImageList_Draw(old, i, image.GetCanvas()->GetHandle(), 0, 0, ILD_NORMAL);
        TBitmap copy;
        copy.Assign(&image);
        if (FMasked)
            ImageList_AddMasked(fresh, copy.GetHandle(), static_cast<COLORREF>(clFuchsia));
        else
            ImageList_Add(fresh, copy.GetHandle(), nullptr);
    }
    ImageList_Destroy(old);
    Change();
}

void TCustomImageList::Assign(TPersistent* Source) {
    if (auto* list = dynamic_cast<TCustomImageList*>(Source)) {
        if (list == this) return;
        FreeHandle();
        FWidth = list->FWidth;
        FHeight = list->FHeight;
        FMasked = list->FMasked;
        FAllocBy = list->FAllocBy;
        FDrawingStyle = list->FDrawingStyle;
        FImageType = list->FImageType;
        FBkColor = list->FBkColor;
        FBlendColor = list->FBlendColor;
        if (list->FHandle) {
            FHandle = ImageList_Duplicate(list->FHandle);
            if (!FHandle) throw EInvalidOperation(L"Error creating window image list");
            std::copy(std::begin(list->FOverlays), std::end(list->FOverlays), std::begin(FOverlays));
        }
        Change();
        return;
    }
    TComponent::Assign(Source);
}

int TCustomImageList::CheckAdded(int Index) {
    if (Index < 0) throw EInvalidOperation(L"Unable to insert an image");
    Change();
    return Index;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    if (!Image || Image->Empty()) throw EInvalidOperation(L"Unable to insert an image");
    HIMAGELIST h = GetHandle();
    return CheckAdded(ImageList_Add(h, Image->GetHandle(), Mask && !Mask->Empty() ? Mask->GetHandle() : nullptr));
}

// The list may blacken the masked pixels of the bitmap it is given, so it
// gets a copy.
int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    if (!Image || Image->Empty()) throw EInvalidOperation(L"Unable to insert an image");
    if (MaskColor == clDefault) MaskColor = Image->GetCanvas()->GetPixels(0, Image->GetHeight() - 1);
    TBitmap copy;
    copy.Assign(Image);
    HIMAGELIST h = GetHandle();
    int index = FMasked ? ImageList_AddMasked(h, copy.GetHandle(), static_cast<COLORREF>(ColorToRGB(MaskColor)) & 0xFFFFFF)
                        : ImageList_Add(h, copy.GetHandle(), nullptr);
    return CheckAdded(index);
}

int TCustomImageList::AddIcon(TIcon* Image) {
    if (!Image || !Image->GetHandle()) throw EInvalidOperation(L"Unable to insert an image");
    return CheckAdded(ImageList_ReplaceIcon(GetHandle(), -1, Image->GetHandle()));
}

void TCustomImageList::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) throw EInvalidOperation(L"Invalid ImageList Index");
    ImageList_Remove(FHandle, Index);
    Change();
}

void TCustomImageList::Clear() {
    if (FHandle) ImageList_Remove(FHandle, -1);
    Change();
}


void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
    if (FDrawingStyle == Value) return;
    FDrawingStyle = Value;
    Change();
}

void TCustomImageList::SetImageType(TImageType Value) {
    if (FImageType == Value) return;
    FImageType = Value;
    Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
    if (FBkColor == Value) return;
    FBkColor = Value;
    if (FHandle) ImageList_SetBkColor(FHandle, ImageListColor(Value));
    Change();
}

void TCustomImageList::SetBlendColor(TColor Value) {
    if (FBlendColor == Value) return;
    FBlendColor = Value;
    Change();
}

bool TCustomImageList::Overlay(int ImageIndex, TOverlay Overlay) {
    if (Overlay > 3 || ImageIndex < 0 || ImageIndex >= GetCount()) return false;
    if (!ImageList_SetOverlayImage(GetHandle(), ImageIndex, Overlay + 1)) return false;
    FOverlays[Overlay] = ImageIndex;
    // What DrawOverlay draws changed; the images did not (no Change, as ever).
    FChangeCount = NextChangeCount();
    return true;
}

void TCustomImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, bool Enabled) {
    Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
    DoDraw(Canvas, X, Y, Index, ADrawingStyle, AImageType, -1, Enabled);
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, int32_t X, int32_t Y, int ImageIndex, TOverlay Overlay,
                                   bool Enabled) {
    int overlay = Overlay <= 3 ? FOverlays[Overlay] : -1;
    DoDraw(Canvas, X, Y, ImageIndex, FDrawingStyle, FImageType, overlay, Enabled);
}

namespace {
// The pixels of a memory context's 32-bit top-down DIB section, for pixel
// work on images (null when the surface could not be made).
uint32_t* PixelsOf(const TMemoryDC& Surface) { return static_cast<uint32_t*>(Surface.Bits()); }

void FillPixels(const TMemoryDC& Surface, uint32_t Value) {
    GdiFlush();
    if (uint32_t* bits = PixelsOf(Surface))
        std::fill(bits, bits + static_cast<size_t>(Surface.Width()) * Surface.Height(), Value);
}

uint32_t MixPixel(uint32_t A, uint32_t B, int PercentB) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = static_cast<int>((A >> shift) & 0xFF), b = static_cast<int>((B >> shift) & 0xFF);
        out |= static_cast<uint32_t>((a * (100 - PercentB) + b * PercentB + 50) / 100) << shift;
    }
    return out;
}

// A COLORREF as a DIB pixel (0x00RRGGBB).
uint32_t PixelOf(COLORREF C) { return (GetRValue(C) << 16) | (GetGValue(C) << 8) | GetBValue(C); }
}  // namespace

// Which pixels an image covers: drawn transparently on white and on black,
// a pixel that shows the background both times is not the image's.
void TCustomImageList::ImageCoverage(int Index, int Overlay, std::vector<bool>& Covered) {
    TMemoryDC white(nullptr, FWidth, FHeight), black(nullptr, FWidth, FHeight);
    Covered.assign(static_cast<size_t>(FWidth) * FHeight, false);
    if (!white.Handle() || !black.Handle()) return;
    FillPixels(white, 0xFFFFFF);
    FillPixels(black, 0);
    for (int i : {Index, Overlay}) {
        if (i < 0) continue;
        ImageList_DrawEx(FHandle, i, white.Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
        ImageList_DrawEx(FHandle, i, black.Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
    }
    GdiFlush();
    const uint32_t *onWhite = PixelsOf(white), *onBlack = PixelsOf(black);
    for (int i = 0; i < FWidth * FHeight; ++i)
        Covered[static_cast<size_t>(i)] = (onWhite[i] & 0xFFFFFF) != 0xFFFFFF || (onBlack[i] & 0xFFFFFF) != 0;
}

// The list draws images itself where the system's image list differs
// between platforms: masks, blending and overlays are done here on pixels;
// the plain transparent or background-filled image goes through the list.
void TCustomImageList::DoDraw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, TDrawingStyle Style,
                              TImageType Type, int Overlay, bool Enabled) {
    if (!Canvas || !FHandle || Index < 0 || Index >= GetCount()) return;
    if (Overlay >= GetCount()) Overlay = -1;
    HDC dc = Canvas->GetHandle();
    if (Enabled) {
        bool blend = Style == dsFocus || Style == dsSelected;
        if (Type == itImage && !blend) {
            COLORREF bk = Style == dsNormal ? ImageListColor(FBkColor) : CLR_NONE;
            ImageList_DrawEx(FHandle, Index, dc, X, Y, 0, 0, bk, CLR_NONE, bk == CLR_NONE ? ILD_TRANSPARENT : ILD_NORMAL);
            if (Overlay >= 0)
                ImageList_DrawEx(FHandle, Overlay, dc, X, Y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
            return;
        }
        std::vector<bool> covered;
        ImageCoverage(Index, Overlay, covered);
        TMemoryDC out(nullptr, FWidth, FHeight);
        if (!out.Handle()) return;
        uint32_t* pixels = PixelsOf(out);
        BitBlt(out.Handle(), 0, 0, FWidth, FHeight, dc, X, Y, SRCCOPY);
        GdiFlush();
        if (Type == itMask) {
            // The mask itself: black where the image is, white elsewhere.
            for (int i = 0; i < FWidth * FHeight; ++i) pixels[i] = covered[static_cast<size_t>(i)] ? 0 : 0xFFFFFF;
        } else {
            TMemoryDC before(nullptr, FWidth, FHeight);
            if (!before.Handle()) return;
            BitBlt(before.Handle(), 0, 0, FWidth, FHeight, out.Handle(), 0, 0, SRCCOPY);
            ImageList_DrawEx(FHandle, Index, out.Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
            if (Overlay >= 0)
                ImageList_DrawEx(FHandle, Overlay, out.Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
            GdiFlush();
            const uint32_t* under = PixelsOf(before);
            // Focus takes a quarter of the blend colour, selection half; with
            // no blend colour the image shows through to what lies under it.
            int percent = Style == dsFocus ? 25 : 50;
            TColor blendColor = FBlendColor == clDefault ? clHighlight : FBlendColor;
            uint32_t colour = blendColor == clNone ? 0 : PixelOf(static_cast<COLORREF>(ColorToRGB(blendColor)));
            for (int i = 0; i < FWidth * FHeight; ++i) {
                if (!covered[static_cast<size_t>(i)]) continue;
                pixels[i] = MixPixel(pixels[i], blendColor == clNone ? under[i] : colour, percent);
            }
        }
        BitBlt(dc, X, Y, FWidth, FHeight, out.Handle(), 0, 0, SRCCOPY);
        return;
    }
    // The shape: what the image puts on white, as a monochrome bitmap whose
    // 0 bits are the non-white pixels.
    TBitmap image(FWidth, FHeight, pf24bit);
    ImageList_DrawEx(FHandle, Index, image.GetCanvas()->GetHandle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE,
                     ILD_TRANSPARENT);
    HDC imageDC = image.GetCanvas()->GetHandle();
    TMemoryDC mono(nullptr, FWidth, FHeight, mbMonochrome);
    ::SetBkColor(imageDC, RGB(255, 255, 255));
    BitBlt(mono.Handle(), 0, 0, FWidth, FHeight, imageDC, 0, 0, SRCCOPY);
    PaintMonoShape(dc, X + 1, Y + 1, mono.Handle(), FWidth, FHeight, clBtnHighlight);
    PaintMonoShape(dc, X, Y, mono.Handle(), FWidth, FHeight, clBtnShadow);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    if (!Image || !FHandle || Index < 0 || Index >= GetCount()) return false;
    Image->SetSize(FWidth, FHeight);
    Draw(Image->GetCanvas(), 0, 0, Index, true);
    return true;
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    if (!Value) return;
    if (Value->GetSender() && Value->GetSender() != this) Value->GetSender()->UnRegisterChanges(Value);
    if (std::find(FLinks.begin(), FLinks.end(), Value) == FLinks.end()) FLinks.push_back(Value);
    Value->SetSender(this);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    auto it = std::find(FLinks.begin(), FLinks.end(), Value);
    if (it == FLinks.end()) return;
    FLinks.erase(it);
    Value->SetSender(nullptr);
}

// A link's handler may unregister links (its own or others): each link
// still registered when its turn comes is told once.
void TCustomImageList::Change() {
    FChangeCount = NextChangeCount();
    std::vector<TChangeLink*> links = FLinks;
    for (TChangeLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->Change();
    if (OnChange) OnChange(this);
}
