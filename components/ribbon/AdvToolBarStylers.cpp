#include "AdvToolBarStylers.h"

#include "AdvMenus.h"
#include "AdvToolBarStyleTables.h"
#include "Lists.h"
#include "TypInfo.h"

#include <functional>
#include <memory>

void ApplySystemFontName(TFont* Font, bool UseSystemFont) {
    if (UseSystemFont) Font->SetName(ToolBarSystemFontName());
}

namespace {

struct TStyleInfo {
    TKelmStyle Family;      // given to ApplyStyleFamily
    const wchar_t* FileName;  // the name in a style file
};

// By TToolBarStyle ordinal. The silver 2007 style is written under its own
// name: written as the blue 2003 one, a saved silver style came back blue.
const TStyleInfo kStyles[] = {
    {tsOffice2003Blue, L"bsOffice2003Blue"},         {tsOffice2003Silver, L"bsOffice2003Silver"},
    {tsOffice2003Olive, L"bsOffice2003Olive"},       {tsOffice2003Classic, L"bsOffice2003Classic"},
    {tsOffice2007Luna, L"bsOffice2007Luna"},         {tsOffice2007Obsidian, L"bsOffice2007Obsidian"},
    {tsWindowsXP, L"bsWindowsXP"},                   {tsWhidbey, L"bsWhidbey"},
    {tsCustom, L"bsCustom"},                         {tsOffice2007Silver, L"bsOffice2007Silver"},
    {tsWindowsXP, L"bsOfficeXP"},                    {tsWindowsVista, L"bsWindowsVista"},
    {tsWindows7, L"bsWindows7"},                     {tsTerminal, L"bsTerminal"},
    {tsOffice2010Blue, L"bsOffice2010Blue"},         {tsOffice2010Silver, L"bsOffice2010Silver"},
    {tsOffice2010Black, L"bsOffice2010Black"},
};

// The style's own assignments (empty for bsCustom); bsWindows7 has a scenic
// and a plain set.
AdvToolBarStyleTables::TStyleTable StyleTable(TToolBarStyle Style, bool Win7Scenic) {
    const AdvToolBarStyleTables::TNamedStyleTables& t = AdvToolBarStyleTables::NamedStyleTables();
    switch (Style) {
    case bsOffice2003Blue: return t.Office2003Blue;
    case bsOffice2003Silver: return t.Office2003Silver;
    case bsOffice2003Olive: return t.Office2003Olive;
    case bsOffice2003Classic: return t.Office2003Classic;
    case bsOffice2007Luna: return t.Office2007Luna;
    case bsOffice2007Obsidian: return t.Office2007Obsidian;
    case bsWindowsXP:
    case bsOfficeXP: return t.WindowsXP;
    case bsWhidbeyStyle: return t.WhidbeyStyle;
    case bsOffice2007Silver: return t.Office2007Silver;
    case bsWindowsVista: return t.WindowsVista;
    case bsWindows7: return Win7Scenic ? t.Windows7Scenic : t.Windows7Plain;
    case bsTerminal: return t.Terminal;
    case bsOffice2010Blue: return t.Office2010Blue;
    case bsOffice2010Silver: return t.Office2010Silver;
    case bsOffice2010Black: return t.Office2010Black;
    default: return {nullptr, 0};
    }
}

bool IsOffice2010(TToolBarStyle Style) {
    return Style == bsOffice2010Blue || Style == bsOffice2010Silver || Style == bsOffice2010Black;
}

}  // namespace

// ---------------------------------------------------------------------------
// TNotifierWindow

TNotifierWindow::TNotifierWindow(TComponent* AOwner) : TThemeFollowerWindow(AOwner) { SetVisible(false); }

