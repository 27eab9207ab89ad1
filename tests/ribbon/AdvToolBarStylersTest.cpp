// The toolbar styler and the office toolbar styler: the named styles value
// by value, the change kinds reaching registered controls, copying, style
// files and following the machine's Office theme.
#include <gtest/gtest.h>

#include "AdvDockPanel.h"
#include "AdvMenus.h"
#include "AdvToolBarContainer.h"
#include "AdvToolBarDraw.h"
#include "AdvToolBarStylers.h"
#include "Lists.h"
#include "RibbonClasses.h"
#include "TestSupport.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "Streaming.h"
#include "WindowTest.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

template <class T>
T* Make(TComponent* Owner = nullptr) {
    auto* c = Create<T>(Owner);
    return c;
}

struct StylerDeleter {
    void operator()(TObject* o) const { Free(o); }
};
using StylerPtr = std::unique_ptr<TAdvToolBarOfficeStyler, StylerDeleter>;

StylerPtr NewStyler() { return StylerPtr(Make<TAdvToolBarOfficeStyler>()); }

// A ribbon the styler serves, with the scenic look or without.
class TScenicRibbon : public TCustomControl, public IAdvToolBarStylerClient, public IRibbonPaintContextOwner {
    T_PUBLISHED_CLASS(TScenicRibbon, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    void StylerChanged(TToolBarChangeKind) override {}
    const TRibbonPaintContext& RibbonPaintContext() const override { return Context; }
    TRibbonPaintContext Context;
};

// The styler serves a scenic ribbon (or one without the look) while this lives.
struct ScenicRibbon {
    ScenicRibbon(TCustomAdvToolBarStyler* AStyler, bool On) : Styler(AStyler), Ribbon(Make<TScenicRibbon>()) {
        Ribbon->Context.Scenic = On;
        // The scenic look is the process's: a ribbon with it has it set.
        SetWin7ScenicRibbonFlag(On);
        Styler->AddControl(Ribbon);
    }
    ~ScenicRibbon() {
        SetWin7ScenicRibbonFlag(false);
        Styler->RemoveControl(Ribbon);
        Free(Ribbon);
    }
    TCustomAdvToolBarStyler* Styler;
    TScenicRibbon* Ribbon;
};

struct Row {
    TToolBarStyle Style;
    bool Scenic;
    const wchar_t* Path;
    int32_t Value;
};

// Values of the fully given styles, common part included.
const Row kFullRows[] = {
    {bsOffice2007Luna, false, L"SysButtonColor", 0x00B99A82},
    {bsOffice2007Luna, false, L"BorderColor", 0x00D7C8B7},
    {bsOffice2007Luna, false, L"BorderColorHot", 0x00E0C7AD},
    {bsOffice2007Luna, false, L"FloatingWindowBorderWidth", 1},
    {bsOffice2007Luna, false, L"RightHandleColorDownTo", 0x007CDAF7},
    {bsOffice2007Luna, false, L"DragGripStyle", dsNone},
    {bsOffice2007Luna, false, L"Color.Mirror.ColorMirrorTo", 0x00FBEDDC},
    {bsOffice2007Luna, false, L"ColorHot.Mirror.Color", 0x00FDEFE5},
    {bsOffice2007Luna, false, L"DockColor.Steps", 128},
    {bsOffice2007Luna, false, L"ButtonAppearance.ColorCheckedTo", 0x0058AFFF},
    {bsOffice2007Luna, false, L"ButtonAppearance.BorderHotColor", 0x00385D3F},
    {bsOffice2007Luna, false, L"CaptionAppearance.CaptionTextColor", 0x00AA6A3E},
    {bsOffice2007Luna, false, L"GlowButtonAppearance.ColorMirrorDown", 0x000E72F1},
    {bsOffice2007Luna, false, L"GlowButtonAppearance.BorderColorChecked", 0x0045667B},
    {bsOffice2007Luna, false, L"GlowButtonAppearance.TranspHover", false},
    {bsOffice2007Luna, false, L"CompactGlowButtonAppearance.ColorHot", 0x00F7F7EF},
    {bsOffice2007Luna, false, L"CompactGlowButtonAppearance.BorderColorChecked", 0x00B7A38E},
    {bsOffice2007Luna, false, L"CompactGlowButtonAppearance.Color", 0x00EEDBC8},
    {bsOffice2007Luna, false, L"TabAppearance.GradientHot", ggRadial},
    {bsOffice2007Luna, false, L"TabAppearance.HighLightColorSelected", 0x0063CCF8},
    {bsOffice2007Luna, false, L"TabAppearance.BackGround.ColorTo", clNone},
    {bsOffice2007Luna, false, L"PageAppearance.ShadowColor", 0x00C4AA96},
    {bsOffice2007Luna, false, L"PagerCaption.TextColor", 0x00AA6A3E},
    {bsOffice2007Luna, false, L"PagerCaption.TextColorExtended", 0x00797069},
    {bsOffice2007Luna, false, L"PagerCaption.Font.Size", 10},
    {bsOffice2007Luna, false, L"QATAppearance.FullSizeBorderColor", 0x00CDA17E},
    {bsOffice2007Luna, false, L"GroupAppearance.Color", 0x00F1DECC},
    {bsOffice2007Luna, false, L"GroupAppearance.TabAppearance.BorderColorHot", 0x00A0BFCC},
    {bsOffice2007Luna, false, L"GroupAppearance.TabAppearance.GradientMirror", ggRadial},
    {bsOffice2007Luna, false, L"GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", 0x00FDFBFA},
    {bsOffice2007Luna, false, L"GroupAppearance.CaptionAppearance.CaptionTextColor", 0x00AA6A3E},
    {bsOffice2007Luna, false, L"GroupAppearance.PageAppearance.ShadowColor", 0x00C4AA96},
    {bsOffice2007Luna, false, L"KelmStyle", tsOffice2007Luna},
    {bsOffice2003Blue, false, L"SysButtonColor", clBlack},
    {bsOffice2003Blue, false, L"BorderColor", 0x00E0C7AD},
    {bsOffice2003Blue, false, L"FloatingWindowBorderWidth", 2},
    {bsOffice2003Blue, false, L"RightHandleColorDownTo", 0x007CDAF7},
    {bsOffice2003Blue, false, L"DragGripStyle", dsDots},
    {bsOffice2003Blue, false, L"Color.Steps", 64},
    {bsOffice2003Blue, false, L"Color.Mirror.ColorMirrorTo", 0x00FCE1CE},
    {bsOffice2003Blue, false, L"ColorHot.Mirror.Color", 0x00FBE2D2},
    {bsOffice2003Blue, false, L"ButtonAppearance.BorderHotColor", clNavy},
    {bsOffice2003Blue, false, L"CaptionAppearance.CaptionBorderColor", clHighlight},
    {bsOffice2003Blue, false, L"GlowButtonAppearance.ColorMirrorDown", 0x000E72F1},
    {bsOffice2003Blue, false, L"GlowButtonAppearance.ColorHot", 0x00EBFDFF},
    {bsOffice2003Blue, false, L"CompactGlowButtonAppearance.ColorHot", 0x00EBFDFF},
    {bsOffice2003Blue, false, L"TabAppearance.BackGround.ColorTo", 0x00FADAC4},
    {bsOffice2003Blue, false, L"PageAppearance.ShadowColor", 0x00CD9D7A},
    {bsOffice2003Blue, false, L"PagerCaption.TextColor", clGray},
    {bsOffice2003Blue, false, L"PagerCaption.TextColorExtended", clBlue},
    {bsOffice2003Blue, false, L"QATAppearance.FullSizeBorderColor", 0x00E4AE88},
    {bsOffice2003Blue, false, L"GroupAppearance.Color", 0x00FDEADA},
    {bsOffice2003Blue, false, L"GroupAppearance.TabAppearance.BorderColorHot", clHighlight},
    {bsOffice2003Blue, false, L"GroupAppearance.CaptionAppearance.CaptionTextColor", clBlack},
    {bsOffice2003Blue, false, L"KelmStyle", tsOffice2003Blue},
    {bsOffice2010Blue, false, L"BorderColor", 0x00C7B29F},
    {bsOffice2010Blue, false, L"BorderColorHot", 0x00D6C0B1},
    {bsOffice2010Blue, false, L"RightHandleColorDownTo", 0x006CD0FF},
    {bsOffice2010Blue, false, L"Color.Mirror.ColorMirrorTo", 0x00F6E9DC},
    {bsOffice2010Blue, false, L"ButtonAppearance.BorderHotColor", 0x0058CAF1},
    {bsOffice2010Blue, false, L"CaptionAppearance.CaptionBorderColor", 0x00F6E9DC},
    {bsOffice2010Blue, false, L"GlowButtonAppearance.BorderColorChecked", 0x00308AC2},
    {bsOffice2010Blue, false, L"GlowButtonAppearance.TranspHover", true},
    {bsOffice2010Blue, false, L"CompactGlowButtonAppearance.TranspHover", true},
    {bsOffice2010Blue, false, L"TabAppearance.HighLightColorSelected", 0x00C7B29F},
    {bsOffice2010Blue, false, L"PageAppearance.ShadowColor", 0x00E6D1BF},
    {bsOffice2010Blue, false, L"GroupAppearance.Color", 0x0046C0FF},
    {bsOffice2010Blue, false, L"GroupAppearance.BorderColor", 0x001475FF},
    {bsOffice2010Blue, false, L"GroupAppearance.TextColor", clWhite},
    {bsOffice2010Blue, false, L"GroupAppearance.TabAppearance.ColorHot", 0x00FAF4ED},
    {bsOffice2010Blue, false, L"GroupAppearance.TabAppearance.BorderColorHot", 0x001475FF},
    {bsOffice2010Blue, false, L"GroupAppearance.TabAppearance.BorderColorSelected", 0x001475FF},
    {bsOffice2010Blue, false, L"GroupAppearance.ToolBarAppearance.Color.ColorTo", 0x00F6E9DC},
    {bsOffice2010Blue, false, L"GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", 0x00F5EFE9},
    {bsOffice2010Blue, false, L"GroupAppearance.CaptionAppearance.CaptionTextColor", 0x005B391E},
    {bsOffice2010Blue, false, L"GroupAppearance.PageAppearance.ShadowColor", 0x00E6D1BF},
    {bsWindows7, true, L"BorderColor", 0x00DBC9BA},
    {bsWindows7, true, L"Color.Color", 0x00DBC9BA},
    {bsWindows7, true, L"Color.Mirror.ColorMirrorTo", 0x00F5E7DC},
    {bsWindows7, true, L"ColorHot.Mirror.Color", 0x00FFFFFD},
    {bsWindows7, true, L"CaptionAppearance.CaptionTextColor", 0x00998373},
    {bsWindows7, true, L"CaptionAppearance.CaptionBorderColor", clNone},
    {bsWindows7, true, L"GlowButtonAppearance.ColorMirrorDown", 0x0093EBF3},
    {bsWindows7, true, L"GlowButtonAppearance.BorderColorDisabled", clGray},
    {bsWindows7, true, L"TabAppearance.Color", clWhite},
    {bsWindows7, true, L"TabAppearance.HighLightColorSelected", clNone},
    {bsWindows7, true, L"PageAppearance.ShadowColor", clSilver},
    {bsWindows7, true, L"QATAppearance.FullSizeBorderColor", 0x00D2BFB2},
    {bsWindows7, true, L"GroupAppearance.Color", 0x0000B7FF},
    {bsWindows7, true, L"GroupAppearance.TabAppearance.BorderColorDisabled", clGray},
    {bsWindows7, true, L"GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", 0x00FBF5EB},
    {bsWindows7, false, L"BorderColor", 0x00CEA27D},
    {bsWindows7, false, L"Color.Color", 0x00FCEBDC},
    {bsWindows7, false, L"Color.Mirror.ColorMirrorTo", 0x00FCEBDC},
    {bsWindows7, false, L"CaptionAppearance.CaptionBorderColor", clHighlight},
    {bsWindows7, false, L"GlowButtonAppearance.ColorMirrorDown", clNone},
    {bsWindows7, false, L"GlowButtonAppearance.BorderColorChecked", clHighlight},
    {bsWindows7, false, L"TabAppearance.HighLightColorSelected", 0x00FDF3EB},
    {bsWindows7, false, L"PageAppearance.ShadowColor", 0x00AAAAAA},
    {bsWindows7, false, L"QATAppearance.FullSizeBorderColor", 0x00FCDBC1},
    {bsWindows7, false, L"GroupAppearance.Color", 0x00ECB58C},
    {bsWindows7, false, L"GroupAppearance.TabAppearance.BorderColorHot", clHighlight},
    {bsWindows7, false, L"GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", 0x00FDFBFA},
    {bsWindows7, false, L"KelmStyle", tsWindows7},
};

// The key values of the other styles.
const Row kKeyRows[] = {
    {bsOffice2003Silver, false, L"Color.Color", 0x00ECE2E1},
    {bsOffice2003Silver, false, L"Color.ColorTo", 0x00B39698},
    {bsOffice2003Silver, false, L"DockColor.Color", 0x00E6D8D8},
    {bsOffice2003Silver, false, L"DockColor.ColorTo", 0x00F7F3F3},
    {bsOffice2003Silver, false, L"TabAppearance.BackGround.Color", 0x00E6D8D8},
    {bsOffice2003Silver, false, L"PageAppearance.Color", 0x00EBDEDE},
    {bsOffice2003Silver, false, L"PageAppearance.ColorMirrorTo", 0x00F4EFEF},
    {bsOffice2003Silver, false, L"GlowButtonAppearance.ColorHotTo", 0x00ACECFF},
    {bsOffice2003Silver, false, L"TabAppearance.TextColor", clBlack},
    {bsOffice2003Silver, false, L"BorderColor", 0x00F7F3F3},
    {bsOffice2003Olive, false, L"Color.Color", 0x00CFF0EA},
    {bsOffice2003Olive, false, L"Color.ColorTo", 0x008CC0B1},
    {bsOffice2003Olive, false, L"DockColor.Color", 0x00AADADA},
    {bsOffice2003Olive, false, L"DockColor.ColorTo", 0x00E4F1F2},
    {bsOffice2003Olive, false, L"TabAppearance.BackGround.Color", 0x008CC0B1},
    {bsOffice2003Olive, false, L"TabAppearance.BackGround.ColorTo", 0x00CFF0EA},
    {bsOffice2003Olive, false, L"PageAppearance.Color", 0x00B9EAE1},
    {bsOffice2003Olive, false, L"GlowButtonAppearance.ColorHot", 0x00EBFDFF},
    {bsOffice2003Olive, false, L"BorderColor", 0x008CC0B1},
    {bsOffice2003Classic, false, L"Color.Color", clWhite},
    {bsOffice2003Classic, false, L"Color.ColorTo", 0x00C9D1D5},
    {bsOffice2003Classic, false, L"DockColor.Color", 0x00D2BDB6},
    {bsOffice2003Classic, false, L"TabAppearance.BackGround.Color", 0x00C9D1D5},
    {bsOffice2003Classic, false, L"TabAppearance.BackGround.ColorTo", clWhite},
    {bsOffice2003Classic, false, L"PageAppearance.Color", 0x00DFE3E6},
    {bsOffice2003Classic, false, L"PageAppearance.ColorMirrorTo", 0x00FAFAFB},
    {bsOffice2003Classic, false, L"GlowButtonAppearance.ColorHotTo", 0x00ACECFF},
    {bsOffice2003Classic, false, L"TabAppearance.TextColor", clBlack},
    {bsOffice2003Classic, false, L"KelmStyle", tsCustom},
    {bsOffice2007Obsidian, false, L"Color.Color", 0x00C5BBB4},
    {bsOffice2007Obsidian, false, L"Color.ColorTo", 0x00ECECE5},
    {bsOffice2007Obsidian, false, L"DockColor.Color", 0x00CFC6C1},
    {bsOffice2007Obsidian, false, L"DockColor.ColorTo", 0x00C5BBB4},
    {bsOffice2007Obsidian, false, L"TabAppearance.BackGround.Color", 0x00535353},
    {bsOffice2007Obsidian, false, L"TabAppearance.BackGround.ColorTo", 0x003A3A3A},
    {bsOffice2007Obsidian, false, L"PageAppearance.Color", 0x00E0DBD7},
    {bsOffice2007Obsidian, false, L"PageAppearance.ColorMirrorTo", 0x00F0F0E7},
    {bsOffice2007Obsidian, false, L"GlowButtonAppearance.ColorHot", 0x00EBFDFF},
    {bsOffice2007Obsidian, false, L"TabAppearance.TextColor", clWhite},
    {bsOffice2007Obsidian, false, L"BorderColor", 0x00B4B0AE},
    {bsOffice2007Obsidian, false, L"QatSharpCurve", true},
    {bsOffice2007Silver, false, L"Color.Color", 0x00E7DCD5},
    {bsOffice2007Silver, false, L"Color.ColorTo", 0x00F4F4EE},
    {bsOffice2007Silver, false, L"DockColor.Color", 0x00E5D7D7},
    {bsOffice2007Silver, false, L"DockColor.ColorTo", 0x00F7F3F3},
    {bsOffice2007Silver, false, L"TabAppearance.BackGround.Color", 0x00DDD4D0},
    {bsOffice2007Silver, false, L"TabAppearance.BackGround.ColorTo", clNone},
    {bsOffice2007Silver, false, L"PageAppearance.Color", 0x00F8F4F1},
    {bsOffice2007Silver, false, L"PageAppearance.ColorMirrorTo", 0x00F7F6EF},
    {bsOffice2007Silver, false, L"GlowButtonAppearance.ColorHotTo", 0x00ACECFF},
    {bsOffice2007Silver, false, L"TabAppearance.TextColor", 0x005C534C},
    {bsOffice2007Silver, false, L"BorderColor", 0x00939291},
    {bsWindowsXP, false, L"Color.Color", clBtnFace},
    {bsWindowsXP, false, L"DockColor.ColorTo", clBtnFace},
    {bsWindowsXP, false, L"TabAppearance.BackGround.Color", clBtnFace},
    {bsWindowsXP, false, L"PageAppearance.ColorMirrorTo", clBtnFace},
    {bsWindowsXP, false, L"GlowButtonAppearance.ColorHot", 0x00EFD3C6},
    {bsWindowsXP, false, L"GlowButtonAppearance.ColorHotTo", 0x00EFD3C6},
    {bsWindowsXP, false, L"BorderColor", clGray},
    {bsWindowsXP, false, L"DragGripStyle", dsSingleLine},
    {bsOfficeXP, false, L"Color.ColorTo", clBtnFace},
    {bsOfficeXP, false, L"GlowButtonAppearance.ColorHot", 0x00EFD3C6},
    {bsOfficeXP, false, L"BorderColor", clGray},
    {bsOfficeXP, false, L"DragGripStyle", dsSingleLine},
    {bsOfficeXP, false, L"KelmStyle", tsWindowsXP},
    {bsWhidbeyStyle, false, L"Color.Color", 0x00F5F9FA},
    {bsWhidbeyStyle, false, L"Color.ColorTo", 0x00A8C0C0},
    {bsWhidbeyStyle, false, L"DockColor.Color", 0x00D7E5E5},
    {bsWhidbeyStyle, false, L"DockColor.ColorTo", 0x00E7F2F3},
    {bsWhidbeyStyle, false, L"TabAppearance.BackGround.Color", 0x00859D9D},
    {bsWhidbeyStyle, false, L"TabAppearance.BackGround.ColorTo", 0x00ADC4C4},
    {bsWhidbeyStyle, false, L"PageAppearance.Color", 0x00D2E6E8},
    {bsWhidbeyStyle, false, L"PageAppearance.ColorMirrorTo", 0x00FBFDFD},
    {bsWhidbeyStyle, false, L"TabAppearance.TextColor", clWhite},
    {bsWhidbeyStyle, false, L"BorderColor", clSilver},
    {bsWhidbeyStyle, false, L"KelmStyle", tsWhidbey},
    {bsWindowsVista, false, L"Color.Color", 0x00FDF8F1},
    {bsWindowsVista, false, L"Color.ColorTo", 0x00FCEFD5},
    {bsWindowsVista, false, L"DockColor.Color", 0x00FCEFD5},
    {bsWindowsVista, false, L"TabAppearance.BackGround.Color", 0x00FFFDF9},
    {bsWindowsVista, false, L"TabAppearance.BackGround.ColorTo", 0x00FFFAF0},
    {bsWindowsVista, false, L"PageAppearance.Color", 0x00FEF9F0},
    {bsWindowsVista, false, L"GlowButtonAppearance.ColorHot", 0x00FFFDF9},
    {bsWindowsVista, false, L"GlowButtonAppearance.ColorHotTo", 0x00FFFDF9},
    {bsWindowsVista, false, L"TabAppearance.TextColor", clBlack},
    {bsWindowsVista, false, L"BorderColor", 0x00FCF2DA},
    {bsTerminal, false, L"Color.Color", clBtnFace},
    {bsTerminal, false, L"DockColor.Color", clBtnFace},
    {bsTerminal, false, L"TabAppearance.BackGround.ColorTo", clBtnFace},
    {bsTerminal, false, L"PageAppearance.Color", clBtnFace},
    {bsTerminal, false, L"GlowButtonAppearance.ColorHot", clSilver},
    {bsTerminal, false, L"GlowButtonAppearance.ColorHotTo", clSilver},
    {bsTerminal, false, L"TabAppearance.TextColor", clBlack},
    {bsTerminal, false, L"BorderColor", clGray},
    {bsOffice2010Silver, false, L"Color.Color", clWhite},
    {bsOffice2010Silver, false, L"Color.ColorTo", 0x00EDE5E0},
    {bsOffice2010Silver, false, L"DockColor.Color", 0x00EDE5E0},
    {bsOffice2010Silver, false, L"DockColor.ColorTo", clWhite},
    {bsOffice2010Silver, false, L"TabAppearance.BackGround.Color", 0x00FAF4ED},
    {bsOffice2010Silver, false, L"TabAppearance.BackGround.ColorTo", 0x00FEFCFA},
    {bsOffice2010Silver, false, L"PageAppearance.Color", 0x00FFFFFE},
    {bsOffice2010Silver, false, L"PageAppearance.ColorMirrorTo", 0x00F2EFED},
    {bsOffice2010Silver, false, L"GlowButtonAppearance.ColorHot", 0x008AE3FD},
    {bsOffice2010Silver, false, L"GlowButtonAppearance.ColorHotTo", 0x00D9F9FD},
    {bsOffice2010Silver, false, L"TabAppearance.TextColor", 0x00615F5E},
    {bsOffice2010Silver, false, L"GroupAppearance.BorderColor", 0x001475FF},
    {bsOffice2010Black, false, L"Color.Color", 0x00BFBFBF},
    {bsOffice2010Black, false, L"Color.ColorTo", 0x00919191},
    {bsOffice2010Black, false, L"DockColor.Color", 0x00919191},
    {bsOffice2010Black, false, L"DockColor.ColorTo", 0x00BFBFBF},
    {bsOffice2010Black, false, L"TabAppearance.BackGround.Color", 0x00CFCFCF},
    {bsOffice2010Black, false, L"PageAppearance.Color", 0x00CFCFCF},
    {bsOffice2010Black, false, L"PageAppearance.ColorMirrorTo", 0x00A7A7A7},
    {bsOffice2010Black, false, L"GlowButtonAppearance.ColorHot", 0x008AE3FD},
    {bsOffice2010Black, false, L"GlowButtonAppearance.ColorHotTo", 0x00D9F9FD},
    {bsOffice2010Black, false, L"TabAppearance.TextColor", clWhite},
    {bsOffice2010Black, false, L"BorderColor", 0x006D6D6D},
    {bsOffice2010Black, false, L"GlowButtonAppearance.TranspHover", true},
};

void ExpectRows(const Row* Begin, const Row* End) {
    for (const Row* r = Begin; r != End; ++r) {
        StylerPtr s = NewStyler();
        ScenicRibbon scenic(s.get(), r->Scenic);
        s->SetStyle(r->Style);
        EXPECT_EQ(s->GetStyleValue(r->Path), r->Value)
            << GetEnumName(TypeInfo<TToolBarStyle>(), r->Style) << (r->Scenic ? " (scenic) " : " ") << r->Path;
    }
}

// Every value the style file body carries, as the file writes it.
std::vector<String> BodyOf(TCustomAdvToolBarStyler* Styler) {
    TStringList lines;
    Styler->SaveStyleBody(&lines);
    std::vector<String> v;
    for (int i = 0; i < lines.Count(); ++i) v.push_back(lines.Get(i));
    return v;
}

const TToolBarStyle kNamedStyles[] = {
    bsOffice2003Blue, bsOffice2003Silver, bsOffice2003Olive,  bsOffice2003Classic, bsOffice2007Luna,
    bsOffice2007Obsidian, bsWindowsXP, bsWhidbeyStyle, bsOffice2007Silver, bsOfficeXP,
    bsWindowsVista, bsWindows7, bsTerminal, bsOffice2010Blue, bsOffice2010Silver, bsOffice2010Black};

}  // namespace

