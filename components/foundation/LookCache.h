// Pictures drawn once per look and copied at each paint, for controls that
// show their few looks (plain, hot, down, checked, ...) again and again.
#pragma once

#include "Graphics.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Keeps a control's most recent looks as bitmaps. The caller's key holds
// everything the picture's pixels depend on, by value, so a changed property
// finds no entry and draws anew. The bitmap is made compatible with the
// context it is copied to, and the kind of that context's bitmap (and the
// picture's size) is part of the key: what GDI draws on a window's double
// buffer need not match what it draws on a DIB. The picture must cover its
// whole rectangle, so what lay below never shows through a copy.
class TLookCache {
public:
    explicit TLookCache(size_t Capacity) : FCapacity(Capacity) {}
    ~TLookCache();
    TLookCache(const TLookCache&) = delete;
    TLookCache& operator=(const TLookCache&) = delete;
    // Copies the picture of Key into R of Canvas, drawing it with Paint (on a
    // canvas whose origin is R's top-left) first when the key is new; false,
    // with nothing drawn, when the cache is off, R is empty or no bitmap can
    // be had.
    bool Draw(TCanvas* Canvas, std::vector<uint32_t> Key, const TRect& R,
              const std::function<void(TCanvas*)>& Paint);
    void Clear();
    int Count() const { return static_cast<int>(FLooks.size()); }

private:
    struct TLook {
        std::vector<uint32_t> Key;
        HBITMAP Bitmap = nullptr;
    };
    // The most recently used first.
    std::vector<TLook> FLooks;
    size_t FCapacity;
    // The memory context a look is copied from, made at the first copy and
    // kept: making one at every copy costs more than the copy itself. A
    // look is selected into it only for its copy.
    std::unique_ptr<TMemoryDC> FCopyDC;
};

// Whether look caches draw through their pictures: off, every picture is
// painted straight (tests compare the two ways). One switch for the process.
bool LookCacheEnabled();
// The test seam of that switch; true is the program's case.
void SetLookCacheEnabled(bool Value);
// Sets the switch for its lifetime and puts the earlier state back.
using TLookCacheStandIn = TStandIn<bool, LookCacheEnabled, SetLookCacheEnabled>;
