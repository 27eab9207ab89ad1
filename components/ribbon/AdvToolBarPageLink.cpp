// What a page's groups ask of the pager through their page: the pager's
// colour tones for their glow buttons, its option indicator pictures, glass
// and disabled-control hints; a page in the floating ribbon answers through
// the page it copies.
#include "AdvToolBarPager.h"
#include "AdvMinimizedRibbon.h"

const TColorTones* TAdvPage::PageColorTones() {
    if (!FAdvToolBarPager || !FAdvToolBarPager->GetItones() || TonesAreEmpty(CurrentColorTones())) return nullptr;
    return &CurrentColorTones();
}

TGlowButtonAppearance* TAdvPage::PageTonesGlowButtonAppearance() {
    return FAdvToolBarPager && FAdvToolBarPager->GetItones() ? FAdvToolBarPager->GetTonesGlowButtonAppearance() : nullptr;
}

TGDIPPicture* TAdvPage::PageOptionPicture(bool Disabled) {
    if (!FAdvToolBarPager) return nullptr;
    return Disabled ? FAdvToolBarPager->GetOptionDisabledPicture() : FAdvToolBarPager->GetOptionPicture();
}

bool TAdvPage::PageOnGlass() { return FAdvToolBarPager && FAdvToolBarPager->IsOnGlass(); }

bool TAdvPage::PageShowDisabledControlsHint() {
    return FAdvToolBarPager && FAdvToolBarPager->GetShowDisabledControlsHint();
}

IAdvToolBarPage* TAdvPage::PageCopiedFrom() {
    // The page the floating ribbon shows is the one outside the pager; the
    // page inside it points at that copy the other way round.
    return FSelfClone && !dynamic_cast<TAdvToolBarPager*>(GetParent()) ? FSelfClone : nullptr;
}

bool TAdvPage::PageHostedByPager() {
    TWinControl* host = GetParent();
    return dynamic_cast<TAdvToolBarPager*>(host) || dynamic_cast<TMinimizedRibbonWindow*>(host);
}

TCustomAdvToolBarStyler* TAdvPage::PageToolBarStyler() {
    TWinControl* host = GetParent();
    TAdvToolBarPager* pager = dynamic_cast<TAdvToolBarPager*>(host);
    if (auto* floating = dynamic_cast<TMinimizedRibbonWindow*>(host)) pager = floating->GetAdvToolBarPager();
    if (!pager) return nullptr;
    // While the pager's styler goes, its groups fall back to the pager's
    // internal one, as the pager itself does.
    for (TCustomAdvToolBarStyler* s : {pager->CurrentToolBarStyler(), pager->GetInternalToolBarStyler()})
        if (s && !s->ComponentState().Contains(csDestroying)) return s;
    return nullptr;
}