T_PUBLISHED(TScenicRibbon) {}

// ---------------------------------------------------------------------------
// Named styles

TEST(OfficeToolBarStyler, EachNamedStyleSetsItsOwnValues) {
    ExpectRows(std::begin(kFullRows), std::end(kFullRows));
    ExpectRows(std::begin(kKeyRows), std::end(kKeyRows));
}

TEST(OfficeToolBarStyler, NoStyleReusesAnothersTable) {
    StylerPtr fresh = NewStyler();
    const std::vector<String> base = BodyOf(fresh.get());
    std::vector<std::vector<String>> bodies;
    for (TToolBarStyle style : kNamedStyles) {
        StylerPtr s = NewStyler();
        s->SetStyle(style);
        bodies.push_back(BodyOf(s.get()));
        ASSERT_EQ(bodies.back().size(), 303u);
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            if (kNamedStyles[i] == bsWindowsXP && kNamedStyles[j] == bsOfficeXP) {
                EXPECT_EQ(bodies[i], bodies[j]) << "bsWindowsXP and bsOfficeXP assign the same values";
                continue;
            }
            // Of the colour lines either style sets, outside the glow looks
            // the Office 2003 styles share by design, over a third differ:
            // no style takes over another's table.
            int set = 0, same = 0;
            for (size_t k = 0; k < base.size(); ++k) {
                if (bodies[i][k] == base[k] && bodies[j][k] == base[k]) continue;
                if (bodies[i][k].find(L"Color") == String::npos) continue;
                if (bodies[i][k].find(L"GlowButtonAppearance.") != String::npos) continue;
                ++set;
                same += bodies[i][k] == bodies[j][k];
            }
            EXPECT_LT(same * 3, set * 2) << kNamedStyles[i] << " and " << kNamedStyles[j] << ": " << same << " of " << set;
        }
}

