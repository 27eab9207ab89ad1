// A picture that keeps the raw bytes of an image file and decodes them with
// GDI+ only when it is measured or drawn, so PNG alpha survives. It is the
// picture type of every Picture property of the component library; its form
// description keeps the file's bytes exactly as loaded.
#pragma once

#include "AdvGDIP.h"
#include "Graphics.h"
#include "Streams.h"

class TGDIPPicture : public TGraphic {
    T_PUBLISHED_CLASS(TGDIPPicture, TGraphic)
public:
    TGDIPPicture();
    ~TGDIPPicture() override;

    void Assign(TPersistent* Source) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    bool GetEmpty() const override { return FIsEmpty; }
    int32_t GetHeight() const override { return FHeight; }
    int32_t GetWidth() const override { return FWidth; }
    void ReadData(TStream* Stream) override;
    // The size comes from the image; setting it does nothing.
    void SetHeight(int32_t) override {}
    void SetWidth(int32_t) override {}
    void WriteData(TStream* Stream) override;

    // Failures are swallowed and leave the picture empty.
    void LoadFromFile(const String& FileName) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE) {}
    void SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&) {}

    // An RCDATA resource of the module; a missing name does nothing.
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
    // An RCDATA resource by number; a missing one raises EResNotFound.
    void LoadFromResourceID(HINSTANCE Instance, int32_t ResID);
    // "RES://name" (the program's own RCDATA resource) or "FILE://path",
    // the prefix in any letter case; other URLs do nothing.
    void LoadFromURL(const String& URL);

    // Decodes and stores the size; false when there is nothing to decode.
    bool GetImageSizes();
    void DrawImage(TGPGraphics* Graphics, int32_t X, int32_t Y);
    void DrawImageRect(TGPGraphics* Graphics, int32_t X, int32_t Y, int32_t W, int32_t H);

    String GetFileName() const { return FFileName; }
    // The bytes as loaded; to change them, load or assign (the change count
    // follows only those).
    TMemoryStream* GetDatastream() const { return FDatastream; }

    bool GetDoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    TColor GetBackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor Value) { FBackgroundColor = Value; }
    TNotifyEvent OnClear;

private:
    bool FDoubleBuffered = false;
    TColor FBackgroundColor = clNone;
    bool HasBytes() const { return FDatastream->GetSize() > 0; }
    // A GDI+ image of the held bytes; the caller frees it. Raises when the
    // memory for the image cannot be had.
    class TDecoded;
    TDecoded* Decode();
    void TakeCopy(TStream* Stream);
    void DoClear();

    String FFileName;
    TMemoryStream* FDatastream;
    bool FIsEmpty = true;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
};
