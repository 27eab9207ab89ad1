// The values behind the named toolbar styles: for each style the settings it
// assigns, by property path, in the order it assigns them.
#pragma once

#include "AdvToolBarStylers.h"

#include <cstddef>

namespace AdvToolBarStyleTables {

// One assignment, or (Path null) a run of assignments that several styles
// share, taken in at this place.
struct TStyleValue {
    const wchar_t* Path;  // a styler property path, or "=CompactGlowButtonAppearance"
    int32_t Value;
    const TStyleValue* Rows = nullptr;
    size_t RowCount = 0;
};

struct TStyleTable {
    const TStyleValue* Values;
    size_t Count;
    // Calls Apply with every assignment in order, shared runs (which may
    // take in shared runs themselves) spelled out.
    template <class F>
    void ForEach(F&& Apply) const {
        for (size_t i = 0; i < Count; ++i) {
            const TStyleValue& v = Values[i];
            if (v.Rows)
                TStyleTable{v.Rows, v.RowCount}.ForEach(Apply);
            else
                Apply(v);
        }
    }
};

// The hot, down and checked glow colours that bsOffice2003Blue,
// bsOffice2003Silver, bsOffice2003Olive and bsWhidbeyStyle share.
TStyleTable CommonGlowTable();
// The style's own assignments (empty for bsCustom); bsWindows7 has a scenic
// and a plain set.
TStyleTable StyleTable(TToolBarStyle Style, bool Win7Scenic);

}  // namespace AdvToolBarStyleTables
