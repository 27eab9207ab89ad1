// The pager's tab groups: named runs of adjacent tabs with a look of their own.
#include "AdvToolBarStyler.h"

#include "TypInfo.h"

TTabGroupItem::TTabGroupItem(TCollection* Collection)
    : TCollectionItem(Collection), FGroupAppearance(Create<TGroupAppearance>()) {
    FGroupAppearance->OnChange = TNotifyEvent(this, &TTabGroupItem::GroupAppearanceChanged);
    SetImageIndex(-1);
    SetTabIndexStart(-1);
    SetTabIndexEnd(-1);
}

TTabGroupItem::~TTabGroupItem() { FreeAndNil(FGroupAppearance); }

void TTabGroupItem::NotifyCollection() {
    if (auto* groups = dynamic_cast<TTabGroups*>(GetCollection()); groups && groups->OnChange)
        groups->OnChange(groups);
}

void TTabGroupItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TTabGroupItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    SetCaption(s->FCaption);
    SetImageIndex(s->FImageIndex);
    SetTabIndexStart(s->FTabIndexStart);
    SetTabIndexEnd(s->FTabIndexEnd);
}

void TTabGroupItem::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    NotifyCollection();
}

void TTabGroupItem::SetImageIndex(int32_t Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    NotifyCollection();
}

void TTabGroupItem::SetTabIndexStart(int32_t Value) {
    if (FTabIndexStart == Value) return;
    FTabIndexStart = Value;
    NotifyCollection();
}

void TTabGroupItem::SetTabIndexEnd(int32_t Value) {
    if (FTabIndexEnd == Value) return;
    FTabIndexEnd = Value;
    NotifyCollection();
}

void TTabGroupItem::SetWideCaption(const String& Value) {
    if (FWideCaption == Value) return;
    FWideCaption = Value;
    NotifyCollection();
}

void TTabGroupItem::SetDefaultAppearance(bool Value) {
    if (FDefaultAppearance == Value) return;
    FDefaultAppearance = Value;
    NotifyCollection();
}

void TTabGroupItem::SetCaptionAlignment(TAlignment Value) {
    if (FCaptionAlignment == Value) return;
    FCaptionAlignment = Value;
    NotifyCollection();
}

void TTabGroupItem::SetCustomColor(TColor Value) {
    SetDefaultAppearance(false);
    TCollection* groups = GetCollection();
    auto* source = groups ? dynamic_cast<IAdvToolBarStylerSource*>(groups->Owner()) : nullptr;
    if (TCustomAdvToolBarStyler* styler = source ? source->CurrentToolBarStyler() : nullptr)
        FGroupAppearance->Assign(styler->GetGroupAppearance());
    FGroupAppearance->SetBorderColor(Value);
    if (RibbonPaintContextOf(groups ? dynamic_cast<TControl*>(groups->Owner()) : nullptr).Scenic) {
        FGroupAppearance->SetColor(Value);
        FGroupAppearance->SetColorTo(Value);
        FGroupAppearance->SetColorMirror(Value);
    }
    FGroupAppearance->SetColorMirrorTo(Value);
    TCustomTabAppearance* tab = FGroupAppearance->GetTabAppearance();
    tab->SetBorderColorSelectedHot(Value);
    tab->SetBorderColorDown(Value);
    tab->SetBorderColorSelected(Value);
    tab->SetBorderColorHot(Value);
}

TTabGroups::TTabGroups(TComponent* AOwner) : TCollection(CollectionItemClass<TTabGroupItem>()), FOwner(AOwner) {}

T_PUBLISHED(TTabGroupItem) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"CaptionAlignment", &C::GetCaptionAlignment, &C::SetCaptionAlignment).Default(taLeftJustify);
    P.Prop(L"DefaultAppearance", &C::GetDefaultAppearance, &C::SetDefaultAppearance).Default(true);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"TabIndexStart", &C::GetTabIndexStart, &C::SetTabIndexStart).Default(-1);
    P.Prop(L"TabIndexEnd", &C::GetTabIndexEnd, &C::SetTabIndexEnd).Default(-1);
    P.Prop(L"GroupAppearance", &C::GetGroupAppearance, &C::SetGroupAppearance);
}

T_PUBLISHED(TTabGroups) { P.Unit(L"AdvToolBar"); }
