// What a page's groups ask of the pager through their page: the pager's
// colour tones for their glow buttons and its option indicator pictures.
#include "AdvToolBarPager.h"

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