TEST(OfficeToolBarStyler, StylesKeepWhatTheyDoNotAssign) {
    StylerPtr s = NewStyler();
    s->SetStyle(bsOffice2003Blue);
    s->SetStyle(bsOffice2007Luna);
    EXPECT_EQ(s->GetColor()->GetSteps(), 64) << "the Office 2007 styles leave Color.Steps";
    // Luna leaves the caption border; Classic and 2010 Silver the styler's border.
    s->GetCaptionAppearance()->SetCaptionBorderColor(clHighlight);
    s->SetStyle(bsOffice2003Classic);
    EXPECT_EQ(s->GetBorderColor(), static_cast<TColor>(0x00D7C8B7));
    s->SetStyle(bsOffice2010Silver);
    EXPECT_EQ(s->GetBorderColor(), static_cast<TColor>(0x00D7C8B7));
    const TColor silverBorder = s->GetCaptionAppearance()->GetCaptionBorderColor();
    s->SetStyle(bsOffice2007Luna);
    EXPECT_EQ(s->GetCaptionAppearance()->GetCaptionBorderColor(), silverBorder)
        << "2010 Silver's caption border stays under Luna";
    // Outside Luna and 2007 Silver the compact glow look equals the glow look.
    for (TToolBarStyle style : {bsOffice2003Olive, bsOffice2007Obsidian, bsWindows7, bsOffice2010Black}) {
        s->SetStyle(style);
        for (const wchar_t* leaf : {L"ColorHot", L"ColorDownTo", L"BorderColorChecked", L"ColorMirror", L"GradientHot"})
            EXPECT_EQ(s->GetStyleValue(String(L"CompactGlowButtonAppearance.") + leaf),
                      s->GetStyleValue(String(L"GlowButtonAppearance.") + leaf))
                << style << " " << leaf;
    }
    s->SetStyle(bsOffice2007Silver);
    EXPECT_NE(s->GetCompactGlowButtonAppearance()->GetColorHot(), s->GetGlowButtonAppearance()->GetColorHot());
}

