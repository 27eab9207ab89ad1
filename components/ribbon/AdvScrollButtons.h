// The ribbon's small buttons: the windowed arrow button that scrolls tabs
// and page groups (repeating while held), the windowless button of the
// quick-access toolbar's customize and overflow places, the glow button that
// opens a drop-down menu, and the application icon button of the
// quick-access toolbar.
#pragma once

#include "AdvButtonPress.h"
#include "AdvGlowButton.h"
#include "Controls.h"
#include "Timers.h"

enum TScrollArrow { saLeft, saTop, saRight, saBottom, saNone };
T_ENUM_INFO(TScrollArrow, saLeft, saTop, saRight, saBottom, saNone);
enum TArrowStyle { asSingle, asDouble, asWithLine };
T_ENUM_INFO(TArrowStyle, asSingle, asDouble, asWithLine);

// The arrow of a scroll button (saLeft, saRight; nothing for the others)
// centred in a W by H client area, in Color.
void DrawScrollArrow(HDC DC, TScrollArrow Arrow, int32_t W, int32_t H, TColor Color);

// The colours of one state of a glow-button face.
struct TArrowButtonColors {
    TColor Color, ColorTo, ColorMirror, ColorMirrorTo, BorderColor;
    TGDIPGradient Gradient, GradientMirror;
};
// The colours of the state: disabled, else pressed, else hot, else normal;
// a pressed button in a joined row keeps the normal border.
TArrowButtonColors ArrowButtonColors(TGlowButtonAppearance* A, bool Enabled, bool Pressed, bool Hot,
                                     TButtonPosition Position);

// Paints the part of Control's parent under Control into DC (whose origin is
// Control's top-left); with Corners only the corner pixels of Position.
void PaintParentUnder(TControl* Control, HDC DC, bool CornersOnly, TButtonPosition Position);

class TAdvPageScrollButton : public TCustomControl {
    T_CLASS(TAdvPageScrollButton, TCustomControl)
public:
    explicit TAdvPageScrollButton(TComponent* AOwner);
    ~TAdvPageScrollButton() override;

    void WndProc(TMessage& Message) override;
    TScrollArrow GetScrollArrow() const { return FScrollArrow; }
    void SetScrollArrow(TScrollArrow Value);
    TButtonPosition GetButtonPosition() const { return FButtonPosition; }
    void SetButtonPosition(TButtonPosition Value) { FButtonPosition = Value; }
    TGlowButtonAppearance* GetAppearance() const { return FAppearance; }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool GetRepeatClick() const { return FRepeatClick; }
    void SetRepeatClick(bool Value) { FRepeatClick = Value; }
    bool GetMouseEnter() const { return FMouseEnter; }
    bool GetMouseDown() const { return FPress.Tracking(); }
    TTimer* GetRepeatTimer() const { return FRepeatTimer; }

    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnMouseEnter;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void AppearanceChanged(TObject*) { Invalidate(); }
    void RepeatTimerTick(TObject* Sender);
    void CMMouseEnter();
    void CMMouseLeave();

    bool FMouseEnter = false;
    TGlowButtonAppearance* FAppearance;
    bool FTransparent = false;
    TButtonPosition FButtonPosition = bpStandalone;
    TButtonPress FPress;
    TScrollArrow FScrollArrow = saLeft;
    TTimer* FRepeatTimer = nullptr;
    int32_t FInitRepeatPause = 400;
    int32_t FRepeatPause = 100;
    bool FRepeatClick = true;
};

// What a Vista button asks of the control it sits on (the quick access
// toolbar answers, which includes this unit): whether that control lies on
// glass, and to compose its glass again when the pointer leaves the button.
class IAdvVistaButtonHost {
public:
    virtual bool VistaButtonHostOnGlass() const = 0;
    virtual void VistaButtonHostRefreshGlass() = 0;
};

class TAdvVistaButton : public TGraphicControl {
    T_CLASS(TAdvVistaButton, TGraphicControl)
public:
    explicit TAdvVistaButton(TComponent* AOwner);
    ~TAdvVistaButton() override;

    void WndProc(TMessage& Message) override;
    // Public: a quick-access toolbar on glass paints its buttons itself.
    void Paint() override;
    TScrollArrow GetScrollArrow() const { return FScrollArrow; }
    void SetScrollArrow(TScrollArrow Value);
    TArrowStyle GetArrowStyle() const { return FArrowStyle; }
    void SetArrowStyle(TArrowStyle Value);
    bool GetDown() const { return FDown; }
    void SetDown(bool Value);
    TButtonPosition GetButtonPosition() const { return FButtonPosition; }
    void SetButtonPosition(TButtonPosition Value) { FButtonPosition = Value; }
    TGlowButtonAppearance* GetAppearance() const { return FAppearance; }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    bool GetMouseEnter() const { return FMouseEnter; }
    bool GetMouseDown() const { return FPress.Tracking(); }
    // Whether the button draws on the glass frame.
    bool IsOnGlassQAT() const;

    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnMouseEnter;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void AppearanceChanged(TObject*) { Invalidate(); }
    void CMMouseEnter();
    void CMMouseLeave();

    bool FMouseEnter = false;
    TGlowButtonAppearance* FAppearance;
    bool FTransparent = false;
    TButtonPosition FButtonPosition = bpStandalone;
    TButtonPress FPress;
    TScrollArrow FScrollArrow = saLeft;
    TArrowStyle FArrowStyle = asSingle;
    bool FDown = false;
};

// A glow button that opens a drop-down menu, for toolbars.
class TAdvGlowMenuButton : public TAdvCustomGlowButton {
    T_PUBLISHED_CLASS(TAdvGlowMenuButton, TAdvCustomGlowButton)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvGlowMenuButton(TComponent* AOwner);

    AdvGlowButton::TButtonLayout GetLayout() const { return FLayout; }
    using TAdvCustomGlowButton::SetLayout;
    bool GetDropDownButton() const { return FDropDownButton; }
    using TAdvCustomGlowButton::SetDropDownButton;
    TDropDownPosition GetDropDownPosition() const { return FDropDownPosition; }
    using TAdvCustomGlowButton::SetDropDownPosition;
    bool GetDropDownSplit() const { return FDropDownSplit; }
    using TAdvCustomGlowButton::SetDropDownSplit;
    TPopupMenu* GetDropDownMenu() const { return FDropDownMenu; }
    using TAdvCustomGlowButton::SetDropDownMenu;
    const TNotifyEvent& GetOnDropDown() const { return FOnDropDown; }
    void SetOnDropDown(const TNotifyEvent& Value) { FOnDropDown = Value; }

protected:
    bool IsMenuButton() override { return true; }
};

// The quick-access toolbar's application icon button (a class of its own so
// the toolbar tells it from its items).
class TAppIconGlowButton : public TAdvGlowButton {
    T_CLASS(TAppIconGlowButton, TAdvGlowButton)
public:
    using TAdvGlowButton::TAdvGlowButton;
};
