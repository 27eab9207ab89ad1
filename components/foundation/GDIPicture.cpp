#include "GDIPicture.h"

#include "SysUtils.h"
#include "TypInfo.h"

#include <memory>

T_PUBLISHED(TGDIPPicture) {
    P.Unit(L"GDIPicture");
    P.Prop(L"OnClear", &C::OnClear);
}

namespace {

// A stream on a movable global block holding a copy of Size bytes; the
// stream frees the block when it is released.
IStream* StreamOnGlobalCopy(const void* Data, size_t Size) {
    HGLOBAL block = AllocPictureMemory(Size ? Size : 1);
    if (!block) throw EOutOfMemory(L"Could not allocate memory for image");
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        throw EOutOfMemory(L"Could not allocate memory for image");
    }
    if (Size) memcpy(p, Data, Size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        GlobalFree(block);
        throw EOutOfMemory(L"Could not allocate memory for image");
    }
    return stream;
}

// The size of a whole uncompressed bitmap file (BITMAPINFOHEADER or a later
// header, 1 to 32 bits a pixel); false for anything else or for a file
// shorter than its pixels, which are left to GDI+.
bool BitmapFileSize(const void* Data, size_t Size, int32_t& Width, int32_t& Height) {
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    if (Size < sizeof fh + sizeof ih) return false;
    memcpy(&fh, Data, sizeof fh);
    memcpy(&ih, static_cast<const uint8_t*>(Data) + sizeof fh, sizeof ih);
    if (fh.bfType != 0x4D42 || ih.biSize < sizeof ih || ih.biPlanes != 1) return false;
    if (ih.biCompression != BI_RGB && ih.biCompression != BI_BITFIELDS) return false;
    switch (ih.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    int64_t w = ih.biWidth, h = ih.biHeight < 0 ? -int64_t(ih.biHeight) : int64_t(ih.biHeight);
    if (w <= 0 || h <= 0 || w > 0x7FFF || h > 0x7FFF) return false;
    int64_t stride = ((w * ih.biBitCount + 31) / 32) * 4;
    if (int64_t(fh.bfOffBits) + stride * h > int64_t(Size)) return false;
    Width = static_cast<int32_t>(w);
    Height = static_cast<int32_t>(h);
    return true;
}

bool StartsWithNoCase(const String& S, const wchar_t* Prefix) {
    size_t n = wcslen(Prefix);
    return S.size() >= n && UpperCase(S.substr(0, n)) == Prefix;
}

}  // namespace

TGDIPPicture::TGDIPPicture() : FDatastream(new TMemoryStream) {}

TGDIPPicture::~TGDIPPicture() { delete FDatastream; }

void TGDIPPicture::TakeCopy(TStream* Stream) {
    FDatastream->LoadFromStream(Stream);
}

void TGDIPPicture::DoClear() {
    if (OnClear) OnClear(this);
}

// GDI+ reads from the stream for as long as the image lives, so the image
// holds the stream and releases it after the image is gone.
class TGDIPPicture::TDecoded {
public:
    explicit TDecoded(IStream* S) : FStream(S), FImage(new TGPImage(S)) {}
    ~TDecoded() {
        delete FImage;
        FStream->Release();
    }
    TGPImage* get() const { return FImage; }

private:
    IStream* FStream;
    TGPImage* FImage;
};

TGDIPPicture::TDecoded* TGDIPPicture::Decode() {
    return new TDecoded(StreamOnGlobalCopy(FDatastream->Memory(), static_cast<size_t>(FDatastream->GetSize())));
}

bool TGDIPPicture::GetImageSizes() {
    if (FIsEmpty || !HasBytes()) return false;
    // An uncompressed bitmap file whose pixels are all there tells its size
    // in its header, as GDI+ would: decoding costs GDI+ a codec look-up in
    // the registry (dozens of window-server round trips under Wine).
    if (BitmapFileSize(FDatastream->Memory(), static_cast<size_t>(FDatastream->GetSize()), FWidth, FHeight))
        return true;
    std::unique_ptr<TDecoded> image(Decode());
    FWidth = static_cast<int32_t>(image->get()->GetWidth());
    FHeight = static_cast<int32_t>(image->get()->GetHeight());
    return true;
}

void TGDIPPicture::LoadFromStream(TStream* Stream) {
    if (!Stream) return;
    TakeCopy(Stream);
    FIsEmpty = false;
    GetImageSizes();
    Changed(this);
}