TEST(OfficeToolBarStyler, CustomStyleRunsOnlyTheCommonPart) {
    StylerPtr s = NewStyler();
    s->SetStyle(bsOffice2010Blue);
    std::vector<String> before = BodyOf(s.get());
    s->GetPagerCaption()->SetTextColor(clRed);
    s->SetStyle(bsCustom);
    EXPECT_EQ(s->GetKelmStyle(), tsCustom);
    EXPECT_EQ(s->GetPagerCaption()->GetTextColor(), clGray);
    EXPECT_EQ(s->GetPagerCaption()->GetTextColorExtended(), clBlue);
    EXPECT_FALSE(s->GetGlowButtonAppearance()->GetTranspHover());
    std::vector<String> after = BodyOf(s.get());
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].rfind(L"PagerCaption.TextColor", 0) != 0) {
            EXPECT_EQ(before[i], after[i]);
        }
}

// ---------------------------------------------------------------------------
// Change kinds

namespace {

// A registered control that records the kinds it is told.
class TKindRecorder : public TCustomControl, public IAdvToolBarStylerClient {
    T_PUBLISHED_CLASS(TKindRecorder, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    void StylerChanged(TToolBarChangeKind Kind) override {
        Kinds.push_back(Kind);
        if (Log) Log->push_back(this);
        if (OnTold) OnTold();
    }
    IAdvToolBarStylerClient* StylerCompactClone() override { return Clone; }
    std::vector<int> Kinds;
    std::vector<TKindRecorder*>* Log = nullptr;
    std::function<void()> OnTold;
    IAdvToolBarStylerClient* Clone = nullptr;
};

TKindRecorder* NewRecorder(const wchar_t* Name) {
    auto* r = Make<TKindRecorder>();
    r->SetName(Name);
    return r;
}

}  // namespace

T_PUBLISHED(TKindRecorder) {}

namespace {
// A styler that follows the theme the test gives.
class TOlive2003Styler : public TAdvToolBarOfficeStyler {
    T_PUBLISHED_CLASS(TOlive2003Styler, TAdvToolBarOfficeStyler)
public:
    using TAdvToolBarOfficeStyler::TAdvToolBarOfficeStyler;

protected:
    TOfficeTheme CurrentOfficeTheme() override { return ot2003Olive; }
};
}  // namespace

T_PUBLISHED(TOlive2003Styler) {}

TEST(ToolBarStyler, EachChangeReachesARegisteredControlWithItsKind) {
    StylerPtr s = NewStyler();
    TKindRecorder* c = NewRecorder(L"Client");
    s->AddControl(c);
    auto kindOf = [&](auto change) {
        c->Kinds.clear();
        change();
        return c->Kinds;
    };
    using V = std::vector<int>;
    std::unique_ptr<TBitmap, StylerDeleter> bmp(new TBitmap());
    EXPECT_EQ(kindOf([&] { s->SetBackGround(bmp.get()); }), V{1});
    EXPECT_EQ(kindOf([&] { s->SetBackGroundDisplay(bdCenter); }), V{1});
    EXPECT_EQ(kindOf([&] { s->SetFont(s->GetFont()); }), V{1});
    EXPECT_EQ(kindOf([&] { s->UpdateStyle(); }), V{2});
    EXPECT_EQ(kindOf([&] { s->SetCaptionFont(s->GetCaptionFont()); }), V{2});
    EXPECT_EQ(kindOf([&] { s->SetRightHandleImage(bmp.get()); }), V{2});
    EXPECT_EQ(kindOf([&] { s->SetUseBevel(true); }), V{2});
    EXPECT_EQ(kindOf([&] { s->SetFloatingWindowBorderWidth(5); }), V{2});
    EXPECT_EQ(kindOf([&] { s->SetStyleValue(L"RoundEdges", s->GetRoundEdges()); }), V{2})
        << "round edges send kind 2 also when unchanged";
    EXPECT_EQ(kindOf([&] { s->SetStyleValue(L"Bevel", bvRaised); }), V{2});
    EXPECT_EQ(kindOf([&] { s->SetDragGripImage(bmp.get()); s->SetFormBorderColor(clRed); }), V{});
    EXPECT_EQ(kindOf([&] { s->GetColorHot()->SetColor(clRed); s->GetButtonAppearance()->SetColor(clRed); }), V{})
        << "the hot colour and the button appearance have no change handler";
    EXPECT_EQ(kindOf([&] { s->SetBorderColor(clRed); }), V{2});
    EXPECT_EQ(kindOf([&] { s->SetBorderColor(clRed); }), V{}) << "an unchanged value sends nothing";
    EXPECT_EQ(kindOf([&] { s->GetDockColor()->SetColor(s->GetDockColor()->GetColor()); }), V{2})
        << "a gradient background notifies every assignment";
    EXPECT_EQ(kindOf([&] { s->GetCaptionAppearance()->SetCaptionColor(clRed); }), V{2});
    EXPECT_EQ(kindOf([&] { s->GetContainerAppearance()->SetLineColor(clRed); }), V{4});
    EXPECT_EQ(kindOf([&] { s->SetDragGripStyle(dsNone); }), V{5});
    EXPECT_EQ(kindOf([&] { s->SetAdvMenuStyler(nullptr); }), V{6});
    EXPECT_EQ(kindOf([&] { s->GetGlowButtonAppearance()->SetColorHot(clRed); }), V{7});
    EXPECT_EQ(kindOf([&] { s->GetCompactGlowButtonAppearance()->SetColorHot(clRed); }), V{7});
    EXPECT_EQ(kindOf([&] { s->GetTabAppearance()->SetColorHot(clRed); }), V{10});
    EXPECT_EQ(kindOf([&] { s->GetTabAppearance()->SetBorderColorHot(clBlue); }), V{})
        << "a hot tab border repaints nothing by itself";
    EXPECT_EQ(kindOf([&] { s->GetGroupAppearance()->GetTabAppearance()->SetColor(clRed); }), V{10});
    EXPECT_EQ(kindOf([&] { s->GetPageAppearance()->SetColor(clRed); }), V{10});
    EXPECT_EQ(kindOf([&] { s->GetPagerCaption()->SetColor(clRed); }), V{11});
    EXPECT_EQ(kindOf([&] { s->SetSysButtonColor(clRed); }), V{11});
    EXPECT_EQ(kindOf([&] { s->GetQATAppearance()->SetColor(clRed); }), V{12});
    EXPECT_EQ(kindOf([&] { s->SetSystemFont(false); s->SetSystemFont(true); }), V{});
    EXPECT_EQ(kindOf([&] { s->SetStyle(bsOffice2007Luna); }).back(), 2) << "a style ends with kind 2";
    EXPECT_EQ(kindOf([&] { s->SetStyle(bsOffice2007Luna); }), V{}) << "an unchanged style does nothing";
    s->RemoveControl(c);
    Free(c);
}

TEST(ToolBarStyler, AStyleTellsItsChangesAsTheyComeAndEndsWithColours) {
    StylerPtr s = NewStyler();
    TKindRecorder* c = NewRecorder(L"Client");
    s->AddControl(c);
    for (TToolBarStyle style : {bsOffice2007Luna, bsOffice2003Blue, bsOffice2010Black, bsWindows7}) {
        c->Kinds.clear();
        s->SetStyle(style);
        // Nothing is held back: the tab colours alone come one by one.
        EXPECT_GT(std::count(c->Kinds.begin(), c->Kinds.end(), ckPager), 1) << "style " << style;
        ASSERT_FALSE(c->Kinds.empty());
        EXPECT_EQ(c->Kinds.back(), ckColors);
    }
    // A later change is told at once.
    c->Kinds.clear();
    s->GetQATAppearance()->SetColor(clRed);
    EXPECT_EQ(c->Kinds, std::vector<int>{ckQAT});
    s->RemoveControl(c);
    Free(c);
}

// After loading, the theme's style reaches the controls read with the
// styler as any style does, change by change with colours last (nothing is
// held back), and leaves every value as the same style set value by value
// does.
TEST(ToolBarStyler, LoadedTellsTheThemesStyleChangeByChangeEndingWithColours) {
    StylerPtr byValue = NewStyler();
    StylerPtr s(Make<TOlive2003Styler>());
    TKindRecorder* c = NewRecorder(L"Client");
    s->AddControl(c);
    // Read as a description gives it: a style, then a value of its own.
    s->Loading();
    s->SetStyle(bsOffice2007Luna);
    s->SetAutoThemeAdapt(true);
    s->GetCaptionAppearance()->SetCaptionBorderColor(clHighlight);
    c->Kinds.clear();
    s->Loaded();
    EXPECT_EQ(s->GetStyle(), bsOffice2003Olive);
    EXPECT_GT(std::count(c->Kinds.begin(), c->Kinds.end(), ckPager), 1);
    ASSERT_FALSE(c->Kinds.empty());
    EXPECT_EQ(c->Kinds.back(), ckColors);
    byValue->GetCaptionAppearance()->SetCaptionBorderColor(clHighlight);
    byValue->SetStyle(bsOffice2007Luna);
    byValue->SetStyle(bsOffice2003Olive);
    std::vector<String> held = BodyOf(s.get()), told = BodyOf(byValue.get());
    ASSERT_EQ(held.front(), L"AutoThemeAdapt=True");
    held.front() = told.front();
    EXPECT_EQ(held, told);
    // A later style is told value by value again.
    c->Kinds.clear();
    s->SetStyle(bsOffice2010Black);
    EXPECT_GT(std::count(c->Kinds.begin(), c->Kinds.end(), ckPager), 1);
    s->RemoveControl(c);
    Free(c);
}

TEST(ToolBarStyler, ChangeWalksASnapshotTellsClonesFirstAndSkipsUnnamedControls) {
    StylerPtr s = NewStyler();
    std::vector<TKindRecorder*> log;
    TKindRecorder* a = NewRecorder(L"A");
    TKindRecorder* b = NewRecorder(L"B");
    TKindRecorder* c = NewRecorder(L"C");
    TKindRecorder* clone = NewRecorder(L"Clone");
    TKindRecorder* unnamed = Make<TKindRecorder>();
    for (TKindRecorder* r : {a, b, c, clone, unnamed}) r->Log = &log;
    c->Clone = clone;
    for (TKindRecorder* r : {a, b, unnamed, c}) s->AddControl(r);
    // A leaves while it is told: the others are still told, in order.
    a->OnTold = [&] { s->RemoveControl(a); };
    s->UpdateStyle();
    EXPECT_EQ(log, (std::vector<TKindRecorder*>{a, b, clone, c}));
    EXPECT_TRUE(unnamed->Kinds.empty());
    EXPECT_EQ(s->ControlCount(), 3);
    // B takes C out while it is told: C is not told, nothing is raised.
    log.clear();
    b->OnTold = [&] { s->RemoveControl(c); };
    EXPECT_NO_THROW(s->UpdateStyle());
    EXPECT_EQ(log, (std::vector<TKindRecorder*>{b}));
    // Freeing a control takes it out of the list.
    Free(b);
    EXPECT_EQ(s->ControlCount(), 1);
    for (TKindRecorder* r : {a, c, clone, unnamed}) Free(r);
    EXPECT_EQ(s->ControlCount(), 0);
}

TEST(ToolBarStyler, AFreedMenuStylerIsClearedAndTheInternalOneTakesOver) {
    StylerPtr s = NewStyler();
    TKindRecorder* c = NewRecorder(L"Client");
    s->AddControl(c);
    TCustomAdvMenuStyler* internal = s->GetCurrentAdvMenuStyler();
    auto* menuStyler = Make<TAdvMenuStyler>();  // owned elsewhere, not by the styler's form
    s->SetAdvMenuStyler(menuStyler);
    EXPECT_EQ(s->GetCurrentAdvMenuStyler(), menuStyler);
    c->Kinds.clear();
    Free(menuStyler);
    EXPECT_EQ(s->GetAdvMenuStyler(), nullptr);
    EXPECT_EQ(s->GetCurrentAdvMenuStyler(), internal);
    EXPECT_EQ(c->Kinds, std::vector<int>{6});
    s->RemoveControl(c);
    Free(c);
}

// A styler freed under a dock panel and a pager that use it: both let go of
// it while it is still whole and go back to their own internal stylers; the
// freed styler's memory is scribbled over, so a later use of it would show.
TEST(ToolBarStyler, AFreedStylerLeavesTheDockPanelAndThePagerOnTheirOwn) {
    RegisterRibbonClasses();
    ShownForm shown(500, 300);
    auto* dock = Make<TAdvDockPanel>(shown.Form);
    dock->SetParent(shown.Form);
    dock->SetAlign(daTop);
    auto* pager = Make<TAdvToolBarPager>(shown.Form);
    pager->SetAlign(alNone);
    pager->SetBounds(0, 60, 500, 130);
    pager->SetParent(shown.Form);
    pager->AddAdvPage(L"Home");
    auto* styler = Make<TAdvToolBarOfficeStyler>(shown.Form);
    styler->SetStyle(bsOffice2007Obsidian);
    dock->SetToolBarStyler(styler);
    pager->SetToolBarStyler(styler);
    ASSERT_EQ(dock->GetCurrentToolBarStyler(), styler);
    Free(styler);
    std::vector<std::unique_ptr<char[]>> scribbles;
    for (int i = 0; i < 16; ++i) {
        scribbles.emplace_back(new char[sizeof(TAdvToolBarOfficeStyler)]);
        std::memset(scribbles.back().get(), 0xA5, sizeof(TAdvToolBarOfficeStyler));
    }
    EXPECT_EQ(dock->GetToolBarStyler(), nullptr);
    EXPECT_EQ(pager->GetToolBarStyler(), nullptr);
    ASSERT_NE(dock->GetCurrentToolBarStyler(), nullptr);
    EXPECT_NE(static_cast<void*>(dock->GetCurrentToolBarStyler()), static_cast<void*>(styler));
    EXPECT_NE(static_cast<void*>(pager->CurrentToolBarStyler()), static_cast<void*>(styler));
    // Both still paint and take a new styler.
    RenderControl(dock);
    RenderControl(pager);
    auto* next = Make<TAdvToolBarOfficeStyler>(shown.Form);
    dock->SetToolBarStyler(next);
    pager->SetToolBarStyler(next);
    EXPECT_EQ(dock->GetCurrentToolBarStyler(), next);
    EXPECT_EQ(pager->CurrentToolBarStyler(), next);
}

// A menu styler whose root item is on the system font gives that item the
// screen's menu font again when it is linked; one on its own font keeps it.
TEST(ToolBarStyler, LinkedMenuStylerRootTakesTheSystemMenuFont) {
    StylerPtr s = NewStyler();
    for (bool system : {true, false}) {
        SCOPED_TRACE(system);
        auto* menuStyler = Make<TAdvMenuStyler>();
        TRootItem* root = menuStyler->GetRootItem();
        root->SetUseSystemFont(system);
        root->UpdateFont();
        String systemName = root->GetFont()->GetName();
        root->GetFont()->SetName(L"Courier New");
        s->SetAdvMenuStyler(menuStyler);
        EXPECT_EQ(root->GetFont()->GetName(), system ? systemName : String(L"Courier New"));
        s->SetAdvMenuStyler(nullptr);
        Free(menuStyler);
    }
}

// The arrow keys of a toolbar pass by what cannot take the focus: hint
// windows, hidden or disabled controls and group containers; graphic
// buttons and focusable windowed controls stay.
TEST(ToolBarStyler, UnfocusableControlsLeaveTheArrowKeysList) {
    RegisterRibbonClasses();
    ShownForm shown(300, 200);
    auto place = [&](TControl* c) {
        c->SetParent(shown.Form);
        c->SetBounds(10, 10, 40, 30);
        return c;
    };
    auto* hint = Make<THintWindow>(shown.Form);
    auto* hidden = static_cast<TWinControl*>(place(Make<TAdvGlowButton>(shown.Form)));
    hidden->SetVisible(false);
    TControl* container = place(Make<TAdvToolBarContainer>(shown.Form));
    TControl* graphic = place(Make<TAdvToolBarButton>(shown.Form));
    TControl* focusable = place(Make<TAdvGlowButton>(shown.Form));
    PumpPending();
    TList list;
    for (TObject* o : std::initializer_list<TObject*>{hint, hidden, container, graphic, focusable}) list.Add(o);
    RemoveUnfocusableControls(&list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), static_cast<void*>(static_cast<TObject*>(graphic)));
    EXPECT_EQ(list.Get(1), static_cast<void*>(static_cast<TObject*>(focusable)));
}

