// What a page's groups ask of the pager through their page: the pager's
// colour tones for their glow buttons.
#include "AdvToolBarPager.h"

const TColorTones* TAdvPage::PageColorTones() {
    if (!FAdvToolBarPager || !FAdvToolBarPager->GetItones() || TonesAreEmpty(CurrentColorTones())) return nullptr;
    return &CurrentColorTones();
}

TGlowButtonAppearance* TAdvPage::PageTonesGlowButtonAppearance() {
    return FAdvToolBarPager && FAdvToolBarPager->GetItones() ? FAdvToolBarPager->GetTonesGlowButtonAppearance() : nullptr;
}
