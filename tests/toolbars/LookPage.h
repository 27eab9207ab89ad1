// What a toolbar's paint reads from outside, set by a test: the page it sits
// on and its styler.
#pragma once

#include "AdvToolBar.h"
#include "AdvToolBarDraw.h"
#include "AdvToolBarStyler.h"
#include "Controls.h"
#include "GDIPicture.h"
#include "Graphics.h"
#include "Streams.h"

// A page of a ribbon as its groups see it: a flat colour, and the tones,
// tab group, glass and ribbon paint context a pager would give it.
class TLookPage : public TCustomControl, public IAdvToolBarPage, public IRibbonPaintContextOwner {
public:
    using TCustomControl::TCustomControl;
    int ToolBarIndexOf(TAdvCustomToolBar*) override { return 0; }
    void MoveToolBarTo(TAdvCustomToolBar*, int) override {}
    TToolBarAppearance* PageTonesToolBarAppearance() override { return Tones; }
    TColor PageTonesCaptionTextColor() override { return clYellow; }
    TGroupAppearance* PageTabGroupAppearance() override { return TabGroup; }
    bool PageOnGlass() override { return Glass; }
    TGDIPPicture* PageOptionPicture(bool) override { return OptionPicture; }
    // The page draws one colour everywhere.
    TColor PageColorAt(int, int) override { return Face; }
    const TRibbonPaintContext& RibbonPaintContext() const override { return Ribbon; }

    TColor Face = static_cast<TColor>(0x00C08040);
    TToolBarAppearance* Tones = nullptr;
    TGroupAppearance* TabGroup = nullptr;
    bool Glass = false;
    TRibbonPaintContext Ribbon;
    TGDIPPicture* OptionPicture = nullptr;

protected:
    void Paint() override {
        FCanvas->GetBrush()->SetColor(Face);
        FCanvas->FillRect(GetClientRect());
    }
};

// A styler whose corners and bevel a test sets.
class TLookStyler : public TCustomAdvToolBarStyler {
public:
    using TCustomAdvToolBarStyler::TCustomAdvToolBarStyler;
    using TCustomAdvToolBarStyler::SetBevel;
    using TCustomAdvToolBarStyler::SetRoundEdges;
};

// Loads an option indicator picture as a pager makes one: a 9 x 9 bitmap
// whose bottom-left colour (fuchsia) is left out, with a navy Mark on it.
inline void LoadOptionPicture(TGDIPPicture& Picture, const TRect& Mark) {
    TBitmap bmp;
    bmp.SetSize(9, 9);
    bmp.GetCanvas()->GetBrush()->SetColor(clFuchsia);
    bmp.GetCanvas()->FillRect(TRect(0, 0, 9, 9));
    bmp.GetCanvas()->GetBrush()->SetColor(clNavy);
    bmp.GetCanvas()->FillRect(Mark);
    TMemoryStream data;
    bmp.SaveToStream(&data);
    data.SetPosition(0);
    Picture.LoadFromStream(&data);
}