TEST(ToolBarStyler, AssignCopiesOnlyItsSubset) {
    StylerPtr source = NewStyler();
    StylerPtr target = NewStyler();
    source->SetStyle(bsOffice2003Olive);
    target->SetStyle(bsOffice2010Black);
    std::vector<String> before = BodyOf(target.get());
    target->Assign(source.get());
    EXPECT_EQ(target->GetColor()->GetColor(), source->GetColor()->GetColor());
    EXPECT_EQ(target->GetColor()->GetMirror()->GetColorMirror(), source->GetColor()->GetMirror()->GetColorMirror());
    EXPECT_EQ(target->GetDockColor()->GetColorTo(), source->GetDockColor()->GetColorTo());
    EXPECT_EQ(target->GetCaptionAppearance()->GetCaptionColor(), source->GetCaptionAppearance()->GetCaptionColor());
    EXPECT_EQ(target->GetButtonAppearance()->GetColorHot(), source->GetButtonAppearance()->GetColorHot());
    EXPECT_EQ(target->GetFloatingWindowBorderColor(), source->GetFloatingWindowBorderColor());
    // Left alone: ColorHot, TabAppearance, the borders, glow, page, group.
    std::vector<String> after = BodyOf(target.get());
    for (size_t i = 0; i < after.size(); ++i) {
        const String& line = after[i];
        for (const wchar_t* kept : {L"ColorHot.", L"TabAppearance.", L"BorderColor=", L"BorderColorHot=",
                                    L"GlowButtonAppearance.", L"PageAppearance.", L"GroupAppearance.",
                                    L"QATAppearance.", L"RightHandleColor"})
            if (line.rfind(kept, 0) == 0) {
                EXPECT_EQ(line, before[i]);
            }
    }
}

