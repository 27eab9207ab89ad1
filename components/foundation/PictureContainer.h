// Pictures of the HTML-formatted text: THTMLPicture keeps an image file's
// bytes and decodes them with the system's OLE picture loader, stepping
// through the frames of an animated GIF; THTMLPictureCache holds the
// pictures loaded by URL; TPictureContainer is a component with a named
// collection of pictures that HTML text refers to by name.
#pragma once

#include "Classes.h"
#include "Graphics.h"
#include "Lists.h"
#include "Streams.h"
#include "Threads.h"

#include <ocidl.h>
#include <olectl.h>

class THTMLPicture;

// Serves one picture's download. Fetching over the network is not done: the
// thread starts at once, frees itself and does nothing.
class TDownLoadThread : public TThread {
    T_CLASS(TDownLoadThread, TThread)
public:
    explicit TDownLoadThread(THTMLPicture* aHTMLPicture);
    THTMLPicture* HTMLPicture;

protected:
    void Execute() override {}
};

using TDownLoadProgressEvent = Delegate<void(TObject* Sender, uint32_t dwSize, uint32_t dwTotSize)>;
using TDownLoadErrorEvent = Delegate<void(TObject* Sender, const String& err)>;
using TDownLoadCancelEvent = Delegate<void(TObject* Sender, bool& Cancel)>;

class THTMLPicture : public TGraphic {
    T_PUBLISHED_CLASS(THTMLPicture, TGraphic)
public:
    THTMLPicture();
    ~THTMLPicture() override;

    void Assign(TPersistent* Source) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    bool GetEmpty() const override { return FIsEmpty; }
    int32_t GetHeight() const override;
    int32_t GetWidth() const override;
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

    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
    void LoadFromResourceID(HINSTANCE Instance, int32_t ResID);
    // "RES://name", "FILE://path" (prefix in any letter case) load at once;
    // any other URL is left for a download.
    void LoadFromURL(const String& url);

    int32_t GetMaxWidth() const;
    int32_t GetMaxHeight() const;
    bool GetIsGIF() const;
    bool IsGIF() const { return GetIsGIF(); }
    int32_t GetFrameCount();
    int32_t FrameCount() { return GetFrameCount(); }
    // Delay of frame i (from 1) in hundredths of a second; -1 when none.
    int32_t GetFrameTime(int32_t i) const;
    int32_t GetFrame() const { return FFrame; }
    void SetFrame(int32_t Value);
    void FrameNext();
    void FramePrev();
    // One animation tick of a tenth of a second; true when the frame changed.
    bool Step();

    bool GetStretch() const { return FStretched; }
    void SetStretch(bool Value) {
        if (Value != FStretched) CountChange();
        FStretched = Value;
    }
    bool GetAsynch() const { return FAsynch; }
    void SetAsynch(bool Value) { FAsynch = Value; }
    bool GetIsDB() const { return FIsDB; }
    void SetIsDB(bool Value) { FIsDB = Value; }
    bool Busy() const { return FThreadBusy; }
    uint16_t FrameXPos() const { return FFrameXPos; }
    uint16_t FrameYPos() const { return FFrameYPos; }
    uint16_t FrameWidth() const { return FFrameXSize; }
    uint16_t FrameHeight() const { return FFrameYSize; }
    String DownLoadURL() const { return FURL; }
    TMemoryStream* GetDatastream() const { return FDatastream; }

    const String& GetID() const { return FID; }
    void SetID(const String& Value) { FID = Value; }
    TNotifyEvent OnFrameChange;
    TDownLoadProgressEvent OnDownLoadProgress;
    TDownLoadCancelEvent OnDownLoadCancel;
    TNotifyEvent OnDownLoadComplete;
    TDownLoadErrorEvent OnDownLoadError;

private:
    String FID;
    friend class TDownLoadThread;
    bool HasBytes() const { return FDatastream->GetSize() > 0; }
    const uint8_t* Bytes() const { return static_cast<const uint8_t*>(FDatastream->Memory()); }
    size_t ByteCount() const { return static_cast<size_t>(FDatastream->GetSize()); }
    // Decodes the shown frame into FGPPicture.
    void LoadPicture();
    void ReleasePicture();

    TMemoryStream* FDatastream;
    bool FIsEmpty = true;
    bool FStretched = false;
    IPicture* FGPPicture = nullptr;
    int32_t FLogPixX = 96;
    int32_t FLogPixY = 96;
    String FURL;
    bool FIsDB = false;
    bool FAsynch = true;
    bool FThreadBusy = false;
    int32_t FFrame = 1;
    int32_t FFrameCount = -1;
    uint16_t FFrameXPos = 0;
    uint16_t FFrameYPos = 0;
    uint16_t FFrameXSize = 0;
    uint16_t FFrameYSize = 0;
    uint16_t FAnimMaxX = 0;
    uint16_t FAnimMaxY = 0;
    int32_t FNextCount = -1;
    int32_t FTimerCount = -1;
};

// The pictures the HTML text loaded by URL; owns them.
class THTMLPictureCache : public TList {
    T_CLASS(THTMLPictureCache, TList)
public:
    ~THTMLPictureCache() override;
    THTMLPicture* AddPicture();
    // The first picture whose ID is exactly ID (letter case counts); null.
    THTMLPicture* FindPicture(const String& ID) const;
    THTMLPicture* GetPicture(int32_t Index) const { return static_cast<THTMLPicture*>(Get(Index)); }
    void SetPicture(int32_t Index, THTMLPicture* Value) { Put(Index, Value); }
    void ClearPictures();
    bool Animate();
};

class TPictureItem : public TCollectionItem {
    T_PUBLISHED_CLASS(TPictureItem, TCollectionItem)
public:
    explicit TPictureItem(TCollection* Collection);
    ~TPictureItem() override;
    void Assign(TPersistent* Source) override;

    THTMLPicture* GetPicture() const { return FPicture; }
    // Copies Value into the item's own picture.
    void SetPicture(THTMLPicture* Value);
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    String GetName() const { return FName; }
    void SetName(const String& Value) { FName = Value; }

private:
    THTMLPicture* FPicture;
    int32_t FTag = 0;
    String FName;
};

class TPictureCollection : public TCollection {
    T_CLASS(TPictureCollection, TCollection)
public:
    explicit TPictureCollection(TComponent* AOwner);
    TPictureItem* Add() { return static_cast<TPictureItem*>(TCollection::Add()); }
    TPictureItem* Insert(int Index) { return static_cast<TPictureItem*>(TCollection::Insert(Index)); }
    TPictureItem* Items(int Index) const { return static_cast<TPictureItem*>(GetItem(Index)); }
    bool Animate();

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TComponent* FOwner;
};

class TPictureContainer : public TComponent {
    T_PUBLISHED_CLASS(TPictureContainer, TComponent)
public:
    explicit TPictureContainer(TComponent* AOwner);
    ~TPictureContainer() override;

    // The picture of the first item named Name, letter case ignored; null.
    virtual THTMLPicture* FindPicture(const String& Name);

    TPictureCollection* GetItems() const { return FItems; }
    // Copies the items of Value; the container keeps its own collection.
    void SetItems(TPictureCollection* Value);
    String GetVersion() const;

private:
    TPictureCollection* FItems;
};
