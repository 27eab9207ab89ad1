#include "AdvOfficePagerStylers.h"

#include "TypInfo.h"

using namespace AdvOfficePagerStylers;

namespace {

// Four colours of a face: the upper half from and to, the lower (mirror)
// half from and to.
struct TFace {
    TColor Color, ColorTo, Mirror, MirrorTo;
};

struct TTabBorders {
    TColor Normal, Disabled, Hot, Selected, SelectedHot;
};

struct TTabTexts {
    TColor Normal, Hot, Selected, Disabled;
};

// Normal is taken only where the row's SetHighLight says so.
struct TTabHighLights {
    TColor Normal, Selected, SelectedHot, Down, Hot;
};

struct TTabRow {
    TColor Background, BackgroundTo;
    TTabBorders Border;
    TTabTexts Text;
    TFace Selected, Disabled, Hot;
    TColor Shadow;
    TTabHighLights HighLight;
};

struct TPageRow {
    TColor Border;
    TFace Face;
};

struct TGlowState {
    TFace Face;
    TColor Border;
};

// Checked.Border is taken only where the row's SetGlowBorderChecked says so.
struct TGlowRow {
    TGlowState Normal, Hot, Down, Checked;
};

// One named style: every value a style assigns, in the order it assigns
// them. A style that does not set a value leaves the previous style's.
struct TPagerStyleRow {
    TTabRow Tab;
    bool RoundEdges;
    TPageRow Page;
    TGlowRow Glow;
    int BlendFactor;
    TGDIPGradient GradientHot;
    bool SetHighLight;
    bool SetGlowBorderChecked;
    bool RoundEdgesFirst;  // round edges set before the tab colours, not after them
};

// Disabled tabs in most styles.
constexpr TFace kWhiteSilver = {clWhite, clSilver, clWhite, clSilver};

// Glow-button states that several styles share: the Office 2007 ones, the
// Office 2010 ones, and the faces of the Office 2003 ones (whose borders
// differ).
constexpr TGlowState kLunaGlowHot = {{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF}, 0x99CEDB};
constexpr TGlowState kLunaGlowDown = {{0x76AFF1, 0x4190F3, 0x0E72F1, 0x4C9FFD}, 0x45667B};
constexpr TGlowState kLunaGlowChecked = {{0xB5DBFB, 0x78C7FE, 0x9FEBFD, 0x56B4FE}, 0x45667B};
constexpr TGlowState k2010GlowHot = {{0xDAF9FF, 0x98E4FD, 0x6AD6FD, 0xB5EFFF}, 0x58C8F6};
constexpr TGlowState k2010GlowDown = {{0x7ED9F9, 0x4EC1F5, 0x4EC1F5, 0x8DE4FB}, 0x2D9FE5};
constexpr TGlowState k2010GlowChecked = {{0xAEE9FD, 0x7ED7FA, 0x7ED7FA, 0xAEE9FD}, 0x3EAEEE};
constexpr TFace k2003GlowHotFace = {0xDCFFFF, 0x5BC0F7, 0x5BC0F7, 0xDCFFFF};
constexpr TFace k2003GlowDownFace = {0x087FE8, 0x7CDAF7, 0x7CDAF7, 0x087FE8};
constexpr TFace k2003GlowCheckedFace = {0x3FABF5, 0xBAF1FE, 0xBAF1FE, 0x3FABF5};

const TPagerStyleRow kRows[16] = {
    // psOffice2003Blue
    {.Tab = {.Background = 0xE4AE88, .BackgroundTo = 0xFADAC4,
             .Border = {clNone, clNone, clHighlight, clBlack, 0x60CCF9},
             .Text = {clBlack, clBlack, clBlack, clGray},
             .Selected = {0xFCDCC4, 0xFAF1E9, 0xFAF1E9, 0xFAF1E9},
             .Disabled = kWhiteSilver,
             .Hot = {0xCCF4FF, 0xCCF4FF, 0xCCF4FF, 0x91D0FF},
             .Shadow = 0xC9A078,
             .HighLight = {0xFCE8D9, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFFF2E5}},
     .RoundEdges = true,
     .Page = {.Border = 0x962D00, .Face = {0xFADAC4, 0xFADAC4, 0xFADAC4, 0xFADAC4}},
     .Glow = {.Normal = {{0xFCE1CB, 0xE0A57D, 0xE0A57D, 0xFCE1CB}, 0x962D00},
              .Hot = {k2003GlowHotFace, 0x000080},
              .Down = {k2003GlowDownFace, 0x000080},
              .Checked = {k2003GlowCheckedFace, 0x000080}},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = true, .SetGlowBorderChecked = false, .RoundEdgesFirst = true},
    // psOffice2003Silver
    {.Tab = {.Background = 0xD8C8C6, .BackgroundTo = 0xEEE3E2,
             .Border = {clNone, clNone, clHighlight, 0x947C7C, 0x60CCF9},
             .Text = {clBlack, clBlack, clBlack, clGray},
             .Selected = {0xF6EEED, 0xECE1E0, 0xECE1E0, 0xE6DADA},
             .Disabled = kWhiteSilver,
             .Hot = {0xCCF4FF, 0xCCF4FF, 0xCCF4FF, 0x91D0FF},
             .Shadow = 0xB5A3A1,
             .HighLight = {0xF7F3F3, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xF9F5F5}},
     .RoundEdges = true,
     .Page = {.Border = 0x947C7C, .Face = {0xECE1E0, 0xECE1E0, 0xECE1E0, 0xECE1E0}},
     .Glow = {.Normal = {{0xECE1E0, 0xB8A5A5, 0xB8A5A5, 0xECE1E0}, 0x947C7C},
              .Hot = {k2003GlowHotFace, 0x6F4B4B},
              .Down = {k2003GlowDownFace, 0x6F4B4B},
              .Checked = {k2003GlowCheckedFace, 0x6F4B4B}},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = true, .SetGlowBorderChecked = false, .RoundEdgesFirst = true},
    // psOffice2003Olive
    {.Tab = {.Background = 0x94D9CF, .BackgroundTo = 0xCFF0EA,
             .Border = {clNone, clNone, clHighlight, 0x588060, 0x60CCF9},
             .Text = {clBlack, clBlack, clBlack, clGray},
             .Selected = {0xD5F0E6, 0xC5E8DE, 0xC5E8DE, 0xB6E0D6},
             .Disabled = kWhiteSilver,
             .Hot = {0xCCF4FF, 0xCCF4FF, 0xCCF4FF, 0x91D0FF},
             .Shadow = 0x8CBFB5,
             .HighLight = {0xE4F6F2, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xEBF8F5}},
     .RoundEdges = true,
     .Page = {.Border = 0x588060, .Face = {0xCFF0EA, 0xCFF0EA, 0xCFF0EA, 0xCFF0EA}},
     .Glow = {.Normal = {{0xCFF0EA, 0x8CC0B1, 0x8CC0B1, 0xCFF0EA}, 0x588060},
              .Hot = {k2003GlowHotFace, 0x385D3F},
              .Down = {k2003GlowDownFace, 0x385D3F},
              .Checked = {k2003GlowCheckedFace, 0x385D3F}},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = true, .SetGlowBorderChecked = false, .RoundEdgesFirst = true},
    // psOffice2003Classic
    {.Tab = {.Background = 0xD9D9D9, .BackgroundTo = 0xF2F2F2,
             .Border = {clNone, clNone, 0x808080, 0x808080, 0xB59285},
             .Text = {clBlack, clBlack, clBlack, clGray},
             .Selected = {clWhite, 0xF3F3F3, 0xF3F3F3, 0xECECEC},
             .Disabled = kWhiteSilver,
             .Hot = {0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0xC6ADA4},
             .Shadow = 0xB3B3B3,
             .HighLight = {0xF7F7F7, 0xB59285, 0xE2D4CE, 0xD8C6BE, 0xF2F2F2}},
     .RoundEdges = true,
     .Page = {.Border = 0x808080, .Face = {0xF2F2F2, 0xF2F2F2, 0xF2F2F2, 0xF2F2F2}},
     .Glow = {.Normal = {{clWhite, 0xD8D8D8, 0xD8D8D8, clWhite}, 0x808080},
              .Hot = {{0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0xD2BDB6}, 0x6F4B4B},
              .Down = {{0xB59285, 0xB59285, 0xB59285, 0xB59285}, 0x6F4B4B},
              .Checked = {{0xD8D5D4, 0xD8D5D4, 0xD8D5D4, 0xD8D5D4}, 0x808080}},
     .BlendFactor = 80, .GradientHot = ggVertical,
     .SetHighLight = true, .SetGlowBorderChecked = false, .RoundEdgesFirst = true},
    // psOffice2007Luna
    {.Tab = {.Background = 0xFFDBBF, .BackgroundTo = clNone,
             .Border = {clNone, clNone, 0xEABC99, 0xE3B28D, 0x60CCF9},
             .Text = {0x8B4215, 0x8B4215, 0x8B4215, clGray},
             .Selected = {0xFEF6F0, 0xFAF1E9, 0xFAF1E9, 0xF6EAE0},
             .Disabled = kWhiteSilver,
             .Hot = {0xDDE5E4, 0xFFDEC5, 0xD5DFDD, 0xA3D3E1},
             .Shadow = 0xE8C7AE,
             .HighLight = {0xFFFABF, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFDF4ED}},
     .RoundEdges = true,
     .Page = {.Border = 0xE3B28D, .Face = {0xFAF1E9, 0xEDD8C7, 0xEDD8C7, 0xFFF2E7}},
     .Glow = {.Normal = {{0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0}, 0xE0B99B},
              .Hot = kLunaGlowHot,
              .Down = kLunaGlowDown,
              .Checked = kLunaGlowChecked},
     .BlendFactor = 50, .GradientHot = ggRadial,
     .SetHighLight = true, .SetGlowBorderChecked = true, .RoundEdgesFirst = false},
    // psOffice2007Obsidian
    {.Tab = {.Background = 0x535353, .BackgroundTo = clNone,
             .Border = {clNone, clNone, 0x9D9D9D, 0x4C4C4C, 0x60CCF9},
             .Text = {clWhite, clBlack, clBlack, clGray},
             .Selected = {0xF2F1F0, 0xE6E3E1, 0xE6E3E1, 0xD9D5D2},
             .Disabled = kWhiteSilver,
             .Hot = {0xE6E6E6, 0xD9F2FF, 0xCCCCCC, 0x9DE2FF},
             .Shadow = 0x3F3F3F,
             .HighLight = {0xE9E9E9, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xF2F2F2}},
     .RoundEdges = true,
     .Page = {.Border = 0x4C4C4C, .Face = {0xE6E3E1, 0xD9D5D2, 0xD9D5D2, 0xF2F1F0}},
     .Glow = {.Normal = {{0xF2F1F0, 0xE1DEDB, 0xD6D1CD, 0xE8E5E2}, 0x9C9592},
              .Hot = kLunaGlowHot,
              .Down = kLunaGlowDown,
              .Checked = kLunaGlowChecked},
     .BlendFactor = 50, .GradientHot = ggRadial,
     .SetHighLight = true, .SetGlowBorderChecked = true, .RoundEdgesFirst = true},
    // psWindowsXP
    {.Tab = {.Background = clBtnFace, .BackgroundTo = clBtnFace,
             .Border = {clNone, clNone, clHighlight, clBlack, clHighlight},
             .Text = {clBlack, clBlack, clBlack, clGray},
             .Selected = {0xEFD3C6, clBtnFace, clBtnFace, clBtnFace},
             .Disabled = {clWhite, clBtnFace, clWhite, clBtnFace},
             .Hot = {0xEFD3C6, 0xEFD3C6, 0xEFD3C6, 0xEFD3C6},
             .Shadow = 0xBFA99E,
             .HighLight = {0xFFFABF, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFDF4ED}},
     .RoundEdges = false,
     .Page = {.Border = clBlack, .Face = {clBtnFace, clBtnFace, clBtnFace, clBtnFace}},
     .Glow = {.Normal = {{clWhite, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC}, 0xB9D8DC},
              .Hot = {{0xEFD3C6, 0xEFD3C6, 0xEFD3C6, 0xEFD3C6}, clHighlight},
              .Down = {{0xB59284, 0xB59284, 0xB59284, 0xB59284}, clHighlight},
              .Checked = {{0xB9D8DC, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC}, clBlack}},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = true, .SetGlowBorderChecked = true, .RoundEdgesFirst = true},
    // psWhidbey
    {.Tab = {.Background = 0xD7E2E5, .BackgroundTo = 0xF2F7F8,
             .Border = {clNone, clNone, 0x6F4B4B, 0x99A8AC, 0x60CCF9},
             .Text = {clBlack, clBlack, clBlack, clGray},
             .Selected = {clWhite, 0xF7F8F9, 0xF7F8F9, 0xEEF2F3},
             .Disabled = kWhiteSilver,
             .Hot = {0xE2B598, 0xE2B598, 0xE2B598, 0xD6A078},
             .Shadow = 0xB5C2C5,
             .HighLight = {0xF9FBFB, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xF7F4F2}},
     .RoundEdges = true,
     .Page = {.Border = 0x99A8AC, .Face = {0xF2F7F8, 0xF2F7F8, 0xF2F7F8, 0xF2F7F8}},
     .Glow = {.Normal = {{0xF5F8F9, 0xD3DEE1, 0xD3DEE1, 0xF5F8F9}, 0x99A8AC},
              .Hot = {{0xE2B598, 0xE2B598, 0xE2B598, 0xE2B598}, 0x6F4B4B},
              .Down = {{0xD6A078, 0xD6A078, 0xD6A078, 0xD6A078}, 0x6F4B4B},
              .Checked = {{0xE7CBB8, 0xE7CBB8, 0xE7CBB8, 0xE7CBB8}, 0x6F4B4B}},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = true, .SetGlowBorderChecked = false, .RoundEdgesFirst = true},
    // psCustom:: no row
    {},
    // psOffice2007Silver
    {.Tab = {.Background = 0xEEE8E4, .BackgroundTo = clNone,
             .Border = {clNone, clNone, 0xCCC3BE, 0xB1A9A5, 0x60CCF9},
             .Text = {0x5C534C, 0x5C534C, 0x5C534C, clGray},
             .Selected = {0xFBFAF9, 0xF4F1EF, 0xF4F1EF, 0xECE7E4},
             .Disabled = kWhiteSilver,
             .Hot = {0xE6E6E6, 0xD9F2FF, 0xD5DFDD, 0xA3D3E1},
             .Shadow = 0xCFC7C2,
             .HighLight = {0xFDFCFB, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFBFAF9}},
     .RoundEdges = true,
     .Page = {.Border = 0xB1A9A5, .Face = {0xF7F5F4, 0xF0ECE9, 0xF0ECE9, 0xFBFAF9}},
     .Glow = {.Normal = {{0xF6F3F1, 0xEBE6E2, 0xE4DDD8, 0xF3F0ED}, 0xB4ABA5},
              .Hot = kLunaGlowHot,
              .Down = kLunaGlowDown,
              .Checked = kLunaGlowChecked},
     .BlendFactor = 50, .GradientHot = ggRadial,
     .SetHighLight = true, .SetGlowBorderChecked = true, .RoundEdgesFirst = true},
    // psWindowsVista
    {.Tab = {.Background = 0xFDF8F1, .BackgroundTo = 0xFCEFD5,
             .Border = {clNone, clNone, 0xFBD7A3, 0xDBBC8B, 0xF9C178},
             .Text = {clBlack, clBlack, clBlack, clGray},
             .Selected = {0xFEF9F0, 0xFDF0D7, 0xFDF0D7, 0xFCE9C4},
             .Disabled = kWhiteSilver,
             .Hot = {0xFFFDF9, 0xFFFAF0, 0xFEF6E6, 0xFDEFD3},
             .Shadow = 0xE3D1B4,
             .HighLight = {0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFFFBF4}},
     .RoundEdges = false,
     .Page = {.Border = 0xDBBC8B, .Face = {0xFFFDF9, 0xFEF7EC, 0xFEF7EC, 0xFFFDF9}},
     .Glow = {.Normal = {{0xFFFDF9, 0xFFFAF0, 0xFEF0D7, 0xFDE7C2}, 0xFCF1D7},
              .Hot = {{0xFFFAF0, 0xFEF3DC, 0xFDE7BD, 0xFBD79C}, 0xFBD7A3},
              .Down = {{0xFCEFD5, 0xFCE4B8, 0xFAD8A0, 0xF9CC86}, 0xDBBC8B},
              .Checked = {{0xFEF6E6, 0xFDEFD3, 0xFCE3B2, 0xF9D18F}, 0xDBBC8B}},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = false, .SetGlowBorderChecked = true, .RoundEdgesFirst = true},
    // psWindows7
    {.Tab = {.Background = 0xFCF5EC, .BackgroundTo = 0xFAEEDB,
             .Border = {clNone, clNone, 0xF0C68F, 0xCEA56C, 0xF1C48B},
             .Text = {clBlack, clBlack, clBlack, clGray},
             .Selected = {0xFEFAF4, 0xFCF0DE, 0xFCF0DE, 0xFAE6CA},
             .Disabled = kWhiteSilver,
             .Hot = {0xFDFBF6, 0xFCF3E6, 0xFBEEDA, 0xF9E3C5},
             .Shadow = 0xDAC4A6,
             .HighLight = {0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFFFAF3}},
     .RoundEdges = false,
     .Page = {.Border = 0xCEA56C, .Face = {0xFEFCF9, 0xFCF4E9, 0xFCF4E9, 0xFEFCF9}},
     .Glow = {.Normal = {{0xFDFBF6, 0xFCF4E9, 0xFBEDD9, 0xF9E5C8}, 0xEAC9A0},
              .Hot = {{0xFDF4E4, 0xFCECD2, 0xFADFB8, 0xF7D098}, 0xF0C68F},
              .Down = {{0xF9E2C2, 0xF7D8AD, 0xF5CC92, 0xF2C17E}, 0xCEA56C},
              .Checked = {{0xFCEEDA, 0xFAE4C4, 0xF8D9AC, 0xF5CE96}, 0xCEA56C}},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = false, .SetGlowBorderChecked = true, .RoundEdgesFirst = true},
    // psTerminal
    {.Tab = {.Background = clBtnFace, .BackgroundTo = clBtnFace,
             .Border = {clNone, clNone, clGray, clGray, clBlack},
             .Text = {clBlack, clBlack, clBlack, clGray},
             .Selected = {clWhite, clWhite, clWhite, clWhite},
             .Disabled = {clBtnFace, clBtnFace, clBtnFace, clBtnFace},
             .Hot = {clSilver, clSilver, clSilver, clSilver},
             .Shadow = clGray,
             .HighLight = {0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, clWhite}},
     .RoundEdges = false,
     .Page = {.Border = clGray, .Face = {clWhite, clWhite, clWhite, clWhite}},
     .Glow = {.Normal = {{clBtnFace, clBtnFace, clBtnFace, clBtnFace}, clGray},
              .Hot = {{clSilver, clSilver, clSilver, clSilver}, clBlack},
              .Down = {{clGray, clGray, clGray, clGray}, clBlack},
              .Checked = {{clSilver, clSilver, clSilver, clSilver}, clGray}},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = false, .SetGlowBorderChecked = false, .RoundEdgesFirst = true},
    // psOffice2010Blue
    {.Tab = {.Background = 0xF7E5D8, .BackgroundTo = clNone,
             .Border = {clNone, clNone, 0xE9C7AB, 0xD6B79B, 0x5CC7F8},
             .Text = {0x5B391E, 0x5B391E, 0x5B391E, clGray},
             .Selected = {0xFFFDFB, 0xFDF4ED, 0xFDF4ED, 0xFBEDE2},
             .Disabled = kWhiteSilver,
             .Hot = {0xEBFDFF, 0xACECFF, 0x8DE1FF, 0xA4E9FF},
             .Shadow = 0xD9C1AC,
             .HighLight = {0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFEF9F5}},
     .RoundEdges = false,
     .Page = {.Border = 0xD6B79B, .Face = {0xFDF7F2, 0xFBEFE5, 0xFBEFE5, 0xFDF7F2}},
     .Glow = {.Normal = {{0xFDF6EF, 0xF0DAC7, 0xF0DAC7, 0xFDF6EF}, 0xCFAE8F},
              .Hot = k2010GlowHot,
              .Down = k2010GlowDown,
              .Checked = k2010GlowChecked},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = false, .SetGlowBorderChecked = true, .RoundEdgesFirst = true},
    // psOffice2010Silver
    {.Tab = {.Background = 0xF2EEEB, .BackgroundTo = clNone,
             .Border = {clNone, clNone, 0xDCD7D3, 0xCAC3BE, 0x5CC7F8},
             .Text = {0x5C534C, 0x5C534C, 0x5C534C, clGray},
             .Selected = {clWhite, 0xFAF9F8, 0xFAF9F8, 0xF4F2F1},
             .Disabled = kWhiteSilver,
             .Hot = {0xEBFDFF, 0xACECFF, 0x8DE1FF, 0xA4E9FF},
             .Shadow = 0xD3CDC8,
             .HighLight = {0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFCFBFA}},
     .RoundEdges = false,
     .Page = {.Border = 0xCAC3BE, .Face = {0xFCFBFA, 0xF5F3F2, 0xF5F3F2, 0xFCFBFA}},
     .Glow = {.Normal = {{0xFCFBFA, 0xEDEAE7, 0xEDEAE7, 0xFCFBFA}, 0xC4BDB7},
              .Hot = k2010GlowHot,
              .Down = k2010GlowDown,
              .Checked = k2010GlowChecked},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = false, .SetGlowBorderChecked = true, .RoundEdgesFirst = true},
    // psOffice2010Black
    {.Tab = {.Background = 0x454545, .BackgroundTo = clNone,
             .Border = {clNone, clNone, 0x8E8E8E, 0x5C5C5C, 0x5CC7F8},
             .Text = {clWhite, clWhite, clBlack, clGray},
             .Selected = {0xF2F2F2, 0xDDDDDD, 0xDDDDDD, 0xCFCFCF},
             .Disabled = kWhiteSilver,
             .Hot = {0xEBFDFF, 0xACECFF, 0x8DE1FF, 0xA4E9FF},
             .Shadow = 0x333333,
             .HighLight = {0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xEDEDED}},
     .RoundEdges = false,
     .Page = {.Border = 0x5C5C5C, .Face = {0xE6E6E6, 0xD2D2D2, 0xD2D2D2, 0xE6E6E6}},
     .Glow = {.Normal = {{0xDFDFDF, 0xC6C6C6, 0xC6C6C6, 0xDFDFDF}, 0x6D6D6D},
              .Hot = k2010GlowHot,
              .Down = k2010GlowDown,
              .Checked = k2010GlowChecked},
     .BlendFactor = 50, .GradientHot = ggVertical,
     .SetHighLight = false, .SetGlowBorderChecked = true, .RoundEdgesFirst = true},
};

}  // namespace

