// The splitter bar painted with a two-colour banded gradient that turns to
// hot colours under the pointer, with a grip figure or a glyph and a border;
// a double click gives the neighbouring control its default size. The unit's
// band gradient and etched line routines, which dock panels, toolbars and the
// office pager use too, are declared in AdvSharedDraw.h.
#pragma once

#include "AdvSharedDraw.h"  // DrawGradient, Draw3DLine
#include "AdvStyleIF.h"
#include "ExtCtrls.h"
#include "Graphics.h"

enum TGradientDirection { gdHorizontal, gdVertical };
enum TDirectionType { dtFixed, dtAuto, dtAutoInvers };
enum TSplitterGripStyle { sgDots, sgSingleLine, sgDoubleLine, sgFlatDots, sgNone };
T_ENUM_INFO(TGradientDirection, gdHorizontal, gdVertical);
T_ENUM_INFO(TDirectionType, dtFixed, dtAuto, dtAutoInvers);
T_ENUM_INFO(TSplitterGripStyle, sgDots, sgSingleLine, sgDoubleLine, sgFlatDots, sgNone);

class TSplitterAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TSplitterAppearance, TNotifyingPersistent)
    T_PUBLISHED_ACCESS
public:
    TSplitterAppearance() = default;
    // Copies the colours, the direction and the band count, without
    // OnChange and without DirectionType.
    void Assign(TPersistent* Source) override;

    T_NOTIFYING_VALUE(TColor, Color, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorTo, RGB(192, 192, 192))
    T_NOTIFYING_VALUE(TGradientDirection, Direction, gdHorizontal)
    T_NOTIFYING_VALUE(TColor, BorderColor, clNone)
    T_NOTIFYING_VALUE(TColor, ColorHotTo, RGB(128, 128, 128))
    T_NOTIFYING_VALUE(TColor, ColorHot, clWhite)
    T_NOTIFYING_VALUE(TColor, BorderColorHot, clNone)
public:
    TDirectionType GetDirectionType() const { return FDirectionType; }
    void SetDirectionType(TDirectionType Value) { FDirectionType = Value; }
    int32_t GetSteps() const { return FSteps; }

private:
    int32_t FSteps = 64;
    TDirectionType FDirectionType = dtAuto;
};

class TAdvCustomSplitter : public TSplitter, public IKelmStyle {
    T_PUBLISHED_CLASS(TAdvCustomSplitter, TSplitter)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomSplitter(TComponent* AOwner);
    ~TAdvCustomSplitter() override;

    void SetComponentStyle(TKelmStyle AStyle) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void DblClick() override;
    // The neighbouring control the splitter resizes, or null.
    TControl* FindControl();
    uint32_t GetVersionNr() const { return (1u << 24) | (3u << 16); }
    String GetVersion() const;
    void SetVersion(const String&) {}

    TSplitterAppearance* GetAppearance() const { return FAppearance; }
    void SetAppearance(TSplitterAppearance* Value) { FAppearance->Assign(Value); }
    TBitmap* GetGlyph() const { return FGlyph; }
    void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
    TSplitterGripStyle GetGripStyle() const { return FGripStyle; }
    void SetGripStyle(TSplitterGripStyle Value);
    int32_t GetDefaultSize() const { return FDefaultSize; }
    void SetDefaultSize(int32_t Value) { FDefaultSize = Value; }
    bool GetMouseInControl() const { return FMouseInControl; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void AppearanceChanged(TObject*) { Invalidate(); }
    void GlyphChanged(TObject*) { Invalidate(); }
    void RestoreSnapped();

    TSplitterAppearance* FAppearance;
    TBitmap* FGlyph;
    bool FMouseInControl = false;
    TSplitterGripStyle FGripStyle = sgDots;
    int32_t FDefaultSize = 0;
};

class TAdvSplitter : public TAdvCustomSplitter {
    T_CLASS(TAdvSplitter, TAdvCustomSplitter)
public:
    using TAdvCustomSplitter::TAdvCustomSplitter;
};
