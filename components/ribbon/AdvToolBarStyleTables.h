// The values behind the named toolbar styles: for each style the settings it
// assigns, by property path, in the order it assigns them.
#pragma once

#include "AdvToolBarStylers.h"

#include <cstddef>

namespace AdvToolBarStyleTables {

struct TStyleValue {
    const wchar_t* Path;  // a styler property path, or "=CompactGlowButtonAppearance"
    int32_t Value;
};

struct TStyleTable {
    const TStyleValue* Values;
    size_t Count;
    const TStyleValue* begin() const { return Values; }
    const TStyleValue* end() const { return Values + Count; }
};

// The hot, down and checked glow colours that bsOffice2003Blue,
// bsOffice2003Silver, bsOffice2003Olive and bsWhidbeyStyle share.
TStyleTable CommonGlowTable();
// The style's own assignments (empty for bsCustom); bsWindows7 has a scenic
// and a plain set.
TStyleTable StyleTable(TToolBarStyle Style, bool Win7Scenic);

}  // namespace AdvToolBarStyleTables
