// The spacing of a control: Margins, the space kept around it when its
// parent aligns it (used only while its AlignWithMargins is on), and
// Padding, the space a container keeps inside its client area for the
// children it aligns. Both tell their control of every change (OnChange),
// which realigns.
#pragma once

#include "Classes.h"
#include "Graphics.h"

class TMargins : public TPersistent {
    T_PUBLISHED_CLASS(TMargins, TPersistent)
    T_PUBLISHED_ACCESS
public:
    // Owner is the control the margins belong to (for GetNamePath); each
    // side starts at 3.
    explicit TMargins(TPersistent* AOwner) : TMargins(AOwner, 3) {}
    void Assign(TPersistent* Source) override;

    int32_t GetLeft() const { return FLeft; }
    void SetLeft(int32_t Value) { SetBounds(Value, FTop, FRight, FBottom); }
    int32_t GetTop() const { return FTop; }
    void SetTop(int32_t Value) { SetBounds(FLeft, Value, FRight, FBottom); }
    int32_t GetRight() const { return FRight; }
    void SetRight(int32_t Value) { SetBounds(FLeft, FTop, Value, FBottom); }
    int32_t GetBottom() const { return FBottom; }
    void SetBottom(int32_t Value) { SetBounds(FLeft, FTop, FRight, Value); }
    // Sets all four sides and tells of the change once (only when one
    // changed).
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);

    // Rect grown (margins) or shrunk (padding) by the four sides.
    TRect Inflate(const TRect& Rect) const {
        return TRect(Rect.Left - FLeft, Rect.Top - FTop, Rect.Right + FRight, Rect.Bottom + FBottom);
    }
    TRect Deflate(const TRect& Rect) const {
        return TRect(Rect.Left + FLeft, Rect.Top + FTop, Rect.Right - FRight, Rect.Bottom - FBottom);
    }

    TNotifyEvent OnChange;

protected:
    TMargins(TPersistent* AOwner, int32_t Default)
        : FOwner(AOwner), FLeft(Default), FTop(Default), FRight(Default), FBottom(Default) {}
    virtual void Change();
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
    int32_t FLeft, FTop, FRight, FBottom;
};

// Padding: the same four sides, each starting at 0.
class TPadding : public TMargins {
    T_PUBLISHED_CLASS(TPadding, TMargins)
public:
    explicit TPadding(TPersistent* AOwner) : TMargins(AOwner, 0) {}
};
