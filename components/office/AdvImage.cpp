#include "AdvImage.h"

#include "ExtCtrls.h"
#include "SysUtils.h"

#include <memory>

TAdvImage::TAdvImage() : FDatastream(new TMemoryStream()) {}

TAdvImage::~TAdvImage() {
    ReleasePicture();
    delete FDatastream;
}

void TAdvImage::ReleasePicture() {
    if (FPicture) FPicture->Release();
    FPicture = nullptr;
}

void TAdvImage::LoadPicture() {
    const SIZE_T size = static_cast<SIZE_T>(FDatastream->GetSize());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) throw Exception(L"Could not allocate memory for image");
    if (void* p = GlobalLock(block)) {
        FDatastream->Seek(0, soBeginning);
        FDatastream->Read(p, static_cast<int32_t>(size));
        GlobalUnlock(block);
    }
    IStream* stream = nullptr;
    HRESULT hr = CreateStreamOnHGlobal(block, TRUE, &stream);
    if (hr == -1) {
        GlobalFree(block);
        throw Exception(L"Could not create image stream");
    }
    if (!stream) {
        GlobalFree(block);
        throw Exception(L"Empty image stream created");
    }
    TScopeExit release([&] { stream->Release(); });
    ReleasePicture();
    hr = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&FPicture));
    if (hr != S_OK) {
        FPicture = nullptr;
        throw Exception(L"Could not load image. Invalid format");
    }
    if (!FPicture) throw Exception(L"Could not load image");
}

int32_t TAdvImage::GetWidth() const {
    if (!FPicture) return 0;
    OLE_XSIZE_HIMETRIC w = 0;
    FPicture->get_Width(&w);
    return MulDiv(w, FLogPixX, 2540);
}

int32_t TAdvImage::GetHeight() const {
    if (!FPicture) return 0;
    OLE_YSIZE_HIMETRIC h = 0;
    FPicture->get_Height(&h);
    return MulDiv(h, FLogPixY, 2540);
}

void TAdvImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (FIsEmpty || !FPicture) return;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    FPicture->get_Width(&w);
    FPicture->get_Height(&h);
    RECT bounds = Rect;
    FPicture->Render(ACanvas->GetHandle(), Rect.Left, Rect.Bottom, Rect.Width(), -Rect.Height(), 0, 0, w, h,
                      &bounds);
}

void TAdvImage::LoadFromStream(TStream* Stream) {
    if (!Stream) return;
    FDatastream->LoadFromStream(Stream);
    FIsEmpty = false;
    LoadPicture();
    Changed(this);
}

void TAdvImage::LoadFromFile(const String& FileName) {
    try {
        FDatastream->LoadFromFile(FileName);
        FIsEmpty = false;
        LoadPicture();
        Changed(this);
    } catch (const Exception&) {
        // An unreadable or undecodable file leaves the image empty, with no
        // bytes of it left to be saved.
        FDatastream->Clear();
        FIsEmpty = true;
        ReleasePicture();
    }
}

void TAdvImage::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    std::unique_ptr<TResourceStream> res(new TResourceStream(Instance, ResName, RT_RCDATA));
    LoadFromStream(res.get());
}

void TAdvImage::LoadFromResourceID(HINSTANCE Instance, int32_t ResID) {
    std::unique_ptr<TResourceStream> res(new TResourceStream(Instance, ResID, RT_RCDATA));
    LoadFromStream(res.get());
}

void TAdvImage::SaveToStream(TStream* Stream) {
    if (Stream) FDatastream->SaveToStream(Stream);
}

void TAdvImage::ReadData(TStream* Stream) {
    FDatastream->LoadFromStream(Stream);
    FIsEmpty = false;
    LoadPicture();
}

void TAdvImage::WriteData(TStream* Stream) { FDatastream->SaveToStream(Stream); }

void TAdvImage::Assign(TPersistent* Source) {
    if (Source == this) return;
    FIsEmpty = true;
    ReleasePicture();
    // Nothing or an empty picture given: none of the old picture is left to
    // be saved or shown, and the holders repaint.
    auto clear = [this] {
        FDatastream->Clear();
        Changed(this);
    };
    if (!Source) return clear();
    if (auto* image = dynamic_cast<TAdvImage*>(Source)) {
        if (image->GetEmpty()) return clear();
        FDatastream->LoadFromStream(image->FDatastream);
        FIsEmpty = false;
        LoadPicture();
        Changed(this);
        return;
    }
    TGraphic* graphic = nullptr;
    if (auto* img = dynamic_cast<TImage*>(Source)) graphic = img->GetPicture()->GetGraphic();
    else if (auto* pic = dynamic_cast<TPicture*>(Source)) graphic = pic->GetGraphic();
    else graphic = dynamic_cast<TGraphic*>(Source);
    if (!graphic || graphic->GetEmpty()) return clear();
    // The graphic's own file form, decoded at once: the image draws and
    // reports its size like one loaded from a file.
    TMemoryStream bytes;
    graphic->SaveToStream(&bytes);
    bytes.Seek(0, soBeginning);
    FDatastream->LoadFromStream(&bytes);
    FIsEmpty = false;
    LoadPicture();
    Changed(this);
}
