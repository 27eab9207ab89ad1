// The panel's background picture: keeps the picture file's bytes as loaded
// and draws them through the system's OLE picture object, so every format
// the system decodes can be shown.
#pragma once

#include "Graphics.h"
#include "Streams.h"

#include <ocidl.h>
#include <olectl.h>

class TAdvImage : public TGraphic {
    T_CLASS(TAdvImage, TGraphic)
public:
    TAdvImage();
    ~TAdvImage() override;

    void Assign(TPersistent* Source) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    bool GetEmpty() const override { return FIsEmpty; }
    int32_t GetHeight() const override;
    int32_t GetWidth() const override;
    void SetHeight(int32_t) override {}
    void SetWidth(int32_t) override {}
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;
    void LoadFromFile(const String& FileName) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
    void LoadFromResourceID(HINSTANCE Instance, int32_t ResID);
    // The clipboard forms are not kept.
    void LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE) {}
    void SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&) {}

    // The picture's bytes as loaded.
    TMemoryStream* GetDataStream() const { return FDatastream; }
    bool HasPicture() const { return FPicture != nullptr; }

private:
    // Decodes the data stream into the picture object; raises on failure.
    void LoadPicture();
    void ReleasePicture();

    TMemoryStream* FDatastream;
    bool FIsEmpty = true;
    IPicture* FPicture = nullptr;
    int32_t FLogPixX = 96;
    int32_t FLogPixY = 96;
};
