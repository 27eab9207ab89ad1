// What a page's groups ask of the pager through their page: the pager's
// colour tones for their glow buttons, and the key-tip level and focus moves
// that the keys of those buttons drive.
#include "AdvToolBarPager.h"

const TColorTones* TAdvPage::PageColorTones() {
    if (!FAdvToolBarPager || !FAdvToolBarPager->GetItones() || TonesAreEmpty(CurrentColorTones())) return nullptr;
    return &CurrentColorTones();
}

TGlowButtonAppearance* TAdvPage::PageTonesGlowButtonAppearance() {
    return FAdvToolBarPager && FAdvToolBarPager->GetItones() ? FAdvToolBarPager->GetTonesGlowButtonAppearance() : nullptr;
}

void TAdvPage::PageLeaveToolBarKeyTips(bool BackToTabs) {
    HideToolBarShortCutHints();
    if (BackToTabs && FAdvToolBarPager) FAdvToolBarPager->ShowTabShortCutHints();
}

bool TAdvPage::PageTypeToolBarKeyTip(wchar_t Ch) {
    FShortCutChars += Ch;
    TFreeGuard guard(this);
    if (!SelectByShortCutHint(FShortCutChars)) return false;
    if (!guard.Freed()) HideToolBarShortCutHints();
    return true;
}

void TAdvPage::PageHideFloatingRibbon() {
    if (FAdvToolBarPager && FAdvToolBarPager->IsFloatingRibbonShowing()) FAdvToolBarPager->HideFloatingRibbon();
}

void TAdvPage::PageFocusPager() {
    TAdvToolBarPager* pager = FAdvToolBarPager;
    if (!pager || GetParent() != pager || !pager->CanFocus()) return;
    pager->FChangeByKeyPress = true;
    pager->SetFocus();
}