namespace {

// A pager stand-in: takes the style family's flags as the pager does and
// leaves a styler that is being destroyed.
class TFamilyPager : public TCustomControl,
                     public IAdvToolBarStylerClient,
                     public IAdvToolBarStylerPager,
                     public IRibbonPaintContextOwner {
    T_PUBLISHED_CLASS(TFamilyPager, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    void StylerChanged(TToolBarChangeKind) override {}
    void SetStyleFamilyFlags(bool AGlass, bool AScenic) override {
        Glass = AGlass;
        Context.Scenic = AScenic;
        // As a pager does: the scenic switch is the process's.
        SetWin7ScenicRibbonFlag(AScenic);
    }
    const TRibbonPaintContext& RibbonPaintContext() const override { return Context; }
    TRibbonPaintContext Context;
    void StyleFamilyApplied() override { ++Applied; }
    void DetachFromStyler(TCustomAdvToolBarStyler* Styler) override {
        if (Styler != Linked) return;
        Linked = nullptr;
        Styler->RemoveControl(this);
    }
    bool Glass = true;
    int Applied = 0;
    TCustomAdvToolBarStyler* Linked = nullptr;
};

}  // namespace

T_PUBLISHED(TFamilyPager) {}

TEST(ToolBarStyler, StyleFamiliesSetThePagersGlassAndScenicFlags) {
    StylerPtr s = NewStyler();
    auto* pager = Make<TFamilyPager>();
    pager->SetName(L"Pager");
    s->AddControl(pager);
    struct Case {
        TKelmStyle Family;
        bool Glass, Scenic;
    } cases[] = {{tsWindows7, false, true}, {tsOffice2010Silver, true, true}, {tsOffice2007Luna, false, false}};
    for (const Case& c : cases) {
        s->ApplyStyleFamily(c.Family);
        EXPECT_EQ(pager->Glass, c.Glass) << c.Family;
        EXPECT_EQ(pager->Context.Scenic, c.Scenic) << c.Family;
    }
    pager->Glass = true;
    pager->Context.Scenic = true;
    int applied = pager->Applied;
    s->ApplyStyleFamily(tsCustom);
    EXPECT_TRUE(pager->Glass);
    EXPECT_TRUE(pager->Context.Scenic);
    EXPECT_EQ(pager->Applied, applied + 1) << "tsCustom still refreshes the pager";
    EXPECT_EQ(s->GetNewKelmStyle(), tsCustom);
    // Windows 7 on a styler serving a pager takes the scenic colours.
    pager->Context.Scenic = false;
    s->SetStyle(bsWindows7);
    EXPECT_EQ(s->GetColor()->GetColor(), static_cast<TColor>(0x00DBC9BA));
    // A styler that goes leaves its pager on its own.
    pager->Linked = s.get();
    s.reset();
    EXPECT_EQ(pager->Linked, nullptr);
    Free(pager);
}

// ---------------------------------------------------------------------------
// Style files

TEST(ToolBarStyleFile, WrittenAndReadIntoAFreshStylerGivesEveryValueBack) {
    TempDir dir;
    StylerPtr a = NewStyler();
    a->SetStyle(bsOffice2007Luna);
    a->GetFont()->SetName(L"Segoe UI");
    TFontStyles bu;
    bu.Include(fsBold).Include(fsUnderline);
    a->GetGroupAppearance()->GetFont()->SetStyle(bu);
    a->GetTabAppearance()->SetGradientMirror(ggDiagonalBackward);
    a->SetFloatingWindowBorderWidth(7);
    a->GetColor()->GetMirror()->SetColorMirror(RGB(1, 2, 3));
    String file = dir.File(L"luna.style");
    a->SaveToFile(file);
    TStringList lines;
    lines.LoadFromFile(file);
    ASSERT_EQ(lines.Count(), 304);
    // 8-bit text, lines ending in carriage return and line feed.
    AnsiString bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.rfind("bsOffice2007Luna\r\nAutoThemeAdapt=False\r\n", 0), 0u);
    EXPECT_EQ(lines.Get(0), L"bsOffice2007Luna");
    EXPECT_EQ(lines.Get(1), L"AutoThemeAdapt=False");
    EXPECT_EQ(lines.Get(41), L"\"Font.Name=Segoe UI\"");
    EXPECT_EQ(lines.Get(32), L"Color.Mirror.ColorMirror=0x00030201");
    EXPECT_EQ(lines.Get(303).rfind(L"FormBorderColor=", 0), 0u);