void TNotifierWindow::WndProc(TMessage& Message) {
    if (!FireThemeChange(this, Message, OnThemeChange, true)) return;
    TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// TAdvToolBarOfficeStyler

TAdvToolBarOfficeStyler::TAdvToolBarOfficeStyler(TComponent* AOwner) : TCustomAdvToolBarStyler(AOwner) {
    FTheme.MakeWindow<TNotifierWindow>(AOwner, TNotifyEvent(this, &TAdvToolBarOfficeStyler::AdaptToOfficeTheme))
        ->SetSubComponent(true);
    FToolBarStyle = bsCustom;
    FOldOfficeTheme = otUnknown;
    const TComponentState& state = ComponentState();
    FDesignTime = state.Contains(csDesigning) && !(AOwner && (AOwner->ComponentState().Contains(csReading) ||
                                                              AOwner->ComponentState().Contains(csLoading)));
    if (FDesignTime) {
        SetStyle(bsWindowsXP);
        SetStyle(bsOffice2003Blue);
    }
}

// The follower leaves the process-wide notifier, which outlives this styler.
TAdvToolBarOfficeStyler::~TAdvToolBarOfficeStyler() = default;

void TAdvToolBarOfficeStyler::Notification(TComponent* AComponent, TOperation Operation) {
    FTheme.Notification(AComponent, Operation);
    TCustomAdvToolBarStyler::Notification(AComponent, Operation);
}

TToolBarStyle TAdvToolBarOfficeStyler::StyleOfOfficeTheme(TOfficeTheme Theme) {
    switch (Theme) {
    case ot2003Blue: return bsOffice2003Blue;
    case ot2003Silver: return bsOffice2003Silver;
    case ot2003Olive: return bsOffice2003Olive;
    case ot2003Classic: return bsOffice2003Classic;
    case ot2007Blue: return bsOffice2007Luna;
    case ot2007Silver: return bsOffice2007Silver;
    case ot2007Black: return bsOffice2007Obsidian;
    case ot2010Blue: return bsOffice2010Blue;
    case ot2010Silver: return bsOffice2010Silver;
    case ot2010Black: return bsOffice2010Black;
    default: return bsOffice2003Blue;
    }
}

String TAdvToolBarOfficeStyler::StyleFileName(TToolBarStyle Style) { return kStyles[Style].FileName; }

void TAdvToolBarOfficeStyler::SetComponentStyle(TKelmStyle AStyle) {
    static const TToolBarStyle map[] = {bsOffice2003Blue, bsOffice2003Silver, bsOffice2003Olive, bsOffice2003Classic,
                                        bsOffice2007Luna, bsOffice2007Obsidian, bsWindowsXP, bsWhidbeyStyle, bsCustom,
                                        bsOffice2007Silver, bsWindowsVista, bsWindows7, bsTerminal, bsOffice2010Blue,
                                        bsOffice2010Silver, bsOffice2010Black};
    if (AStyle == tsCustom || AStyle < tsOffice2003Blue || AStyle > tsOffice2010Black) return;
    SetStyle(map[AStyle]);
}

void TAdvToolBarOfficeStyler::Loaded() {
    TCustomAdvToolBarStyler::Loaded();
    if (ComponentState().Contains(csDesigning)) return;
    // The adapted style tells the controls, whose handlers may free this.
    TFreeGuard guard(this);
    AdaptToOfficeTheme(this);
    if (guard.Freed()) return;
    if (GetAutoThemeAdapt()) FTheme.Register(true);
}

void TAdvToolBarOfficeStyler::SetAutoThemeAdapt(bool Value) {
    if (Value == GetAutoThemeAdapt()) return;
    TCustomAdvToolBarStyler::SetAutoThemeAdapt(Value);
    TFreeGuard guard(this);
    if (Value) AdaptToOfficeTheme(this);
    if (guard.Freed()) return;
    const TComponentState& state = ComponentState();
    if (state.Contains(csDesigning) || state.Contains(csLoading) || !FTheme.Window()) return;
    // Turned off, a window still to be made with its form's is not registered then.
    if (FTheme.Window()->HandleAllocated() || !Value) FTheme.Register(Value);
}

void TAdvToolBarOfficeStyler::AdaptToOfficeTheme(TObject*) {
    const TComponentState& state = ComponentState();
    if (!GetAutoThemeAdapt() || state.Contains(csDesigning) || state.Contains(csLoading)) return;
    TOfficeTheme theme = CurrentOfficeTheme();
    if (theme == FOldOfficeTheme) return;
    FToolBarStyle = bsCustom;
    if (!ChangeStyle(StyleOfOfficeTheme(theme))) return;
    FOldOfficeTheme = theme;
}

void TAdvToolBarOfficeStyler::ApplyTable(const wchar_t* Path, int32_t Value) {
    if (Path[0] == L'=') {
        // "=CompactGlowButtonAppearance": the compact look copies the glow look.
        GetCompactGlowButtonAppearance()->Assign(GetGlowButtonAppearance());
        return;
    }
    SetStyleValue(Path, Value);
}

void TAdvToolBarOfficeStyler::SetStyle(TToolBarStyle Value) { static_cast<void>(ChangeStyle(Value)); }

bool TAdvToolBarOfficeStyler::ChangeStyle(TToolBarStyle Value) {
    if (Value == FToolBarStyle) return true;
    FToolBarStyle = Value;
    // The pagers' new family flags resize them, and every value below goes
    // through its setter, which tells the controls at once (nothing is held
    // back): a toolbar laid out again for a new grip or border runs its
    // OnResize, which may free this styler or the form that owns it. The
    // style stops at that value.
    TFreeGuard guard(this);
    ApplyStyleFamily(kStyles[Value].Family);
    if (guard.Freed()) return false;

    // What every style sets, bsCustom included.
    FKelmStyle = tsCustom;
    TVistaTextBackground* caption = GetPagerCaption();
    const std::function<void()> common[] = {
        [&] { SetSysButtonColor(clBlack); },
        [&] { caption->SetTextColor(clGray); },
        [&] { caption->SetTextColorExtended(clBlue); },
        [&] {
            caption->GetFont()->SetSize(10);
            FQatSharpCurve = false;
        },
        [&] { ApplySystemFontName(GetTabAppearance()->GetFont(), GetTabAppearance()->GetSystemFont()); },
        [&] { ApplySystemFontName(caption->GetFont(), caption->GetSystemFont()); },
        [&] { ApplySystemFontName(GetGroupAppearance()->GetFont(), GetGroupAppearance()->GetSystemFont()); },
        [&] { ApplySystemFontName(GetButtonAppearance()->GetCaptionFont(), GetButtonAppearance()->GetSystemFont()); },
        [&] { ApplySystemFontName(GetFont(), GetSystemFont()); },
        [&] { ApplySystemFontName(GetCaptionFont(), GetSystemFont()); },
    };
    for (const std::function<void()>& step : common) {
        step();
        if (guard.Freed()) return false;
    }
    GetGlowButtonAppearance()->SetTranspHover(IsOffice2010(Value));
    bool gone = false;
    auto apply = [&](const AdvToolBarStyleTables::TStyleValue& v) {
        if (gone) return;
        ApplyTable(v.Path, v.Value);
        gone = guard.Freed();
    };
    if (Value == bsOffice2003Blue || Value == bsOffice2003Silver || Value == bsOffice2003Olive ||
        Value == bsWhidbeyStyle) {
        AdvToolBarStyleTables::CommonGlowTable().ForEach(apply);
        if (gone) return false;
        GetCompactGlowButtonAppearance()->Assign(GetGlowButtonAppearance());
        if (guard.Freed()) return false;
    }

    // The style's own values. Windows 7 follows the process's scenic look as
    // the style family has just left it: a styler serving a ribbon turned it
    // on; one without a ribbon gets the plain set unless it was on already.
    StyleTable(Value, Win7ScenicRibbonFlag()).ForEach(apply);
    if (gone) return false;
    if (IsOffice2010(Value) && !DeriveOffice2010GroupAppearance()) return false;
    return Change(ckColors);
}

bool TAdvToolBarOfficeStyler::DeriveOffice2010GroupAppearance() {
    TGroupAppearance* g = GetGroupAppearance();
    TToolBarAppearance* t = g->GetToolBarAppearance();
    TVistaPageBackground* page = GetPageAppearance();
    TCustomTabAppearance* tab = g->GetTabAppearance();
    // Each value tells the controls, whose handlers may free this styler.
    TFreeGuard guard(this);
    const std::function<void()> steps[] = {
        [&] { g->SetTextColor(clWhite); },
        [&] { g->SetColor(0x0046C0FF); },
        [&] { g->SetColorTo(0x0046C0FF); },
        [&] { g->SetColorMirror(0x0046C0FF); },
        [&] { g->SetColorMirrorTo(0x0046C0FF); },
        [&] { g->SetGradient(ggVertical); },
        [&] { g->SetGradientMirror(ggVertical); },
        [&] { g->SetBorderColor(0x001475FF); },
        [&] { g->GetTabAppearance()->Assign(GetTabAppearance()); },
        [&] { g->GetPageAppearance()->Assign(GetPageAppearance()); },
        [&] { g->GetCaptionAppearance()->Assign(GetCaptionAppearance()); },
        [&] { t->GetColor()->SetColor(page->GetColor()); },
        [&] { t->GetColor()->SetColorTo(page->GetColorMirrorTo()); },
        [&] { t->SetBorderColor(page->GetBorderColor()); },
        [&] { t->GetColorHot()->SetColor(page->GetColor()); },
        [&] { t->GetColorHot()->SetColorTo(GetColorHot()->GetMirror()->GetColorMirrorTo()); },
        [&] { tab->SetBorderColorHot(0x001475FF); },
        [&] { tab->SetBorderColorSelected(0x001475FF); },
        [&] { tab->SetBorderColorSelectedHot(0x001475FF); },
    };
    for (const std::function<void()>& step : steps) {
        step();
        if (guard.Freed()) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Style files

void TAdvToolBarOfficeStyler::SaveToFile(const String& FileName) {
    TStringList lines;
    lines.Add(StyleFileName(FToolBarStyle));
    SaveStyleBody(&lines);
    try {
        lines.SaveToFile(FileName, teAnsi);
    } catch (const Exception&) {
        throw Exception(L"Cannot Create " + FileName);
    }
}

void TAdvToolBarOfficeStyler::LoadFromFile(const String& FileName) {
    TStringList lines;
    try {
        lines.LoadFromFile(FileName);
    } catch (const Exception&) {
        throw Exception(L"Cannot open file " + FileName);
    }
    // The whole body is read before the named style or any value is
    // applied: a bad line leaves the styler as it was.
    TStyleBody body = ParseStyleBody(&lines, 1);
    const String name = lines.Count() > 0 ? lines.Get(0) : String();
    for (int s = bsOffice2003Blue; s <= bsOffice2010Black; ++s) {
        if (SameText(name, kStyles[s].FileName)) {
            // A handler that freed this styler leaves the body to nobody.
            if (!ChangeStyle(static_cast<TToolBarStyle>(s))) return;
            break;
        }
    }
    ApplyStyleBody(body);
}

// ---------------------------------------------------------------------------
// Published properties, in the order a form stream stores and reads them

T_PUBLISHED(TNotifierWindow) {
    P.Unit(L"AdvToolBarStylers");
    P.Prop(L"OnThemeChange", &C::OnThemeChange);
}

T_PUBLISHED(TAdvToolBarOfficeStyler) {
    P.Unit(L"AdvToolBarStylers");
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(bsOffice2003Blue);
    P.Prop(L"AdvMenuStyler", &C::GetAdvMenuStyler, &C::SetAdvMenuStyler);
    P.Prop(L"AutoThemeAdapt", &C::GetAutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    P.Prop(L"BackGround", &C::GetBackGround, &C::SetBackGround);
    P.Prop(L"BackGroundTransparent", &C::GetBackGroundTransparent, &C::SetBackGroundTransparent).Default(true);
    P.Prop(L"BackGroundDisplay", &C::GetBackGroundDisplay, &C::SetBackGroundDisplay).Default(bdTile);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BorderColorHot", &C::GetBorderColorHot, &C::SetBorderColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ButtonAppearance", &C::GetButtonAppearance, &C::SetButtonAppearance);
    P.Prop(L"CaptionAppearance", &C::GetCaptionAppearance, &C::SetCaptionAppearance);
    P.Prop(L"CaptionFont", &C::GetCaptionFont, &C::SetCaptionFont);
    P.Prop(L"ContainerAppearance", &C::GetContainerAppearance, &C::SetContainerAppearance);
    P.Prop(L"Color", &C::GetColor, &C::SetColor);
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot);
    P.Prop(L"CompactGlowButtonAppearance", &C::GetCompactGlowButtonAppearance, &C::SetCompactGlowButtonAppearance);
    P.Prop(L"DockColor", &C::GetDockColor, &C::SetDockColor);
    P.Prop(L"DragGripStyle", &C::GetDragGripStyle, &C::SetDragGripStyle).Default(dsDots);
    P.Prop(L"DragGripImage", &C::GetDragGripImage, &C::SetDragGripImage);
    P.Prop(L"FloatingWindowBorderColor", &C::GetFloatingWindowBorderColor, &C::SetFloatingWindowBorderColor)
        .Type(TypeInfoTColor());
    P.Prop(L"FloatingWindowBorderWidth", &C::GetFloatingWindowBorderWidth, &C::SetFloatingWindowBorderWidth).Default(2);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"GlowButtonAppearance", &C::GetGlowButtonAppearance, &C::SetGlowButtonAppearance);
    P.Prop(L"GroupAppearance", &C::GetGroupAppearance, &C::SetGroupAppearance);
    P.Prop(L"PageAppearance", &C::GetPageAppearance, &C::SetPageAppearance);
    P.Prop(L"PagerCaption", &C::GetPagerCaption, &C::SetPagerCaption);
    P.Prop(L"QATAppearance", &C::GetQATAppearance, &C::SetQATAppearance);
    P.Prop(L"RightHandleImage", &C::GetRightHandleImage, &C::SetRightHandleImage);
    P.Prop(L"RightHandleColor", &C::GetRightHandleColor, &C::SetRightHandleColor).Type(TypeInfoTColor()).Default(clGray);
    P.Prop(L"RightHandleColorTo", &C::GetRightHandleColorTo, &C::SetRightHandleColorTo).Type(TypeInfoTColor()).Default(clGray);
    P.Prop(L"RightHandleColorHot", &C::GetRightHandleColorHot, &C::SetRightHandleColorHot).Type(TypeInfoTColor());
    P.Prop(L"RightHandleColorHotTo", &C::GetRightHandleColorHotTo, &C::SetRightHandleColorHotTo).Type(TypeInfoTColor());
    P.Prop(L"RightHandleColorDown", &C::GetRightHandleColorDown, &C::SetRightHandleColorDown).Type(TypeInfoTColor());
    P.Prop(L"RightHandleColorDownTo", &C::GetRightHandleColorDownTo, &C::SetRightHandleColorDownTo).Type(TypeInfoTColor());
    P.Prop(L"TabAppearance", &C::GetTabAppearance, &C::SetTabAppearance);
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
}
