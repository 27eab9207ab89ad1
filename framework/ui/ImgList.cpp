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

T_PUBLISHED(TImageList) {
    P.Unit(L"ImgList");
    P.Prop(L"AllocBy", &C::GetAllocBy, &C::SetAllocBy).Default(4);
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
}

HIMAGELIST TCustomImageList::GetHandle() {
    if (!FHandle) {
        UINT flags = ILC_COLOR32 | (FMasked ? ILC_MASK : 0);
        FHandle = ImageList_Create(FWidth, FHeight, flags, FAllocBy, FAllocBy);
        if (!FHandle) throw EInvalidOperation(L"Error creating window image list");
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
        if (list->FHandle) {
            FHandle = ImageList_Duplicate(list->FHandle);
            if (!FHandle) throw EInvalidOperation(L"Error creating window image list");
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

void TCustomImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, bool Enabled) {
    if (!Canvas || !FHandle || Index < 0 || Index >= GetCount()) return;
    HDC dc = Canvas->GetHandle();
    if (Enabled) {
        ImageList_DrawEx(FHandle, Index, dc, X, Y, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
        return;
    }
    // The shape: what the image puts on white, as a monochrome bitmap whose
    // 0 bits are the non-white pixels.
    TBitmap image(FWidth, FHeight, pf24bit);
    ImageList_Draw(FHandle, Index, image.GetCanvas()->GetHandle(), 0, 0, ILD_NORMAL);
    HDC imageDC = image.GetCanvas()->GetHandle();
    HBITMAP mono = CreateBitmap(FWidth, FHeight, 1, 1, nullptr);
    HDC monoDC = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMono = SelectObject(monoDC, mono);
    SetBkColor(imageDC, RGB(255, 255, 255));
    BitBlt(monoDC, 0, 0, FWidth, FHeight, imageDC, 0, 0, SRCCOPY);
    PaintMonoShape(dc, X + 1, Y + 1, monoDC, FWidth, FHeight, clBtnHighlight);
    PaintMonoShape(dc, X, Y, monoDC, FWidth, FHeight, clBtnShadow);
    SelectObject(monoDC, oldMono);
    DeleteDC(monoDC);
    DeleteObject(mono);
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
    std::vector<TChangeLink*> links = FLinks;
    for (TChangeLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->Change();
    if (OnChange) OnChange(this);
}

bool ReplaceImageList(TComponent* Owner, TCustomImageList*& Field, TCustomImageList* Value, TChangeLink* Link) {
    if (Value == Field) return false;
    if (Field) {
        Field->UnRegisterChanges(Link);
        Field->RemoveFreeNotification(Owner);
    }
    Field = Value;
    if (Field) {
        Field->RegisterChanges(Link);
        Field->FreeNotification(Owner);
    }
    return true;
}