// ---------------------------------------------------------------------------
// TNotifierWindow

void TNotifierWindow::WndProc(TMessage& Message) {
    if (!FireThemeChange(this, Message, OnThemeChange, true)) return;
    TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// TAdvOfficePagerOfficeStyler

TAdvOfficePagerOfficeStyler::TAdvOfficePagerOfficeStyler(TComponent* AOwner) : TCustomAdvOfficePagerStyler(AOwner) {
    FOldOfficeTheme = otUnknown;
    MakeSystemTones(FTones);
    FMetroColor = FTones.Selected.BrushColor;
    FMetroTextColor = clBlack;
    FMetroStyle = msLight;
    FMetro = false;
    FTheme.MakeWindow<TNotifierWindow>(AOwner, TNotifyEvent(this, &TAdvOfficePagerOfficeStyler::AdaptToOfficeTheme));
    SetStyle(psWindowsXP);
    SetStyle(AdvOfficePagerStylers::psOffice2007Luna);
}

// The follower leaves the notifier, which outlives this styler and must
// never send to a window that is gone.
TAdvOfficePagerOfficeStyler::~TAdvOfficePagerOfficeStyler() = default;

void TAdvOfficePagerOfficeStyler::Notification(TComponent* AComponent, TOperation Operation) {
    FTheme.Notification(AComponent, Operation);
    TCustomAdvOfficePagerStyler::Notification(AComponent, Operation);
}

void TAdvOfficePagerOfficeStyler::Loaded() {
    TCustomAdvOfficePagerStyler::Loaded();
    if (!ComponentState().Contains(csDesigning)) {
        AdaptToOfficeTheme();
        // A styler without a windowed owner gets a parentless hidden window
        // for the notifier to send to.
        if (GetAutoThemeAdapt()) FTheme.Register(true);
    }
    if (FMetro) ApplyTones(FTones);
}

void TAdvOfficePagerOfficeStyler::AdaptToOfficeTheme(TObject*) {
    const TComponentState& st = ComponentState();
    if (!GetAutoThemeAdapt() || st.Contains(csDesigning) || st.Contains(csLoading)) return;
    TOfficeTheme theme = CurrentOfficeTheme();
    if (theme == FOldOfficeTheme) return;
    FOfficePagerStyle = AdvOfficePagerStylers::psCustom;
    switch (theme) {
    case ot2003Blue: SetStyle(psOffice2003Blue); break;
    case ot2003Silver: SetStyle(psOffice2003Silver); break;
    case ot2003Olive: SetStyle(psOffice2003Olive); break;
    case ot2003Classic: SetStyle(psOffice2003Classic); break;
    case ot2007Blue: SetStyle(AdvOfficePagerStylers::psOffice2007Luna); break;
    case ot2007Silver: SetStyle(psOffice2007Silver); break;
    case ot2007Black: SetStyle(psOffice2007Obsidian); break;
    case ot2010Blue: SetStyle(psOffice2010Blue); break;
    case ot2010Silver: SetStyle(psOffice2010Silver); break;
    case ot2010Black: SetStyle(psOffice2010Black); break;
    default: break;
    }
    FOldOfficeTheme = theme;
}

void TAdvOfficePagerOfficeStyler::SetAutoThemeAdapt(bool Value) {
    if (Value == GetAutoThemeAdapt()) return;
    TCustomAdvOfficePagerStyler::SetAutoThemeAdapt(Value);
    if (Value) AdaptToOfficeTheme();
    const TComponentState& st = ComponentState();
    if (st.Contains(csDesigning) || st.Contains(csLoading) || !FTheme.Window()) return;
    // Turned off, a window still to be made with its form's is not registered then.
    if (FTheme.Window()->HandleAllocated() || !Value) FTheme.Register(Value);
}

void TAdvOfficePagerOfficeStyler::SetStyle(TOfficePagerStyle Value) {
    if (Value == FOfficePagerStyle) return;
    FOfficePagerStyle = Value;
    FBlendFactor = 50;
    SetShow3D(true);
    SetShowShadow(true);
    GetGlowButtonAppearance()->SetBorderColorDisabled(13882323);
    if (Value != AdvOfficePagerStylers::psCustom) ApplyRow(Value);
    if (Value != AdvOfficePagerStylers::psCustom) GetGlowButtonAppearance()->SetGradientMirrorChecked(ggVertical);
    Change(ckPageAppearance);
}

namespace {

void ApplyFace(AdvOfficePager::TVistaBackground* P, const TFace& F) {
    P->SetColor(F.Color);
    P->SetColorTo(F.ColorTo);
    P->SetColorMirror(F.Mirror);
    P->SetColorMirrorTo(F.MirrorTo);
}

// The tab colours of a row; Obsidian's strip runs top to bottom and its
// hot mirror is radial.
void ApplyTabRow(AdvOfficePager::TTabAppearance* T, const TPagerStyleRow& R, bool Obsidian) {
    const TTabRow& tab = R.Tab;
    T->GetBackGround()->SetColor(tab.Background);
    T->GetBackGround()->SetColorTo(tab.BackgroundTo);
    if (Obsidian) T->GetBackGround()->SetDirection(gdVertical);
    T->SetBorderColor(tab.Border.Normal);
    T->SetBorderColorDisabled(tab.Border.Disabled);
    T->SetBorderColorHot(tab.Border.Hot);
    T->SetBorderColorSelected(tab.Border.Selected);
    T->SetBorderColorSelectedHot(tab.Border.SelectedHot);
    T->SetTextColor(tab.Text.Normal);
    T->SetTextColorHot(tab.Text.Hot);
    T->SetTextColorSelected(tab.Text.Selected);
    T->SetTextColorDisabled(tab.Text.Disabled);
    T->SetColorSelected(tab.Selected.Color);
    T->SetColorSelectedTo(tab.Selected.ColorTo);
    T->SetColorMirrorSelected(tab.Selected.Mirror);
    T->SetColorMirrorSelectedTo(tab.Selected.MirrorTo);
    T->SetColorDisabled(tab.Disabled.Color);
    T->SetColorDisabledTo(tab.Disabled.ColorTo);
    T->SetColorMirrorDisabled(tab.Disabled.Mirror);
    T->SetColorMirrorDisabledTo(tab.Disabled.MirrorTo);
    T->SetColorHot(tab.Hot.Color);
    T->SetColorHotTo(tab.Hot.ColorTo);
    T->SetColorMirrorHot(tab.Hot.Mirror);
    T->SetColorMirrorHotTo(tab.Hot.MirrorTo);
    T->SetGradient(ggVertical);
    T->SetGradientDisabled(ggVertical);
    T->SetGradientHot(R.GradientHot);
    T->SetGradientMirrorDisabled(ggVertical);
    T->SetGradientMirrorHot(Obsidian ? ggRadial : ggVertical);
    T->SetGradientMirrorSelected(ggVertical);
    T->SetGradientSelected(ggVertical);
    T->SetShadowColor(tab.Shadow);
    if (R.SetHighLight) T->SetHighLightColor(tab.HighLight.Normal);
    T->SetHighLightColorSelected(tab.HighLight.Selected);
    T->SetHighLightColorSelectedHot(tab.HighLight.SelectedHot);
    T->SetHighLightColorDown(tab.HighLight.Down);
    T->SetHighLightColorHot(tab.HighLight.Hot);
}

void ApplyGlowRow(TGlowButtonAppearance* G, const TPagerStyleRow& R) {
    const TGlowRow& glow = R.Glow;
    G->SetColor(glow.Normal.Face.Color);
    G->SetColorTo(glow.Normal.Face.ColorTo);
    G->SetColorMirror(glow.Normal.Face.Mirror);
    G->SetColorMirrorTo(glow.Normal.Face.MirrorTo);
    G->SetBorderColor(glow.Normal.Border);
    G->SetGradient(ggVertical);
    G->SetGradientMirror(ggVertical);
    G->SetColorHot(glow.Hot.Face.Color);
    G->SetColorHotTo(glow.Hot.Face.ColorTo);
    G->SetColorMirrorHot(glow.Hot.Face.Mirror);
    G->SetColorMirrorHotTo(glow.Hot.Face.MirrorTo);
    G->SetBorderColorHot(glow.Hot.Border);
    G->SetGradientHot(ggVertical);
    G->SetGradientMirrorHot(ggVertical);
    G->SetColorDown(glow.Down.Face.Color);
    G->SetColorDownTo(glow.Down.Face.ColorTo);
    G->SetColorMirrorDown(glow.Down.Face.Mirror);
    G->SetColorMirrorDownTo(glow.Down.Face.MirrorTo);
    G->SetBorderColorDown(glow.Down.Border);
    G->SetGradientDown(ggVertical);
    G->SetGradientMirrorDown(ggVertical);
    G->SetColorChecked(glow.Checked.Face.Color);
    G->SetColorCheckedTo(glow.Checked.Face.ColorTo);
    G->SetColorMirrorChecked(glow.Checked.Face.Mirror);
    G->SetColorMirrorCheckedTo(glow.Checked.Face.MirrorTo);
    if (R.SetGlowBorderChecked) G->SetBorderColorChecked(glow.Checked.Border);
    G->SetGradientChecked(ggVertical);
}

}  // namespace

void TAdvOfficePagerOfficeStyler::ApplyRow(TOfficePagerStyle Style) {
    const TPagerStyleRow& r = kRows[Style];
    if (r.RoundEdgesFirst) SetRoundEdges(r.RoundEdges);
    ApplyTabRow(GetTabAppearance(), r, Style == psOffice2007Obsidian);
    if (!r.RoundEdgesFirst) SetRoundEdges(r.RoundEdges);
    FBlendFactor = r.BlendFactor;
    AdvOfficePager::TVistaBackground* p = GetPageAppearance();
    p->SetBorderColor(r.Page.Border);
    ApplyFace(p, r.Page.Face);
    p->SetGradient(ggVertical);
    p->SetGradientMirror(ggVertical);
    ApplyGlowRow(GetGlowButtonAppearance(), r);
}

void TAdvOfficePagerOfficeStyler::SetMetro(bool Value) {
    if (FMetro == Value) return;
    FMetro = Value;
    if (Value && ComponentState().Contains(csDesigning)) FOfficePagerStyle = AdvOfficePagerStylers::psCustom;
    if (FMetro) ChangeTones();
}

void TAdvOfficePagerOfficeStyler::SetMetroColor(TColor Value) {
    if (FMetroColor == Value) return;
    FMetroColor = Value;
    ChangeTones();
}

void TAdvOfficePagerOfficeStyler::SetMetroTextColor(TColor Value) {
    if (FMetroTextColor == Value) return;
    FMetroTextColor = Value;
    ChangeTones();
}

void TAdvOfficePagerOfficeStyler::SetMetroStyle(TMetroStyle Value) {
    if (FMetroStyle == Value) return;
    FMetroStyle = Value;
    ChangeTones();
}

void TAdvOfficePagerOfficeStyler::ChangeTones() {
    TColorTones tones;
    MakeMetroTones(FMetroStyle == msLight, FMetroColor, tones);
    FTones = tones;
    if (FOfficePagerStyle == AdvOfficePagerStylers::psCustom && FMetro) ApplyTones(FTones);
}

void AssignDefaultOfficeLook(TCustomAdvOfficePagerStyler* Styler) {
    // Made with the styler's owner so that its notifier window finds the
    // same parent as the styler's own would.
    TAdvOfficePagerOfficeStyler* luna = Create<TAdvOfficePagerOfficeStyler>(Styler->Owner());
    luna->SetStyle(AdvOfficePagerStylers::psOffice2007Luna);
    Styler->Assign(luna);
    delete luna;
}

T_PUBLISHED(AdvOfficePagerStylers::TNotifierWindow) {
    P.Unit(L"AdvOfficePagerStylers");
    P.Prop(L"OnThemeChange", &C::OnThemeChange);
}

T_PUBLISHED(TAdvOfficePagerOfficeStyler) {
    P.Unit(L"AdvOfficePagerStylers");
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(AdvOfficePagerStylers::psOffice2007Luna);
    P.Prop(L"AutoThemeAdapt", &C::GetAutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    P.Prop(L"PageAppearance", &C::GetPageAppearance, &C::SetPageAppearance);
    P.Prop(L"TabAppearance", &C::GetTabAppearance, &C::SetTabAppearance);
    P.Prop(L"GlowButtonAppearance", &C::GetGlowButtonAppearance, &C::SetGlowButtonAppearance);
    P.Prop(L"Metro", &C::GetMetro, &C::SetMetro).Default(false);
    P.Prop(L"MetroColor", &C::GetMetroColor, &C::SetMetroColor).Type(TypeInfoTColor()).Default(int32_t(clHighlight));
    P.Prop(L"MetroTextColor", &C::GetMetroTextColor, &C::SetMetroTextColor)
        .Type(TypeInfoTColor())
        .Default(int32_t(clBlack));
    P.Prop(L"MetroStyle", &C::GetMetroStyle, &C::SetMetroStyle).Default(msLight);
    P.Prop(L"Show3D", &C::GetShow3D, &C::SetShow3D).Default(true);
    P.Prop(L"ShowShadow", &C::GetShowShadow, &C::SetShowShadow).Default(true);
}