void TGDIPPicture::LoadFromFile(const String& FileName) {
    try {
        FDatastream->LoadFromFile(FileName);
        FIsEmpty = false;
        FFileName = FileName;
        DoClear();
        GetImageSizes();
        Changed(this);
    } catch (...) {
        // The bytes may be half read; the picture is empty now.
        FIsEmpty = true;
        CountChange();
    }
}

void TGDIPPicture::SaveToStream(TStream* Stream) {
    if (!Stream || !HasBytes()) return;
    Stream->WriteBuffer(FDatastream->Memory(), static_cast<int32_t>(FDatastream->GetSize()));
}

void TGDIPPicture::WriteData(TStream* Stream) { SaveToStream(Stream); }

void TGDIPPicture::ReadData(TStream* Stream) {
    if (!Stream) return;
    TakeCopy(Stream);
    FIsEmpty = false;
    CountChange();
}

void TGDIPPicture::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    if (!FindResourceW(Instance, ResName.c_str(), RT_RCDATA)) return;
    TResourceStream stream(Instance, ResName, RT_RCDATA);
    LoadFromStream(&stream);
}

void TGDIPPicture::LoadFromResourceID(HINSTANCE Instance, int32_t ResID) {
    TResourceStream stream(Instance, ResID, RT_RCDATA);
    LoadFromStream(&stream);
}

void TGDIPPicture::LoadFromURL(const String& URL) {
    if (StartsWithNoCase(URL, L"RES://")) {
        String name = URL.substr(6);
        if (!name.empty()) LoadFromResourceName(GetModuleHandleW(nullptr), name);
    } else if (StartsWithNoCase(URL, L"FILE://")) {
        LoadFromFile(URL.substr(7));
    }
}

void TGDIPPicture::Assign(TPersistent* Source) {
    FIsEmpty = true;
    if (!Source) {
        FDatastream->Clear();
        Changed(this);
        DoClear();
        return;
    }
    if (auto* gp = dynamic_cast<TGDIPPicture*>(Source)) {
        if (gp != this) {
            FDatastream->Clear();
            if (gp->HasBytes()) gp->SaveToStream(FDatastream);
            FDatastream->SetPosition(0);
        }
        FIsEmpty = !HasBytes();
        Changed(this);
    } else if (auto* bmp = dynamic_cast<TBitmap*>(Source)) {
        FDatastream->Clear();
        bmp->SaveToStream(FDatastream);
        FDatastream->SetPosition(0);
        FIsEmpty = false;
        Changed(this);
    } else if (auto* pic = dynamic_cast<TPicture*>(Source)) {
        FDatastream->Clear();
        if (TGraphic* g = pic->GetGraphic()) g->SaveToStream(FDatastream);
        FDatastream->SetPosition(0);
        FIsEmpty = false;
        Changed(this);
    }
    GetImageSizes();
}

void TGDIPPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (FIsEmpty || !HasBytes() || !ACanvas) return;
    std::unique_ptr<TDecoded> image(Decode());
    if (image->get()->GetFormat() == ifBMP) {
        TBitmap bmp;
        FDatastream->SetPosition(0);
        bmp.LoadFromStream(FDatastream);
        bmp.SetTransparentMode(tmAuto);
        bmp.SetTransparent(true);
        ACanvas->StretchDraw(Rect, &bmp);
        return;
    }
    FWidth = static_cast<int32_t>(image->get()->GetWidth());
    FHeight = static_cast<int32_t>(image->get()->GetHeight());
    TGPGraphics graphics(ACanvas->GetHandle());
    graphics.DrawImageRect(image->get(), Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
}

void TGDIPPicture::DrawImage(TGPGraphics* Graphics, int32_t X, int32_t Y) {
    if (FIsEmpty || !HasBytes() || !Graphics) return;
    std::unique_ptr<TDecoded> image(Decode());
    Graphics->DrawImage(image->get(), X, Y);
}

void TGDIPPicture::DrawImageRect(TGPGraphics* Graphics, int32_t X, int32_t Y, int32_t W, int32_t H) {
    if (FIsEmpty || !HasBytes() || !Graphics) return;
    std::unique_ptr<TDecoded> image(Decode());
    Graphics->DrawImageRect(image->get(), X, Y, W, H);
}
