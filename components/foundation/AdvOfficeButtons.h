// The office check box: a check box whose caption is HTML-formatted text
// (links open in the shell or raise an event), drawn with the platform's
// themed check box or with the program's glyph bitmaps, over its parent's
// background.
#pragma once

#include "ActnList.h"
#include "AdvStyleIF.h"
#include "HTMLEngine.h"
#include "PictureContainer.h"
#include "StdCtrls.h"

using TAnchorClick = Delegate<void(TObject* Sender, String Anchor)>;
T_EVENT_INFO(TAnchorClick, L"Sender: TObject; Anchor: string")

class TCustomAdvOfficeCheckBox : public TCustomControl {
    T_PUBLISHED_CLASS(TCustomAdvOfficeCheckBox, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvOfficeCheckBox(TComponent* AOwner);
    ~TCustomAdvOfficeCheckBox() override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    virtual uint32_t GetVersionNr() { return (1u << 24) | (3u << 16) | (4u << 8) | 1u; }
    String GetVersion();
    void SetVersion(const String&) {}
    virtual void SetChecked(bool Value);
    virtual bool GetChecked() { return FState == cbChecked; }
    virtual void Toggle();

    TCheckBoxState GetState() const { return FState; }
    void SetState(TCheckBoxState Value);
    bool GetDown() const { return FDown; }
    void SetDown(bool Value) { FDown = Value; }
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    String GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool GetThemed() const { return FThemed; }
    void SetThemed(bool Value);
    TColor GetURLColor() const { return FURLColor; }
    void SetURLColor(TColor Value);
    TTextLayout GetButtonVertAlign() const { return FBtnVAlign; }
    void SetButtonVertAlign(TTextLayout Value);
    TLeftRight GetAlignment() const { return FAlignment; }
    void SetAlignment(TLeftRight Value);
    bool GetEllipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value);
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    int32_t GetShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int32_t Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TPictureContainer* GetPictureContainer() const { return FContainer; }
    void SetPictureContainer(TPictureContainer* Value);
    bool GetShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool Value) { FShowFocus = Value; }
    bool GetReturnIsTab() const { return FReturnIsTab; }
    void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
    TColor GetDisabledFontColor() const { return FDisabledFontColor; }
    void SetDisabledFontColor(TColor Value) { FDisabledFontColor = Value; Invalidate(); }
    // The property name is spelled so.
    bool GetTransparentChaching() const { return FTransparentCaching; }
    void SetTransparentChaching(bool Value) { FTransparentCaching = Value; }
    // Whether the parent's background is painted behind the box and caption.
    bool GetDrawBkg() const { return FDrawBkg; }
    void SetDrawBkg(bool Value) { FDrawBkg = Value; }

    // Where the box and the caption lie in the client area.
    TRect BoxRect();
    TRect CaptionRect();
    // The anchor of the caption at a client point, or "".
    String AnchorAt(int X, int Y);

    TAnchorClick OnAnchorClick;
    TAnchorClick OnAnchorEnter;
    TAnchorClick OnAnchorExit;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    const TActionLinkClassInfo* GetActionLinkClass() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

private:
    friend class TAdvOfficeCheckBoxActionLink;
    bool WMKeyUp(TMessage& Message);
    void CMMouseEnterLeave(TMessage& Message);
    bool CMDialogChar(TMessage& Message);
    bool BMSetCheck(TMessage& Message);
    void InvalidateBox();
    void InvalidatePressArea();
    void PaintParentBackground(HDC DC);
    void DrawBox(TCanvas* Canvas);
    bool DrawCaption(TCanvas* Canvas, const TRect& R, int MouseX, int MouseY, bool HitTest, TColor FontColor,
                     TColor LinkColor, String& Anchor, int& ExtentX, int& ExtentY);

    bool FAllowGrayed = false;
    bool FDown = false;
    TCheckBoxState FState = cbUnchecked;
    bool FFocused = false;
    bool FShowFocus = true;
    bool FReturnIsTab = false;
    TCustomImageList* FImages = nullptr;
    String FAnchor;
    TColor FURLColor = clBlue;
    THTMLPictureCache* FImageCache;
    TTextLayout FBtnVAlign = tlTop;
    TLeftRight FAlignment = taLeftJustify;
    bool FEllipsis = false;
    String FCaption;
    TPictureContainer* FContainer = nullptr;
    int32_t FShadowOffset = 1;
    TColor FShadowColor = clGray;
    bool FHot = false;
    TCursor FOldCursor = crDefault;
    bool FReadOnly = false;
    TBitmap* FBkgBmp;
    bool FBkgCache = false;
    bool FTransparentCaching = false;
    bool FDrawBkg = true;
    bool FGotClick = false;
    TColor FDisabledFontColor = clGray;
    bool FThemed = false;
};

class TAdvOfficeCheckBox : public TCustomAdvOfficeCheckBox {
    T_CLASS(TAdvOfficeCheckBox, TCustomAdvOfficeCheckBox)
public:
    using TCustomAdvOfficeCheckBox::TCustomAdvOfficeCheckBox;
};

class TAdvOfficeCheckBoxActionLink : public TControlActionLink {
    T_CLASS(TAdvOfficeCheckBoxActionLink, TControlActionLink)
public:
    using TControlActionLink::TControlActionLink;

protected:
    void AssignClient(TObject* AClient) override;
    void SetChecked(bool Value) override;
    void SetCaption(const String& Value) override;
    TCustomAdvOfficeCheckBox* FCheckClient = nullptr;
};
