// The ribbon form: a top-level form whose caption area belongs to the
// toolbar pager placed on it. Without desktop composition the form drops the
// system caption (the pager draws the title, the caption buttons and moves
// the window) and keeps the sizing frame; it draws a thin border in the
// styler's form border colour.
#pragma once

#include "AdvStyleIF.h"
#include "Forms.h"

class TAdvToolBarPager;

class TAdvToolBarForm : public TForm {
    T_CLASS(TAdvToolBarForm, TForm)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvToolBarForm(TComponent* AOwner);
    TAdvToolBarForm(TComponent* AOwner, int Dummy);

    void Loaded() override;

    // The first direct child that is a toolbar pager (null when none).
    TAdvToolBarPager* GetPager() const;

    bool GetSubclassAsRibbon() const { return FSubClassAsRibbon; }
    void SetSubclassAsRibbon(bool Value);
    bool GetNoDropShadow() const { return FNoDropShadow; }
    void SetNoDropShadow(bool Value) { FNoDropShadow = Value; }
    bool GetSingleBorder() const { return FSingleBorder; }
    void SetSingleBorder(bool Value) { FSingleBorder = Value; }
    bool GetThickBorder() const { return FThickBorder; }
    void SetThickBorder(bool Value);
    bool GetSizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    TColor GetSizeGripColor() const { return FSizeGripColor; }
    void SetSizeGripColor(TColor Value);
    bool GetIsAeroVista() const { return FIsAeroVista; }
    // Applies a colour-tone set (the flat look); an empty set leaves it.
    void SetColorTones(const TColorTones& ATones);
    void LeaveTonesMode();
    bool GetItones() const { return FItones; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    void InitRibbonForm();
    // The border colour: the pager's styler's form border colour, else grey.
    TColor BorderColor() const;

    bool FIsAeroVista = false;
    bool FSubClassAsRibbon = true;
    bool FNoDropShadow = false;
    bool FSingleBorder = false;
    bool FThickBorder = false;
    bool FSizeGrip = false;
    bool FItones = false;
    bool FItonesBeingSet = false;
    bool FCreated = false;
    bool FIsWin7 = false;
    TColor FSizeGripColor = 0x00F2BC00;
    TColor FBorderClr = clNone;
};
