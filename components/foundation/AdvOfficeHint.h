// Office hints: one TAdvOfficeHint per form replaces the application's hint
// window with TAdvOfficeHintWindow, which shows a control's office hint
// (title, notes, picture, help line) on a gradient in the colours of the
// current style, or the plain hint text where a control has no office hint.
#pragma once

#include "AdvHintInfo.h"
#include "AdvStyleIF.h"
#include "Controls.h"
#include "Forms.h"
#include "ImgList.h"

class TAdvOfficeHint;

// Lets a control give a different office hint per position.
inline constexpr GUID IID_IOfficeHintProvider = {
    0xB7E98AA5, 0x9E7A, 0x4036, {0xBF, 0x26, 0xAB, 0x2F, 0x55, 0x7A, 0x5C, 0xDD}};
class IOfficeHintProvider : public IInterface {
public:
    virtual void GetHintInfoAt(TPoint& CursorPos, TAdvHintInfo*& HintInfo) = 0;
};

using TBeforeShowHint =
    Delegate<void(TObject* Sender, TControl* AControl, TAdvHintInfo* AHintInfo, bool& UseOfficeHint)>;
T_EVENT_INFO(TBeforeShowHint, L"Sender: TObject; AControl: TControl; AHintInfo: TAdvHintInfo; var UseOfficeHint: Boolean")

// Bands from FromColor to ToColor over R (horizontal: left to right). Fewer
// than two steps fill R plainly with FromColor.
void DrawHintGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R,
                      int32_t Steps);

class TAdvOfficeHintWindow : public THintWindow {
    T_PUBLISHED_CLASS(TAdvOfficeHintWindow, THintWindow)
public:
    explicit TAdvOfficeHintWindow(TComponent* AOwner);

    void ActivateHint(const TRect& Rect, const String& AHint) override;
    bool ShouldHideHint() override;
    void WndProc(TMessage& Message) override;

    // For a control on a ribbon toolbar: the screen point below its toolbar
    // where its tip goes. False (P unchanged) elsewhere.
    static bool TipPosition(TControl* Control, TPoint& P);
    // The office hint component serving this application: the first one
    // owned by the main form; null without.
    static TAdvOfficeHint* FindOfficeHint();

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    bool UsesOfficeLayout(TAdvOfficeHint* Hint) const;
    void SelectFont(TAdvOfficeHint* Hint);

    bool FIsPainting = false;
    bool FIsActivating = false;
};

class TAdvOfficeHint : public TComponent, public IKelmTones, public IKelmStyle {
    T_PUBLISHED_CLASS(TAdvOfficeHint, TComponent)
    T_PUBLISHED_ACCESS
public:
    // The owner must be a form holding no other office hint component.
    explicit TAdvOfficeHint(TComponent* AOwner);
    ~TAdvOfficeHint() override;

    void SetColorTones(const TColorTones& ATones) override;
    void SetComponentStyle(TKelmStyle AStyle) override;

    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    int32_t GetHintWidth() const { return FHintWidth; }
    void SetHintWidth(int32_t Value) { FHintWidth = Value; }
    String GetHintHelpText() const { return FHintHelpText; }
    void SetHintHelpText(const String& Value) { FHintHelpText = Value; }
    TGDIPPicture* GetHintHelpPicture() const { return FHintHelpPicture; }
    void SetHintHelpPicture(TGDIPPicture* Value) { FHintHelpPicture->Assign(Value); }
    TColor GetHintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    TColor GetHintColorTo() const { return FHintColorTo; }
    void SetHintColorTo(TColor Value) { FHintColorTo = Value; }
    TColor GetHintHelpLineColor() const { return FHintHelpLineColor; }
    void SetHintHelpLineColor(TColor Value) { FHintHelpLineColor = Value; }
    bool GetSystemFont() const { return FSystemFont; }
    // True also names the font as at creation; false leaves the name.
    void SetSystemFont(bool Value);
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value) { FBiDiMode = Value; }
    TCustomImageList* GetImageList() const { return FImageList; }
    void SetImageList(TCustomImageList* Value);
    String GetVersion() const;
    void SetVersion(const String&) {}
    int32_t GetVersionNr() const;

    // The hint being shown, filled before each hint.
    TAdvHintInfo* GetHintInfo() const { return FHintInfo; }
    TControl* GetHintControl() const { return FHintControl; }
    // The control lives anywhere (another form, no owner): watched.
    void SetHintControl(TControl* Value);
    bool GetUseOfficeHint() const { return FUseOfficeHint; }
    bool GetIsOfficeHint() const { return FIsOfficeHint; }

    // Run by the application before every hint.
    void AppShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo);

    TBeforeShowHint OnBeforeShowHint;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TAdvHintInfo* FHintInfo;
    TControl* FHintControl = nullptr;
    TFont* FFont;
    int32_t FHintWidth = 200;
    String FHintHelpText = L"Press F1 for more help.";
    TGDIPPicture* FHintHelpPicture;
    TColor FHintColor = clWhite;
    TColor FHintColorTo = 0xEFD9CA;
    TColor FHintHelpLineColor = 0xFFC69A;
    bool FUseOfficeHint = false;
    bool FIsOfficeHint = false;
    bool FSystemFont = true;
    TBiDiMode FBiDiMode = bdLeftToRight;
    TCustomImageList* FImageList = nullptr;
    TApplicationEvents* FAppEvents = nullptr;
};
