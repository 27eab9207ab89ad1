// Image lists: equally sized images in a common-controls image list
// (ImageList_*), drawn enabled or in the embossed disabled look, with change
// links through which the controls that show them hear of changes.
#pragma once

#include "Classes.h"
#include "Graphics.h"

#include <commctrl.h>

#include <vector>

class TCustomImageList;

// How Draw puts an image down: dsNormal over BkColor (transparent while
// BkColor is clNone), dsTransparent always transparent, dsFocus and
// dsSelected blended with BlendColor (25 and 50 per cent; clNone: the
// system's highlight colour). itMask draws the image's mask instead.
enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };
T_ENUM_INFO(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent);
T_ENUM_INFO(TImageType, itImage, itMask);
// One of the four overlay slots (0..3).
using TOverlay = uint8_t;

// A control's subscription to an image list's changes. Registered with
// TCustomImageList::RegisterChanges; a link that goes away unregisters
// itself, and a list that goes away clears the links' Sender.
class TChangeLink : public TObject {
    T_CLASS(TChangeLink, TObject)
public:
    TChangeLink() = default;
    ~TChangeLink() override;

    TCustomImageList* GetSender() const { return FSender; }
    void SetSender(TCustomImageList* Value) { FSender = Value; }
    // Fires OnChange with the list as Sender.
    virtual void Change();

    TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
    T_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(int32_t AWidth, int32_t AHeight);
    ~TCustomImageList() override;

    // Copies the size and the images of another list.
    void Assign(TPersistent* Source) override;

    // Changing the size drops every image.
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value);
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t Value);
    // Whether images keep a mask (transparent parts); takes effect when the
    // list's handle is made.
    bool GetMasked() const { return FMasked; }
    void SetMasked(bool Value);
    int32_t GetAllocBy() const { return FAllocBy; }
    void SetAllocBy(int32_t Value) { FAllocBy = Value > 0 ? Value : 1; }
    int GetCount() const;

    // The ImageList_* handle, made on demand; owned by the list.
    HIMAGELIST GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    // Add one image, or several from a strip as wide as several images;
    // return the index of the first. Mask: a monochrome bitmap whose white
    // pixels are transparent. AddMasked makes MaskColor transparent (clDefault:
    // the bitmap's bottom-left colour) and leaves the given bitmap untouched.
    // EInvalidOperation "Unable to insert an image" when the list refuses.
    int Add(TBitmap* Image, TBitmap* Mask);
    int AddMasked(TBitmap* Image, TColor MaskColor);
    int AddIcon(TIcon* Image);
    // EInvalidOperation "Invalid ImageList Index" outside 0..Count-1.
    void Delete(int Index);
    void Clear();

    TDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle Value);
    TImageType GetImageType() const { return FImageType; }
    void SetImageType(TImageType Value);
    TColor GetBkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    TColor GetBlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor Value);

    // Draws image Index at (X, Y) in the list's DrawingStyle and ImageType;
    // nothing for an index outside the list. Disabled: the image's
    // non-white pixels as an embossed shape in clBtnShadow over
    // clBtnHighlight.
    void Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, bool Enabled = true);
    void Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
              bool Enabled = true);
    // Makes image ImageIndex overlay number Overlay (0..3); false for an
    // index or slot outside the list.
    bool Overlay(int ImageIndex, TOverlay Overlay);
    // Draws image Index with overlay Overlay on top of it.
    void DrawOverlay(TCanvas* Canvas, int32_t X, int32_t Y, int ImageIndex, TOverlay Overlay, bool Enabled = true);
    // Image Index drawn at the list's size onto Image (its transparent parts
    // keep what Image had); false for an index outside the list.
    bool GetBitmap(int Index, TBitmap* Image);

    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);

    // New at every change of what the list draws (NextChangeCount), made
    // through the list's members; images changed through the handle itself
    // are not seen.
    uint64_t GetChangeCount() const { return FChangeCount; }

    TNotifyEvent OnChange;

protected:
    // Tells every change link, then OnChange.
    virtual void Change();

private:
    void FreeHandle();
    int CheckAdded(int Index);
    // Draws image Index (with image Overlay over it when not -1).
    void DoDraw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, TDrawingStyle Style, TImageType Type, int Overlay,
                bool Enabled);
    void ImageCoverage(int Index, int Overlay, std::vector<bool>& Covered);

    HIMAGELIST FHandle = nullptr;
    int32_t FWidth = 16;
    int32_t FHeight = 16;
    bool FMasked = true;
    int32_t FAllocBy = 4;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    int FOverlays[4] = {-1, -1, -1, -1};
    std::vector<TChangeLink*> FLinks;
    uint64_t FChangeCount = NextChangeCount();
};

class TImageList : public TCustomImageList {
    T_PUBLISHED_CLASS(TImageList, TCustomImageList)
public:
    using TCustomImageList::TCustomImageList;
};