    StylerPtr b = NewStyler();
    b->LoadFromFile(file);
    EXPECT_EQ(b->GetStyle(), bsOffice2007Luna);
    EXPECT_EQ(BodyOf(b.get()), BodyOf(a.get()));
    EXPECT_EQ(b->GetFont()->GetName(), L"Segoe UI");
    EXPECT_TRUE(b->GetGroupAppearance()->GetFont()->GetStyle().Contains(fsUnderline));
}

TEST(ToolBarStyleFile, LinesReadByTheirEncodings) {
    StylerPtr a = NewStyler();
    a->SetStyle(bsOffice2003Blue);
    TStringList lines;
    lines.Add(L"bsOffice2003Blue");
    a->SaveStyleBody(&lines);
    auto lineOf = [&](const String& key) {
        for (int i = 1; i < lines.Count(); ++i)
            if (lines.Get(i).rfind(key + L"=", 0) == 0 || lines.Get(i).rfind(L"\"" + key + L"=", 0) == 0) return i;
        return -1;
    };
    lines.SetStrings(lineOf(L"Font.Name"), L"Font.Name=Segoe UI");                     // unquoted: a space ends the item
    lines.SetStrings(lineOf(L"GroupAppearance.Font.Style"), L"whatever=fsbold,FSITALIC");  // key ignored, case ignored
    lines.SetStrings(lineOf(L"DockColor.Color"), L"DOCKCOLOR.COLOR=$00030201");           // key case, $ hexadecimal
    lines.SetStrings(lineOf(L"Color.Direction"), L"Color.Direction=sideways");            // anything else is vertical
    lines.SetStrings(lineOf(L"TabAppearance.Gradient"), L"TabAppearance.Gradient=ggNone"); // unknown kind keeps
    lines.SetStrings(lineOf(L"ContainerAppearance.Line3D"), L"ContainerAppearance.Line3D=yes");
    a->GetTabAppearance()->SetGradient(ggDiagonalForward);
    StylerPtr b = NewStyler();
    b->GetTabAppearance()->SetGradient(ggDiagonalForward);
    b->LoadStyleBody(&lines, 1);
    EXPECT_EQ(b->GetFont()->GetName(), L"Segoe");
    TFontStyles bi;
    bi.Include(fsBold).Include(fsItalic);
    EXPECT_EQ(b->GetGroupAppearance()->GetFont()->GetStyle(), bi);
    EXPECT_EQ(b->GetDockColor()->GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(b->GetColor()->GetDirection(), gdVertical);
    EXPECT_EQ(b->GetTabAppearance()->GetGradient(), ggDiagonalForward);
    EXPECT_FALSE(b->GetContainerAppearance()->GetLine3D());
    // Without its last line the form border reads black.
    lines.Delete(lines.Count() - 1);
    b->SetFormBorderColor(clRed);
    b->LoadStyleBody(&lines, 1);
    EXPECT_EQ(b->GetFormBorderColor(), clBlack);
}

TEST(ToolBarStyleFile, ACorruptFileNamesItsLineAndChangesNothing) {
    TempDir dir;
    StylerPtr a = NewStyler();
    a->SetStyle(bsOffice2010Blue);
    String file = dir.File(L"bad.style");
    a->SaveToFile(file);
    TStringList lines;
    lines.LoadFromFile(file);
    lines.SetStrings(200, L"GroupAppearance.TabAppearance.ColorHot=notacolour");
    lines.SaveToFile(file);
    StylerPtr b = NewStyler();
    b->SetStyle(bsTerminal);
    std::vector<String> before = BodyOf(b.get());
    String message = MessageOf<Exception>([&] { b->LoadFromFile(file); });
    EXPECT_EQ(message.rfind(L"Corrupt file", 0), 0u) << message;
    EXPECT_NE(message.find(L"line 201"), String::npos) << message;
    EXPECT_EQ(b->GetStyle(), bsTerminal) << "the named style is not applied either";
    EXPECT_EQ(BodyOf(b.get()), before);
    // A file that ends early fails the same way.
    while (lines.Count() > 100) lines.Delete(lines.Count() - 1);
    lines.SaveToFile(file);
    EXPECT_EQ(MessageOf<Exception>([&] { b->LoadFromFile(file); }).rfind(L"Corrupt file", 0), 0u);
    EXPECT_EQ(MessageOf<Exception>([&] { b->LoadFromFile(dir.File(L"none.style")); }),
              L"Cannot open file " + dir.File(L"none.style"));
    EXPECT_EQ(MessageOf<Exception>([&] { b->SaveToFile(dir.File(L"no\\such\\folder.style")); }),
              L"Cannot Create " + dir.File(L"no\\such\\folder.style"));
}

// Integer lines hold what their settings can take: a font size, gradient
// steps or a border width beyond it is a corrupt line like any other.
TEST(ToolBarStyleFile, IntegersOutsideTheirSettingsRangeAreCorruptLines) {
    TempDir dir;
    StylerPtr a = NewStyler();
    a->SetStyle(bsOffice2010Blue);
    String file = dir.File(L"range.style");
    a->SaveToFile(file);
    TStringList saved;
    saved.LoadFromFile(file);
    // The first line of each integer kind.
    auto lineOf = [&](const wchar_t* Leaf) {
        for (int i = 1; i < saved.Count(); ++i) {
            String l = saved.Get(i);
            size_t eq = l.find(L'=');
            if (eq == String::npos) continue;
            String key = l.substr(0, eq);
            size_t n = wcslen(Leaf);
            if (key.size() >= n && key.compare(key.size() - n, n, Leaf) == 0) return i;
        }
        return -1;
    };
    struct Case {
        const wchar_t* leaf;
        const wchar_t* value;
        bool corrupt;
    };
    const Case cases[] = {
        {L"Font.Size", L"65536", true},  {L"Font.Size", L"-65536", true}, {L"Font.Size", L"12", false},
        {L"Steps", L"2147483647", true}, {L"Steps", L"-1", true},         {L"Steps", L"1000", false},
        {L"Steps", L"0", false},         {L"BorderWidth", L"-1", true},   {L"BorderWidth", L"100000", true},
    };
    for (const Case& c : cases) {
        int at = lineOf(c.leaf);
        ASSERT_GE(at, 0) << c.leaf;
        TStringList lines;
        lines.Assign(&saved);
        String l = lines.Get(at);
        lines.SetStrings(at, l.substr(0, l.find(L'=') + 1) + c.value);
        lines.SaveToFile(file);
        StylerPtr b = NewStyler();
        String message;
        try {
            b->LoadFromFile(file);
        } catch (const Exception& e) {
            message = e.Message;
        }
        if (c.corrupt) {
            EXPECT_EQ(message.rfind(L"Corrupt file: line " + IntToStr(at + 1), 0), 0u) << c.leaf << L"=" << c.value;
        } else {
            EXPECT_EQ(message, L"") << c.leaf << L"=" << c.value;
        }
    }
}

TEST(ToolBarStyleFile, StyleNamesOfTheFirstLine) {
    TempDir dir;
    String file = dir.File(L"s.style");
    struct Case {
        TToolBarStyle Saved;
        const wchar_t* Name;
    } cases[] = {{bsOffice2007Silver, L"bsOffice2007Silver"}, {bsWhidbeyStyle, L"bsWhidbey"},
                 {bsOfficeXP, L"bsOfficeXP"}, {bsOffice2010Black, L"bsOffice2010Black"}};
    for (const Case& c : cases) {
        StylerPtr a = NewStyler();
        a->SetStyle(c.Saved);
        a->SaveToFile(file);
        TStringList lines;
        lines.LoadFromFile(file);
        EXPECT_EQ(lines.Get(0), c.Name);
        StylerPtr b = NewStyler();
        b->LoadFromFile(file);
        EXPECT_EQ(b->GetStyle(), c.Saved) << c.Name;
    }
    // Case is ignored; an unknown name applies no style but the body.
    StylerPtr a = NewStyler();
    a->SetStyle(bsOffice2007Luna);
    a->SaveToFile(file);
    TStringList lines;
    lines.LoadFromFile(file);
    lines.SetStrings(0, L"BSOFFICE2007LUNA");
    lines.SaveToFile(file);
    StylerPtr b = NewStyler();
    b->LoadFromFile(file);
    EXPECT_EQ(b->GetStyle(), bsOffice2007Luna);
    lines.SetStrings(0, L"bsWhidbeyStyle");
    lines.SaveToFile(file);
    StylerPtr c = NewStyler();
    c->LoadFromFile(file);
    EXPECT_EQ(c->GetStyle(), bsCustom);
    EXPECT_EQ(BodyOf(c.get()), BodyOf(a.get()));
}

// ---------------------------------------------------------------------------
// Theme following

namespace {

// An office styler whose machine theme the test sets.
class TThemedStyler : public TAdvToolBarOfficeStyler {
    T_PUBLISHED_CLASS(TThemedStyler, TAdvToolBarOfficeStyler)
public:
    using TAdvToolBarOfficeStyler::TAdvToolBarOfficeStyler;
    TOfficeTheme Theme = ot2007Blue;
    int Detections = 0;

protected:
    TOfficeTheme CurrentOfficeTheme() override {
        ++Detections;
        return Theme;
    }
};

}  // namespace

T_PUBLISHED(TThemedStyler) {}

TEST(OfficeToolBarStyler, FollowsTheOfficeThemeThroughItsNotifierWindow) {
    auto* s = Make<TThemedStyler>();
    HWND wnd = s->GetNotifierWindow()->GetHandle();
    ASSERT_NE(wnd, nullptr);
    // Off: theme messages change nothing.
    SendMessageW(wnd, WM_REGMONITORCHANGE, 0, 0);
    EXPECT_EQ(s->GetStyle(), bsCustom);
    s->SetAutoThemeAdapt(true);
    EXPECT_EQ(s->GetStyle(), bsOffice2007Luna);
    struct Case {
        UINT Msg;
        TOfficeTheme Theme;
        TToolBarStyle Style;
    } cases[] = {{WM_REGMONITORCHANGE, ot2010Black, bsOffice2010Black},
                 {WM_THEMECHANGED, ot2007Silver, bsOffice2007Silver},
                 {WM_REGMONITORCHANGE, ot2003Olive, bsOffice2003Olive},
                 {WM_THEMECHANGED, ot2003Classic, bsOffice2003Classic}};
    for (const Case& c : cases) {
        s->Theme = c.Theme;
        SendMessageW(wnd, c.Msg, 0, 0);
        EXPECT_EQ(s->GetStyle(), c.Style) << c.Theme;
    }
    // The same theme again applies nothing, even after a hand-made change.
    s->SetStyle(bsTerminal);
    SendMessageW(wnd, WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(s->GetStyle(), bsTerminal);
    // A theme that maps to the style in force applies it in full again.
    s->SetStyle(bsOffice2010Blue);
    s->GetColor()->SetColor(clRed);
    s->Theme = ot2010Blue;
    SendMessageW(wnd, WM_REGMONITORCHANGE, 0, 0);
    EXPECT_EQ(s->GetColor()->GetColor(), static_cast<TColor>(0x00FDF6EF));
    s->SetAutoThemeAdapt(false);
    s->Theme = ot2010Silver;
    SendMessageW(wnd, WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(s->GetStyle(), bsOffice2010Blue);
    Free(s);
}

TEST(OfficeToolBarStyler, SetComponentStyleMapsTheLibraryStyles) {
    StylerPtr s = NewStyler();
    s->SetComponentStyle(tsWindowsXP);
    EXPECT_EQ(s->GetStyle(), bsWindowsXP);
    s->SetComponentStyle(tsCustom);
    EXPECT_EQ(s->GetStyle(), bsWindowsXP);
    s->SetComponentStyle(tsOffice2007Silver);
    EXPECT_EQ(s->GetStyle(), bsOffice2007Silver);
    s->SetComponentStyle(tsOffice2010Blue);
    EXPECT_EQ(s->GetStyle(), bsOffice2010Blue);
    EXPECT_EQ(s->GetKelmStyle(), tsOffice2010Blue);
    EXPECT_EQ(s->GetNewKelmStyle(), tsOffice2010Blue);
    EXPECT_EQ(SwapRedBlue(0x00112233), static_cast<TColor>(0x00332211));
}

// ---------------------------------------------------------------------------
// A sheet of every named style on a small ribbon, for people to look at.

namespace {

const wchar_t* const kSheetRibbon =
    L"object StyleSheetForm: TAdvToolBarForm\n"
    L"  ClientWidth = 330\n"
    L"  ClientHeight = 130\n"
    L"  object Styler: TAdvToolBarOfficeStyler\n"
    L"  end\n"
    L"  object Pager: TAdvToolBarPager\n"
    L"    Width = 330\n"
    L"    Height = 125\n"
    L"    Caption.Caption = 'Style'\n"
    L"    ActivePage = Page\n"
    L"    ToolBarStyler = Styler\n"
    L"    ShowHelpButton = False\n"
    L"    object Page: TAdvPage\n"
    L"      Caption = 'Script'\n"
    L"      object Group: TAdvToolBar\n"
    L"        Left = 3\n"
    L"        Top = 3\n"
    L"        Caption = 'Group'\n"
    L"        ShowCaption = True\n"
    L"        ShowRightHandle = False\n"
    L"        object Button: TAdvGlowButton\n"
    L"          Left = 2\n"
    L"          Top = 2\n"
    L"          Width = 60\n"
    L"          Height = 30\n"
    L"          Caption = 'Glow'\n"
    L"        end\n"
    L"      end\n"
    L"    end\n"
    L"    object Other: TAdvPage\n"
    L"      Caption = 'Units'\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

}  // namespace

TEST(OfficeToolBarStyler, SavesASheetOfEveryNamedStyle) {
    RegisterRibbonClasses();
    auto* form = Create<TAdvToolBarForm>(nullptr, 0);
    ReadComponentText(kSheetRibbon, form);
    auto* styler = dynamic_cast<TAdvToolBarOfficeStyler*>(form->FindComponent(L"Styler"));
    auto* pager = dynamic_cast<TAdvToolBarPager*>(form->FindComponent(L"Pager"));
    ASSERT_TRUE(styler && pager);
    const int w = pager->GetWidth(), h = pager->GetHeight();
    MemoryBitmap sheet(4 * (w + 4), 4 * (h + 4), clWhite);
    int i = 0;
    for (TToolBarStyle style : kNamedStyles) {
        styler->SetStyle(style);
        pager->GetCaption()->SetCaption(GetEnumName(TypeInfo<TToolBarStyle>(), style));
        auto bmp = RenderControl(pager, clWhite);
        ASSERT_EQ(bmp->Width(), w);
        BitBlt(sheet.DC(), (i % 4) * (w + 4), (i / 4) * (h + 4), w, h, bmp->DC(), 0, 0, SRCCOPY);
        ++i;
    }
    String dir = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(dir.c_str(), nullptr);
    EXPECT_TRUE(sheet.SavePng(dir + L"\\ToolBarStyles.png"));
    Free(form);
}
