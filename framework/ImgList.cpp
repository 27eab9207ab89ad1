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

const bool kRegistered = (RegisterComponentClass<TImageList>(), true);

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
    if (sender_) sender_->UnRegisterChanges(this);
}

void TChangeLink::Change() {
    if (OnChange) OnChange(sender_);
}

// ---------------------------------------------------------------------------
// Image list

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) { (void)kRegistered; }

TCustomImageList::TCustomImageList(int32_t AWidth, int32_t AHeight)
    : TComponent(nullptr), width_(std::max(AWidth, 1)), height_(std::max(AHeight, 1)) {}

TCustomImageList::~TCustomImageList() {
    while (!links_.empty()) UnRegisterChanges(links_.back());
    FreeHandle();
}

void TCustomImageList::FreeHandle() {
    if (handle_) ImageList_Destroy(handle_);
    handle_ = nullptr;
}

HIMAGELIST TCustomImageList::GetHandle() {
    if (!handle_) {
        UINT flags = ILC_COLOR32 | (masked_ ? ILC_MASK : 0);
        handle_ = ImageList_Create(width_, height_, flags, allocBy_, allocBy_);
        if (!handle_) throw EInvalidOperation(L"Error creating window image list");
    }
    return handle_;
}

int TCustomImageList::GetCount() const { return handle_ ? ImageList_GetImageCount(handle_) : 0; }

void TCustomImageList::SetWidth(int32_t Value) {
    if (Value < 1 || Value == width_) return;
    width_ = Value;
    FreeHandle();
    Change();
}

void TCustomImageList::SetHeight(int32_t Value) {
    if (Value < 1 || Value == height_) return;
    height_ = Value;
    FreeHandle();
    Change();
}

// A list whose handle exists keeps its images; the new mask setting applies
// to the next handle.
void TCustomImageList::SetMasked(bool Value) {
    if (Value == masked_) return;
    masked_ = Value;
    if (!handle_) return;
    HIMAGELIST old = handle_;
    handle_ = nullptr;
    HIMAGELIST fresh = GetHandle();
    // The images move over through a bitmap; masked parts become the key
    // colour of the new list (or stay that colour in an unmasked one).
    TBitmap image(width_, height_, pf24bit);
    for (int i = 0, n = ImageList_GetImageCount(old); i < n; ++i) {
        image.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        image.GetCanvas()->FillRect(Rect(0, 0, width_, height_));
        ImageList_Draw(old, i, image.GetCanvas()->GetHandle(), 0, 0, ILD_NORMAL);
        TBitmap copy;
        copy.Assign(&image);
        if (masked_)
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
        width_ = list->width_;
        height_ = list->height_;
        masked_ = list->masked_;
        allocBy_ = list->allocBy_;
        if (list->handle_) {
            handle_ = ImageList_Duplicate(list->handle_);
            if (!handle_) throw EInvalidOperation(L"Error creating window image list");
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
    int index = masked_ ? ImageList_AddMasked(h, copy.GetHandle(), static_cast<COLORREF>(ColorToRGB(MaskColor)) & 0xFFFFFF)
                        : ImageList_Add(h, copy.GetHandle(), nullptr);
    return CheckAdded(index);
}

int TCustomImageList::AddIcon(TIcon* Image) {
    if (!Image || !Image->GetHandle()) throw EInvalidOperation(L"Unable to insert an image");
    return CheckAdded(ImageList_ReplaceIcon(GetHandle(), -1, Image->GetHandle()));
}

void TCustomImageList::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) throw EInvalidOperation(L"Invalid ImageList Index");
    ImageList_Remove(handle_, Index);
    Change();
}

void TCustomImageList::Clear() {
    if (handle_) ImageList_Remove(handle_, -1);
    Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, bool Enabled) {
    if (!Canvas || !handle_ || Index < 0 || Index >= GetCount()) return;
    HDC dc = Canvas->GetHandle();
    if (Enabled) {
        ImageList_DrawEx(handle_, Index, dc, X, Y, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
        return;
    }
    // The shape: what the image puts on white, as a monochrome bitmap whose
    // 0 bits are the non-white pixels.
    TBitmap image(width_, height_, pf24bit);
    ImageList_Draw(handle_, Index, image.GetCanvas()->GetHandle(), 0, 0, ILD_NORMAL);
    HDC imageDC = image.GetCanvas()->GetHandle();
    HBITMAP mono = CreateBitmap(width_, height_, 1, 1, nullptr);
    HDC monoDC = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMono = SelectObject(monoDC, mono);
    SetBkColor(imageDC, RGB(255, 255, 255));
    BitBlt(monoDC, 0, 0, width_, height_, imageDC, 0, 0, SRCCOPY);
    PaintMonoShape(dc, X + 1, Y + 1, monoDC, width_, height_, clBtnHighlight);
    PaintMonoShape(dc, X, Y, monoDC, width_, height_, clBtnShadow);
    SelectObject(monoDC, oldMono);
    DeleteDC(monoDC);
    DeleteObject(mono);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    if (!Image || !handle_ || Index < 0 || Index >= GetCount()) return false;
    Image->SetSize(width_, height_);
    Draw(Image->GetCanvas(), 0, 0, Index, true);
    return true;
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    if (!Value) return;
    if (Value->GetSender() && Value->GetSender() != this) Value->GetSender()->UnRegisterChanges(Value);
    if (std::find(links_.begin(), links_.end(), Value) == links_.end()) links_.push_back(Value);
    Value->SetSender(this);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    auto it = std::find(links_.begin(), links_.end(), Value);
    if (it == links_.end()) return;
    links_.erase(it);
    Value->SetSender(nullptr);
}

// A link's handler may unregister links (its own or others): each link
// still registered when its turn comes is told once.
void TCustomImageList::Change() {
    std::vector<TChangeLink*> links = links_;
    for (TChangeLink* link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->Change();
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
