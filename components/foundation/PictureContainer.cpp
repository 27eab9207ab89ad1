#include "PictureContainer.h"

#include "SysUtils.h"
#include "TypInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

T_PUBLISHED(THTMLPicture) {
    P.Unit(L"PictureContainer");
    P.Prop(L"Stretch", &C::GetStretch, &C::SetStretch).Default(false);
    P.Prop(L"Frame", &C::GetFrame, &C::SetFrame);
    P.Prop(L"OnFrameChange", &C::OnFrameChange);
    P.Prop(L"OnDownLoadProgress", &C::OnDownLoadProgress);
    P.Prop(L"OnDownLoadCancel", &C::OnDownLoadCancel);
    P.Prop(L"OnDownLoadComplete", &C::OnDownLoadComplete);
    P.Prop(L"OnDownLoadError", &C::OnDownLoadError);
}

T_PUBLISHED(TPictureItem) {
    P.Unit(L"PictureContainer");
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag).Default(0);
    P.Prop(L"Name", &C::GetName, &C::SetName);
}

T_PUBLISHED(TPictureContainer) {
    P.Unit(L"PictureContainer");
    P.Prop(L"Items", &C::GetItems, &C::SetItems);
    P.Prop(L"Version", &C::GetVersion);
}

namespace {

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A frame's record: the graphic control extension (8 bytes) and the image
// descriptor after it (10 bytes).
constexpr size_t FrameRecordSize = 18;

// A graphic control extension directly followed by an image descriptor
// starts a frame. Only a record whose bytes all lie in the data counts, so
// that a truncated file is never read past its end and counting, timing
// and decoding agree on the frames.
bool FrameMarkerAt(const uint8_t* Data, size_t Size, size_t Pos) {
    if (Pos + FrameRecordSize > Size) return false;
    const uint8_t* p = Data + Pos;
    return p[0] == 0x21 && p[1] == 0xF9 && p[2] == 4 && p[8] == 0x2C;
}

}  // namespace

// ---------------------------------------------------------------------------

TDownLoadThread::TDownLoadThread(THTMLPicture* aHTMLPicture) : TThread(false), HTMLPicture(aHTMLPicture) {
    SetFreeOnTerminate(true);
}

// ---------------------------------------------------------------------------

THTMLPicture::THTMLPicture() : FDatastream(new TMemoryStream) {}

THTMLPicture::~THTMLPicture() {
    ReleasePicture();
    delete FDatastream;
}

void THTMLPicture::ReleasePicture() {
    // What a draw shows changes with the decoded picture (a new frame too).
    CountChange();
    if (FGPPicture) {
        FGPPicture->Release();
        FGPPicture = nullptr;
    }
}

bool THTMLPicture::GetIsGIF() const {
    if (ByteCount() < 5) return false;
    FDatastream->SetPosition(0);
    return std::memcmp(Bytes(), "GIF8", 4) == 0;
}

int32_t THTMLPicture::GetFrameCount() {
    if (FFrameCount != -1) return FFrameCount;
    if (!GetIsGIF()) return -1;
    int32_t n = 0;
    for (size_t i = 0; i < ByteCount(); ++i)
        if (FrameMarkerAt(Bytes(), ByteCount(), i)) ++n;
    FFrameCount = n;
    return n;
}

int32_t THTMLPicture::GetFrameTime(int32_t i) const {
    if (!GetIsGIF()) return -1;
    int32_t k = 0;
    for (size_t pos = 0; pos < ByteCount(); ++pos)
        if (FrameMarkerAt(Bytes(), ByteCount(), pos) && ++k == i) return Word(Bytes() + pos + 4);
    return -1;
}

void THTMLPicture::LoadPicture() {
    const size_t size = ByteCount();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block) throw EOutOfMemory(L"Could not allocate memory for image");
    auto* dest = static_cast<uint8_t*>(GlobalLock(block));
    if (!dest) {
        GlobalFree(block);
        throw EOutOfMemory(L"Could not allocate memory for image");
    }
    FFrameXPos = FFrameYPos = 0;
    FAnimMaxX = FAnimMaxY = 0;

    const uint8_t* src = Bytes();
    const int32_t frames = GetFrameCount();
    // A frame number outside the animation shows the whole file rather than
    // handing the loader a copy with every frame cut away.
    if (frames >= 1 && FFrame >= 1 && FFrame <= frames) {
        FAnimMaxX = Word(src + 6);
        FAnimMaxY = Word(src + 8);
        size_t out = 0;
        int32_t k = 0;
        bool copying = true;
        for (size_t i = 0; i < size; ++i) {
            if (FrameMarkerAt(src, size, i)) {
                ++k;
                if (k == FFrame) {
                    FFrameXPos = Word(src + i + 9);
                    FFrameYPos = Word(src + i + 11);
                    FFrameXSize = Word(src + i + 13);
                    FFrameYSize = Word(src + i + 15);
                }
                copying = k >= FFrame;
            }
            if (copying) dest[out++] = src[i];
        }
        std::memset(dest + out, 0, size - out);
    } else if (size) {
        std::memcpy(dest, src, size);
    }
    GlobalUnlock(block);

    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        throw EInvalidGraphic(L"Could not create image stream");
    }
    if (!stream) {
        GlobalFree(block);
        throw EInvalidGraphic(L"Empty image stream created");
    }
    ReleasePicture();
    HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(size), TRUE, IID_IPicture,
                                reinterpret_cast<void**>(&FGPPicture));
    stream->Release();
    if (FAILED(hr)) {
        FGPPicture = nullptr;
        throw EInvalidGraphic(L"Could not load image. Invalid format");
    }
    if (!FGPPicture) throw EInvalidGraphic(L"Could not load image");
}

