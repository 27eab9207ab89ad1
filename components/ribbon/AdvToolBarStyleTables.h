// The values behind the named toolbar styles: for each style the settings it
// assigns, by property path, in the order it assigns them.
#pragma once

#include <cstddef>
#include <cstdint>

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
// Each named style's own assignments, by the style's name; Windows 7 has a
// scenic and a plain set (the stylers pick the table of their style).
struct TNamedStyleTables {
    TStyleTable Office2003Blue, Office2003Silver, Office2003Olive, Office2003Classic, Office2007Luna,
        Office2007Obsidian, WindowsXP, WhidbeyStyle, Office2007Silver, WindowsVista, Windows7Scenic, Windows7Plain,
        Terminal, Office2010Blue, Office2010Silver, Office2010Black;
};
const TNamedStyleTables& NamedStyleTables();

}  // namespace AdvToolBarStyleTables