void THTMLPicture::LoadFromStream(TStream* Stream) {
    if (!Stream) return;
    FDatastream->LoadFromStream(Stream);
    // New bytes: the old frame count no longer holds.
    FFrameCount = -1;
    FIsEmpty = false;
    LoadPicture();
    Changed(this);
}

void THTMLPicture::ReadData(TStream* Stream) {
    if (!Stream) return;
    FDatastream->LoadFromStream(Stream);
    FFrameCount = -1;
    FIsEmpty = false;
    LoadPicture();
}

void THTMLPicture::LoadFromFile(const String& FileName) {
    try {
        FDatastream->LoadFromFile(FileName);
        FFrameCount = -1;
        FIsEmpty = false;
        LoadPicture();
        Changed(this);
    } catch (...) {
        FIsEmpty = true;
        CountChange();
    }
}

void THTMLPicture::SaveToStream(TStream* Stream) {
    if (!Stream || !HasBytes()) return;
    Stream->WriteBuffer(FDatastream->Memory(), static_cast<int32_t>(FDatastream->GetSize()));
}

void THTMLPicture::WriteData(TStream* Stream) { SaveToStream(Stream); }

void THTMLPicture::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    if (!FindResourceW(Instance, ResName.c_str(), RT_RCDATA)) return;
    TResourceStream stream(Instance, ResName, RT_RCDATA);
    LoadFromStream(&stream);
}

void THTMLPicture::LoadFromResourceID(HINSTANCE Instance, int32_t ResID) {
    TResourceStream stream(Instance, ResID, RT_RCDATA);
    LoadFromStream(&stream);
}

void THTMLPicture::LoadFromURL(const String& url) {
    String upper = UpperCase(url);
    if (upper.starts_with(L"RES://")) {
        FID = url;
        String name = url.substr(6);
        if (!name.empty()) LoadFromResourceName(GetModuleHandleW(nullptr), name);
    } else if (upper.starts_with(L"FILE://")) {
        FID = url;
        LoadFromFile(url.substr(7));
    } else if (!FAsynch) {
        FURL = url;
        FID = url;
    } else if (!FThreadBusy) {
        FURL = url;
        FThreadBusy = true;
        Create<TDownLoadThread>(this);
    }
}

void THTMLPicture::Assign(TPersistent* Source) {
    // Assigned to itself, a picture keeps what it holds: emptying it first
    // would leave nothing to copy.
    if (Source == this) return;
    FIsEmpty = true;
    ReleasePicture();
    FFrameCount = -1;
    FNextCount = -1;
    FTimerCount = -1;
    // Back to the first frame as the Frame property goes there, telling of
    // it while there are bytes. Those bytes are about to be replaced and are
    // not decoded again: a picture emptied by the assignment would still
    // measure them, and bytes that never decoded would stop it.
    FFrame = 1;
    if (HasBytes() && OnFrameChange) OnFrameChange(this);
    if (!Source) {
        FDatastream->Clear();
        return;
    }
    if (auto* hp = dynamic_cast<THTMLPicture*>(Source)) {
        FStretched = hp->FStretched;
        FFrame = hp->FFrame;
        FID = hp->FID;
        FDatastream->Clear();
        hp->SaveToStream(FDatastream);
        FDatastream->SetPosition(0);
        if (HasBytes()) {
            FIsEmpty = false;
            LoadPicture();
        }
        Changed(this);
    } else if (auto* pic = dynamic_cast<TPicture*>(Source)) {
        if (TGraphic* g = pic->GetGraphic()) {
            TMemoryStream ms;
            g->SaveToStream(&ms);
            ms.SetPosition(0);
            LoadFromStream(&ms);
        }
    }
}

void THTMLPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (FIsEmpty || !FGPPicture || !ACanvas) return;
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    FGPPicture->get_Width(&hmWidth);
    FGPPicture->get_Height(&hmHeight);
    HDC dc = ACanvas->GetHandle();
    if (FStretched) {
        FGPPicture->Render(dc, Rect.Left, Rect.Bottom, Rect.Right - Rect.Left, Rect.Top - Rect.Bottom, 0, 0,
                          hmWidth, hmHeight, nullptr);
    } else {
        int32_t w = MulDiv(hmWidth, GetDeviceCaps(dc, LOGPIXELSX), 2540);
        int32_t h = MulDiv(hmHeight, GetDeviceCaps(dc, LOGPIXELSY), 2540);
        FGPPicture->Render(dc, Rect.Left, Rect.Top, w, h, 0, hmHeight, hmWidth, -hmHeight, nullptr);
    }
}

int32_t THTMLPicture::GetWidth() const {
    if (!FGPPicture) return 0;
    OLE_XSIZE_HIMETRIC hm = 0;
    FGPPicture->get_Width(&hm);
    return MulDiv(hm, FLogPixX, 2540);
}

int32_t THTMLPicture::GetHeight() const {
    if (!FGPPicture) return 0;
    OLE_YSIZE_HIMETRIC hm = 0;
    FGPPicture->get_Height(&hm);
    return MulDiv(hm, FLogPixY, 2540);
}

int32_t THTMLPicture::GetMaxWidth() const {
    if (!FGPPicture) return 0;
    return FAnimMaxX ? FAnimMaxX : GetWidth();
}

int32_t THTMLPicture::GetMaxHeight() const {
    if (!FGPPicture) return 0;
    return FAnimMaxY ? FAnimMaxY : GetHeight();
}

void THTMLPicture::SetFrame(int32_t Value) {
    FFrame = Value;
    if (HasBytes()) {
        LoadPicture();
        if (OnFrameChange) OnFrameChange(this);
    }
}

void THTMLPicture::FrameNext() {
    ++FFrame;
    if (FFrame > GetFrameCount()) FFrame = 1;
}

void THTMLPicture::FramePrev() {
    --FFrame;
    // Data that is no animation counts -1 frames; stay on frame 1 then.
    if (FFrame < 1) FFrame = std::max(GetFrameCount(), 1);
}

bool THTMLPicture::Step() {
    if (GetFrameCount() < 2 || FIsEmpty) return false;
    bool changed = false;
    if (FNextCount == -1) FNextCount = GetFrameTime(FFrame);
    if (FTimerCount * 10 >= FNextCount) {
        FrameNext();
        LoadPicture();
        FNextCount += GetFrameTime(FFrame);
        changed = true;
    }
    ++FTimerCount;
    return changed;
}

// ---------------------------------------------------------------------------

THTMLPictureCache::~THTMLPictureCache() { ClearPictures(); }

THTMLPicture* THTMLPictureCache::AddPicture() {
    auto* pic = new THTMLPicture;
    Add(pic);
    return pic;
}

THTMLPicture* THTMLPictureCache::FindPicture(const String& ID) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (GetPicture(i)->GetID() == ID) return GetPicture(i);
    return nullptr;
}

void THTMLPictureCache::ClearPictures() {
    for (int32_t i = 0; i < Count(); ++i) delete GetPicture(i);
    Clear();
}

bool THTMLPictureCache::Animate() {
    bool changed = false;
    for (int32_t i = 0; i < Count(); ++i)
        if (GetPicture(i)->Step()) changed = true;
    return changed;
}

// ---------------------------------------------------------------------------

TPictureItem::TPictureItem(TCollection* Collection) : TCollectionItem(Collection), FPicture(new THTMLPicture) {}

TPictureItem::~TPictureItem() { delete FPicture; }

void TPictureItem::Assign(TPersistent* Source) {
    if (auto* item = dynamic_cast<TPictureItem*>(Source)) {
        FName = item->FName;
        FTag = item->FTag;
        FPicture->Assign(item->FPicture);
        return;
    }
    TCollectionItem::Assign(Source);
}

void TPictureItem::SetPicture(THTMLPicture* Value) { FPicture->Assign(Value); }

TPictureCollection::TPictureCollection(TComponent* AOwner)
    : TCollection(CollectionItemClass<TPictureItem>()), FOwner(AOwner) {}

bool TPictureCollection::Animate() {
    bool changed = false;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GetPicture()->Step()) changed = true;
    return changed;
}

TPictureContainer::TPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), FItems(new TPictureCollection(this)) {}

TPictureContainer::~TPictureContainer() { delete FItems; }

void TPictureContainer::SetItems(TPictureCollection* Value) {
    if (Value != FItems) FItems->Assign(Value);
}

THTMLPicture* TPictureContainer::FindPicture(const String& Name) {
    String wanted = UpperCase(Name);
    for (int i = 0; i < FItems->Count(); ++i)
        if (UpperCase(FItems->Items(i)->GetName()) == wanted) return FItems->Items(i)->GetPicture();
    return nullptr;
}

String TPictureContainer::GetVersion() const {
    const int major = 1, minor = 0, release = 0, build = 0;
    return IntToStr(major) + L"." + IntToStr(minor) + L"." + IntToStr(release) + L"." + IntToStr(build);
}
