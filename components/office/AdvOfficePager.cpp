#include "AdvOfficePager.h"

#include "AdvOfficePagerStylers.h"
#include "TypInfo.h"

#include <algorithm>

namespace {

constexpr int32_t kOfficePagerVersion = (3 << 24) | (0 << 16) | (0 << 8) | 1;

}  // namespace

namespace AdvOfficePager {

void TVistaBackground::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TVistaBackground*>(Source)) {
        FSteps = s->FSteps;
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FColorMirror = s->FColorMirror;
        FColorMirrorTo = s->FColorMirrorTo;
        FBorderColor = s->FBorderColor;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TVistaBackground::Draw(TCanvas* Canvas, const TRect& R) const {
    bool mirror = FColorMirror != clNone || FColorMirrorTo != clNone;
    DrawVistaGradient(Canvas, R, mirror ? R.Height() / 2 : R.Height(), 0, FBorderColor, FColorMirrorTo, FColorMirror,
                      FColorTo, FColor);
}

TTabAppearance::TTabAppearance() : FBackGround(Create<TGradientBackground>()), FFont(Create<TFont>()) {
    FFont->SetName(L"Tahoma");
    FFont->SetSize(8);
    FBackGround->OnChange = TNotifyEvent(this, &TTabAppearance::SubChanged);
}

TTabAppearance::~TTabAppearance() {
    FreeAndNil(FBackGround);
    FreeAndNil(FFont);
}

void TTabAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TTabAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FBorderColor = s->FBorderColor;
    FBorderColorHot = s->FBorderColorHot;
    FBorderColorSelected = s->FBorderColorSelected;
    FBorderColorSelectedHot = s->FBorderColorSelectedHot;
    FBorderColorDisabled = s->FBorderColorDisabled;
    FBorderColorDown = s->FBorderColorDown;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorSelected = s->FColorSelected;
    FColorSelectedTo = s->FColorSelectedTo;
    FColorDisabled = s->FColorDisabled;
    FColorDisabledTo = s->FColorDisabledTo;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FColorMirrorHot = s->FColorMirrorHot;
    FColorMirrorHotTo = s->FColorMirrorHotTo;
    FColorMirrorSelected = s->FColorMirrorSelected;
    FColorMirrorSelectedTo = s->FColorMirrorSelectedTo;
    FColorMirrorDisabled = s->FColorMirrorDisabled;
    FColorMirrorDisabledTo = s->FColorMirrorDisabledTo;
    FTextColor = s->FTextColor;
    FTextColorHot = s->FTextColorHot;
    FTextColorSelected = s->FTextColorSelected;
    FTextColorDisabled = s->FTextColorDisabled;
    FFont->Assign(s->FFont);
    FBackGround->Assign(s->FBackGround);
    Changed();
}

}  // namespace AdvOfficePager


// ---------------------------------------------------------------------------
// Settings

void TPagerTabSettings::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPagerTabSettings*>(Source)) {
        FAlignment = s->FAlignment;
        FLeftMargin = s->FLeftMargin;
        FRightMargin = s->FRightMargin;
        FStartMargin = s->FStartMargin;
        FEndMargin = s->FEndMargin;
        FHeight = s->FHeight;
        FSpacing = s->FSpacing;
        FWidth = s->FWidth;
        FWordWrap = s->FWordWrap;
        FImagePosition = s->FImagePosition;
        FRounding = s->FRounding;
        FGlass = s->FGlass;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TPageButtonSettings::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPageButtonSettings*>(Source)) {
        FCloseButtonHint = s->FCloseButtonHint;
        FInsertButtonHint = s->FInsertButtonHint;
        FPageListButtonHint = s->FPageListButtonHint;
        FScrollButtonNextHint = s->FScrollButtonNextHint;
        FScrollButtonPrevHint = s->FScrollButtonPrevHint;
        FScrollButtonFirstHint = s->FScrollButtonFirstHint;
        FScrollButtonLastHint = s->FScrollButtonLastHint;
        FClosedListButtonHint = s->FClosedListButtonHint;
        FCloseButton = s->FCloseButton;
        FPageListButton = s->FPageListButton;
        FScrollButtonsAlways = s->FScrollButtonsAlways;
        FFirstButton = s->FFirstButton;
        FLastButton = s->FLastButton;
        FClosedListButton = s->FClosedListButton;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TCustomAdvOfficePagerStyler

TCustomAdvOfficePagerStyler::TCustomAdvOfficePagerStyler(TComponent* AOwner)
    : TComponent(AOwner), FTabAppearance(Create<AdvOfficePager::TTabAppearance>()), FPageAppearance(Create<AdvOfficePager::TVistaBackground>()) {
    FTabAppearance->OnChange = TNotifyEvent(this, &TCustomAdvOfficePagerStyler::AppearanceChanged);
    FPageAppearance->OnChange = TNotifyEvent(this, &TCustomAdvOfficePagerStyler::AppearanceChanged);
}

TCustomAdvOfficePagerStyler::~TCustomAdvOfficePagerStyler() {
    std::vector<TCustomControl*> list;
    list.swap(FControlList);
    FreeAndNil(FTabAppearance);
    FreeAndNil(FPageAppearance);
}

void TCustomAdvOfficePagerStyler::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomAdvOfficePagerStyler*>(Source)) {
        FTabAppearance->Assign(s->FTabAppearance);
        FPageAppearance->Assign(s->FPageAppearance);
        FRoundEdges = s->FRoundEdges;
        FShow3D = s->FShow3D;
        FShowShadow = s->FShowShadow;
        FBlendFactor = s->FBlendFactor;
        Change(0);
        return;
    }
    TComponent::Assign(Source);
}

void TCustomAdvOfficePagerStyler::AddControl(TCustomControl* AControl) {
    if (!AControl) return;
    if (std::find(FControlList.begin(), FControlList.end(), AControl) == FControlList.end()) FControlList.push_back(AControl);
    AControl->FreeNotification(this);
}

void TCustomAdvOfficePagerStyler::RemoveControl(TCustomControl* AControl) {
    FControlList.erase(std::remove(FControlList.begin(), FControlList.end(), AControl), FControlList.end());
}

void TCustomAdvOfficePagerStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
        FControlList.erase(std::remove(FControlList.begin(), FControlList.end(), AComponent), FControlList.end());
}

void TCustomAdvOfficePagerStyler::SetRoundEdges(bool Value) {
    if (FRoundEdges == Value) return;
    FRoundEdges = Value;
    Change(0);
}

void TCustomAdvOfficePagerStyler::AppearanceChanged(TObject* Sender) { Change(Sender == FTabAppearance ? 1 : 2); }

void TCustomAdvOfficePagerStyler::Change(int Kind) {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    std::vector<TCustomControl*> list = FControlList;
    for (TCustomControl* c : list)
        if (auto* pager = dynamic_cast<TAdvOfficePager*>(c)) pager->StylerChanged(Kind);
}

// ---------------------------------------------------------------------------
// TAdvOfficePage

TAdvOfficePage::TAdvOfficePage(TComponent* AOwner)
    : TCustomControl(AOwner), FPageAppearance(Create<AdvOfficePager::TVistaBackground>()), FTabAppearance(Create<AdvOfficePager::TTabAppearance>()) {
    ControlStyle.Include(csAcceptsControls);
    FPageAppearance->OnChange = TNotifyEvent(this, &TAdvOfficePage::AppearanceChanged);
    FTabAppearance->OnChange = TNotifyEvent(this, &TAdvOfficePage::AppearanceChanged);
    SetBounds(0, 0, 100, 100);
}

TAdvOfficePage::~TAdvOfficePage() {
    if (FAdvOfficePager) FAdvOfficePager->RemoveAdvPage(this);
    FreeAndNil(FPageAppearance);
    FreeAndNil(FTabAppearance);
}

void TAdvOfficePage::AppearanceChanged(TObject*) {
    Invalidate();
    if (FAdvOfficePager) FAdvOfficePager->Invalidate();
}

void TAdvOfficePage::SetParent(TWinControl* AParent) {
    if (AParent && !dynamic_cast<TAdvOfficePager*>(AParent))
        throw EInvalidOperation(L"An office page can only be placed on an office pager");
    TAdvOfficePager* old = FAdvOfficePager;
    TCustomControl::SetParent(AParent);
    auto* pager = dynamic_cast<TAdvOfficePager*>(AParent);
    if (old && old != pager) old->RemoveAdvPage(this);
    if (pager) pager->AddAdvPage(this);
}

void TAdvOfficePage::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    // The window text too, so that accessibility tools find the page.
    SetText(Value);
    if (FAdvOfficePager) {
        FAdvOfficePager->UpdateTabRects();
        FAdvOfficePager->Invalidate();
    }
}

void TAdvOfficePage::SetTabVisible(bool Value) {
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    if (FAdvOfficePager) {
        FAdvOfficePager->UpdateTabRects();
        FAdvOfficePager->Invalidate();
    }
}

void TAdvOfficePage::SetTabEnabled(bool Value) {
    if (FTabEnabled == Value) return;
    FTabEnabled = Value;
    if (FAdvOfficePager) FAdvOfficePager->Invalidate();
}

void TAdvOfficePage::SetImageIndex(int32_t Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    if (FAdvOfficePager) {
        FAdvOfficePager->UpdateTabRects();
        FAdvOfficePager->Invalidate();
    }
}

void TAdvOfficePage::SetUsePageAppearance(bool Value) {
    FUsePageAppearance = Value;
    Invalidate();
}

void TAdvOfficePage::SetUseTabAppearance(bool Value) {
    FUseTabAppearance = Value;
    if (FAdvOfficePager) FAdvOfficePager->Invalidate();
}

int32_t TAdvOfficePage::GetPageIndex() const {
    return FAdvOfficePager ? FAdvOfficePager->IndexOfPage(const_cast<TAdvOfficePage*>(this)) : -1;
}

void TAdvOfficePage::SetPageIndex(int32_t Value) {
    if (!FAdvOfficePager) return;
    FAdvOfficePager->MoveAdvPage(GetPageIndex(), Value);
}

void TAdvOfficePage::WndProc(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

void TAdvOfficePage::Paint() {
    TCanvas* canvas = GetCanvas();
    TRect r(0, 0, FWidth, FHeight);
    AdvOfficePager::TVistaBackground* pa = FPageAppearance;
    if (!FUsePageAppearance && FAdvOfficePager) pa = FAdvOfficePager->GetCurrentStyler()->GetPageAppearance();
    canvas->GetBrush()->SetColor(pa->GetColor() != clNone ? pa->GetColor() : clBtnFace);
    canvas->FillRect(r);
    pa->Draw(canvas, r);
}

// ---------------------------------------------------------------------------
// TAdvOfficePager

TAdvOfficePager::TAdvOfficePager(TComponent* AOwner)
    : TCustomControl(AOwner),
      FTabSettings(Create<TPagerTabSettings>()),
      FButtonSettings(Create<TPageButtonSettings>()),
      FOfficeHint(Create<TAdvHintInfo>()) {
    ControlStyle.Include(csAcceptsControls);
    FInternalOfficePagerStyler = new TCustomAdvOfficePagerStyler(this);
    FInternalOfficePagerStyler->AfterConstruction();
    FInternalOfficePagerStyler->SetName(L"InternalStyler");
    FInternalOfficePagerStyler->SetSubComponent(true);
    // The internal styler starts with the office look.
    {
        TAdvOfficePagerOfficeStyler luna(nullptr);
        luna.SetStyle(AdvOfficePagerStylers::psOffice2007Luna);
        FInternalOfficePagerStyler->Assign(&luna);
    }
    FInternalOfficePagerStyler->AddControl(this);
    FCurrentOfficePagerStyler = FInternalOfficePagerStyler;
    FTabSettings->OnChange = TNotifyEvent(this, &TAdvOfficePager::SettingsChanged);
    SetShowHint(false);
    SetBounds(0, 0, 300, 200);
}

TAdvOfficePager::~TAdvOfficePager() {
    FDestroying = true;
    if (FOfficePagerStyler) FOfficePagerStyler->RemoveControl(this);
    for (TAdvOfficePage* page : FAdvPages) page->FAdvOfficePager = nullptr;
    FAdvPages.clear();
    FreeAndNil(FTabSettings);
    FreeAndNil(FButtonSettings);
    FreeAndNil(FOfficeHint);
}

String TAdvOfficePager::GetVersion() const { return VersionNumberText(static_cast<uint32_t>(kOfficePagerVersion)); }

void TAdvOfficePager::Loaded() {
    TCustomControl::Loaded();
    FPropertiesLoaded = true;
    UpdateTabRects();
    UpdatePageBounds();
    for (int i = 0; i < GetAdvPageCount(); ++i) FAdvPages[static_cast<size_t>(i)]->SetVisible(i == FActivePageIndex);
}

void TAdvOfficePager::SettingsChanged(TObject*) {
    UpdateTabRects();
    UpdatePageBounds();
    Invalidate();
}

void TAdvOfficePager::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TAdvOfficePage* page : FAdvPages)
        if (page->Owner() == Root) Proc(page);
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (!dynamic_cast<TAdvOfficePage*>(c) && c->Owner() == Root) Proc(c);
    }
}

int TAdvOfficePager::AddAdvPage(TAdvOfficePage* Page) {
    int index = IndexOfPage(Page);
    if (index >= 0) return index;
    FAdvPages.push_back(Page);
    Page->FAdvOfficePager = this;
    index = GetAdvPageCount() - 1;
    TRect r = GetPageRect();
    Page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (index != FActivePageIndex) Page->SetVisible(false);
    UpdateTabRects();
    Invalidate();
    return index;
}

void TAdvOfficePager::RemoveAdvPage(TAdvOfficePage* Page) {
    int index = IndexOfPage(Page);
    if (index < 0) return;
    FAdvPages.erase(FAdvPages.begin() + index);
    Page->FAdvOfficePager = nullptr;
    if (FDestroying) return;
    if (index == FActivePageIndex) {
        FActivePageIndex = -1;
        if (GetAdvPageCount() > 0) SetActivePageIndex(std::min(index, GetAdvPageCount() - 1));
    } else if (index < FActivePageIndex) {
        --FActivePageIndex;
    }
    UpdateTabRects();
    Invalidate();
}

void TAdvOfficePager::MoveAdvPage(int CurIndex, int NewIndex) {
    int n = GetAdvPageCount();
    if (CurIndex < 0 || CurIndex >= n || NewIndex < 0 || NewIndex >= n || CurIndex == NewIndex) return;
    TAdvOfficePage* active = GetActivePage();
    TAdvOfficePage* page = FAdvPages[static_cast<size_t>(CurIndex)];
    FAdvPages.erase(FAdvPages.begin() + CurIndex);
    FAdvPages.insert(FAdvPages.begin() + NewIndex, page);
    FActivePageIndex = IndexOfPage(active);
    UpdateTabRects();
    Invalidate();
}

TAdvOfficePage* TAdvOfficePager::GetAdvPages(int Index) const {
    if (Index < 0 || Index >= GetAdvPageCount()) throw EListError(L"Index out of bounds in list read access");
    return FAdvPages[static_cast<size_t>(Index)];
}

int TAdvOfficePager::IndexOfPage(TAdvOfficePage* Page) const {
    auto it = std::find(FAdvPages.begin(), FAdvPages.end(), Page);
    return it == FAdvPages.end() ? -1 : static_cast<int>(it - FAdvPages.begin());
}

TAdvOfficePage* TAdvOfficePager::GetActivePage() const {
    if (FActivePageIndex < 0 || FActivePageIndex >= GetAdvPageCount()) return nullptr;
    return FAdvPages[static_cast<size_t>(FActivePageIndex)];
}

void TAdvOfficePager::SetActivePage(TAdvOfficePage* Value) {
    int index = IndexOfPage(Value);
    if (index >= 0) SetActivePageIndex(index);
}

void TAdvOfficePager::SetActivePageIndex(int Value) {
    if (Value < 0 || Value >= GetAdvPageCount()) return;
    if (Value == FActivePageIndex && GetAdvPageCount() != 1) {
        InvalidateTab(-1);
        return;
    }
    ChangeActivePage(Value);
}

void TAdvOfficePager::ChangeActivePage(int Index) {
    bool loading = ComponentState().Contains(csLoading);
    if (FPropertiesLoaded && !loading && OnChanging) {
        bool allow = true;
        OnChanging(this, FActivePageIndex, Index, allow);
        if (!allow) return;
    }
    if (TAdvOfficePage* old = GetActivePage(); old && IndexOfPage(old) != Index) old->SetVisible(false);
    FActivePageIndex = Index;
    TAdvOfficePage* page = GetActivePage();
    TRect r = GetPageRect();
    page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    page->SetVisible(true);
    page->BringToFront();
    Invalidate();
    if (!loading && !FDestroying && !ComponentState().Contains(csDestroying) && OnChange) OnChange(this);
}

void TAdvOfficePager::SetAdvOfficePagerStyler(TCustomAdvOfficePagerStyler* Value) {
    if (FOfficePagerStyler == Value) return;
    if (FOfficePagerStyler) {
        FOfficePagerStyler->RemoveControl(this);
        FOfficePagerStyler->RemoveFreeNotification(this);
    }
    FOfficePagerStyler = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
    if (!GetItones()) FCurrentOfficePagerStyler = Value ? Value : FInternalOfficePagerStyler;
    if (!FDestroying) StylerChanged(0);
}

void TAdvOfficePager::SetColorTones(const TColorTones& ATones) {
    if (TonesAreEmpty(ATones)) {
        FCurrentOfficePagerStyler = FOfficePagerStyler ? FOfficePagerStyler : FInternalOfficePagerStyler;
        StylerChanged(0);
        return;
    }
    if (!FTonesStyler) {
        FTonesStyler = new TCustomAdvOfficePagerStyler(this);
        FTonesStyler->AfterConstruction();
        FTonesStyler->SetName(L"TonesStyler");
        FTonesStyler->SetSubComponent(true);
    }
    const TColorTone &b = ATones.Background, &f = ATones.Foreground, &sel = ATones.Selected, &h = ATones.Hover,
                     &d = ATones.Disabled;
    AdvOfficePager::TTabAppearance* t = FTonesStyler->GetTabAppearance();
    t->GetBackGround()->SetColor(sel.BrushColor);
    t->GetBackGround()->SetColorTo(clNone);
    for (auto set : {&AdvOfficePager::TTabAppearance::SetColorTo, &AdvOfficePager::TTabAppearance::SetColorMirror,
                     &AdvOfficePager::TTabAppearance::SetColorMirrorTo, &AdvOfficePager::TTabAppearance::SetColorSelectedTo,
                     &AdvOfficePager::TTabAppearance::SetColorMirrorSelected,
                     &AdvOfficePager::TTabAppearance::SetColorMirrorSelectedTo, &AdvOfficePager::TTabAppearance::SetColorHotTo,
                     &AdvOfficePager::TTabAppearance::SetColorMirrorHot, &AdvOfficePager::TTabAppearance::SetColorMirrorHotTo,
                     &AdvOfficePager::TTabAppearance::SetColorDisabledTo,
                     &AdvOfficePager::TTabAppearance::SetColorMirrorDisabled,
                     &AdvOfficePager::TTabAppearance::SetColorMirrorDisabledTo})
        (t->*set)(clNone);
    t->SetColor(sel.BrushColor);
    t->SetTextColor(b.TextColor);
    t->SetBorderColor(clNone);
    t->SetColorSelected(b.BrushColor);
    t->SetBorderColorSelected(f.BorderColor);
    t->SetBorderColorSelectedHot(f.BorderColor);
    t->SetTextColorSelected(b.TextColor);
    t->SetColorHot(h.BrushColor);
    t->SetBorderColorHot(h.BorderColor);
    t->SetTextColorHot(h.TextColor);
    t->SetColorDisabled(d.BrushColor);
    t->SetBorderColorDisabled(d.BorderColor);
    t->SetTextColorDisabled(d.TextColor);
    AdvOfficePager::TVistaBackground* p = FTonesStyler->GetPageAppearance();
    p->SetColor(b.BrushColor);
    p->SetColorTo(clNone);
    p->SetColorMirror(clNone);
    p->SetColorMirrorTo(clNone);
    p->SetBorderColor(f.BorderColor);
    FTonesStyler->SetRoundEdges(false);
    FCurrentOfficePagerStyler = FTonesStyler;
    StylerChanged(0);
}

void TAdvOfficePager::StylerChanged(int Kind) {
    (void)Kind;
    if (FDestroying) return;
    UpdateTabRects();
    Invalidate();
    for (TAdvOfficePage* page : FAdvPages) page->Invalidate();
}

void TAdvOfficePager::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove || FDestroying) return;
    if (AComponent == FOfficePagerStyler) {
        FOfficePagerStyler = nullptr;
        if (!GetItones()) FCurrentOfficePagerStyler = FInternalOfficePagerStyler;
        Invalidate();
    }
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FDisabledImages) FDisabledImages = nullptr;
    if (AComponent == FPageListMenu) FPageListMenu = nullptr;
    if (AComponent == FClosedListMenu) FClosedListMenu = nullptr;
}

void TAdvOfficePager::SetTabPosition(TTabPosition Value) {
    if (FTabPosition == Value) return;
    FTabPosition = Value;
    UpdateTabRects();
    UpdatePageBounds();
    Invalidate();
}

void TAdvOfficePager::SetPageMargin(int32_t Value) {
    if (FPageMargin == Value) return;
    FPageMargin = Value;
    UpdatePageBounds();
    Invalidate();
}

void TAdvOfficePager::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) Value->FreeNotification(this);
    UpdateTabRects();
    Invalidate();
}

void TAdvOfficePager::SetDisabledImages(TCustomImageList* Value) {
    if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
    FDisabledImages = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

// Geometry ---------------------------------------------------------------------

TRect TAdvOfficePager::GetPageRect() {
    int w = FWidth, h = FHeight, th = FTabSettings->GetHeight(), pm = FPageMargin;
    switch (FTabPosition) {
    case tpTop: return TRect(pm, th, w - pm, h - pm - 1);
    case tpBottom: return TRect(pm, pm + 1, w - pm, h - th);
    case tpLeft: return TRect(th, pm, w - pm - 1, h - pm);
    case tpRight: return TRect(pm + 1, pm, w - th, h - pm);
    }
    return TRect(0, 0, w, h);
}

TRect TAdvOfficePager::GetTabStripRect() {
    int w = FWidth, h = FHeight, th = FTabSettings->GetHeight();
    switch (FTabPosition) {
    case tpTop: return TRect(0, FTabOffSet, w, FTabOffSet + th);
    case tpBottom: return TRect(0, h - FTabOffSet - th, w, h - FTabOffSet);
    case tpLeft: return TRect(FTabOffSet, 0, FTabOffSet + th, h);
    case tpRight: return TRect(w - FTabOffSet - th, 0, w - FTabOffSet, h);
    }
    return TRect(0, 0, 0, 0);
}

TRect TAdvOfficePager::GetTabRect(int Index) {
    if (Index < 0 || Index >= GetAdvPageCount()) return TRect(-1, -1, -1, -1);
    return FAdvPages[static_cast<size_t>(Index)]->FTabRect;
}

void TAdvOfficePager::UpdateTabRects() {
    if (FDestroying) return;
    TRect strip = GetTabStripRect();
    bool horizontal = FTabPosition == tpTop || FTabPosition == tpBottom;
    int pos = (horizontal ? strip.Left : strip.Top) + FTabSettings->GetStartMargin();
    HDC dc = GetDC(nullptr);
    for (TAdvOfficePage* page : FAdvPages) {
        if (!page->GetTabVisible()) {
            page->FTabRect = TRect(-1, -1, -1, -1);
            continue;
        }
        AdvOfficePager::TTabAppearance* ta = TabAppearanceOf(page);
        HGDIOBJ old = SelectObject(dc, ta->GetFont()->GetHandle());
        RECT tr{0, 0, 1000, 100};
        DrawTextW(dc, page->GetCaption().c_str(), static_cast<int>(page->GetCaption().size()), &tr, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        int len = FTabSettings->GetWidth() > 0
                      ? FTabSettings->GetWidth()
                      : (tr.right - tr.left) + FTabSettings->GetLeftMargin() + FTabSettings->GetRightMargin() + 8;
        if (FImages && page->GetImageIndex() >= 0 && FTabSettings->GetWidth() <= 0) len += FImages->GetWidth() + 4;
        page->FTabRect = horizontal ? TRect(pos, strip.Top, pos + len, strip.Bottom) : TRect(strip.Left, pos, strip.Right, pos + len);
        pos += len + FTabSettings->GetSpacing();
    }
    ReleaseDC(nullptr, dc);
}

void TAdvOfficePager::UpdatePageBounds() {
    if (FDestroying) return;
    TRect r = GetPageRect();
    for (TAdvOfficePage* page : FAdvPages) page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

int TAdvOfficePager::TabAtPoint(int X, int Y) {
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        TRect r = GetTabRect(i);
        if (r.Left < 0) continue;
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
    }
    return -1;
}

void TAdvOfficePager::InvalidateTab(int Index) {
    (void)Index;
    Invalidate();
}

AdvOfficePager::TTabAppearance* TAdvOfficePager::TabAppearanceOf(TAdvOfficePage* Page) const {
    if (Page && Page->GetUseTabAppearance()) return Page->GetTabAppearance();
    return FCurrentOfficePagerStyler->GetTabAppearance();
}

// Messages and the mouse -------------------------------------------------------------

void TAdvOfficePager::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE:
        TCustomControl::WndProc(Message);
        UpdateTabRects();
        UpdatePageBounds();
        return;
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case CM_MOUSELEAVE:
        TCustomControl::WndProc(Message);
        if (FHotPageIndex != -1) {
            FHotPageIndex = -1;
            Invalidate();
        }
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

void TAdvOfficePager::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    int tab = TabAtPoint(X, Y);
    if (tab < 0) return;
    if (Button == mbRight) {
        if (OnTabRightClick) OnTabRightClick(this, tab);
        return;
    }
    if (Button != mbLeft) return;
    if (FAdvPages[static_cast<size_t>(tab)]->GetTabEnabled()) SetActivePageIndex(tab);
    if (OnTabClick) OnTabClick(this, tab);
}

void TAdvOfficePager::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    int hot = TabAtPoint(X, Y);
    if (hot != FHotPageIndex) {
        FHotPageIndex = hot;
        Invalidate();
    }
}

// Painting -----------------------------------------------------------------------

void TAdvOfficePager::PaintTab(TCanvas* ACanvas, int Index) {
    TRect r = GetTabRect(Index);
    if (r.Left < 0) return;
    TAdvOfficePage* page = FAdvPages[static_cast<size_t>(Index)];
    AdvOfficePager::TTabAppearance* ta = TabAppearanceOf(page);
    bool selected = Index == FActivePageIndex, hot = Index == FHotPageIndex, enabled = page->GetTabEnabled();
    TColor c1 = clNone, c2 = clNone, m1 = clNone, m2 = clNone, border = clNone, text = ta->GetTextColor();
    if (!enabled) {
        c1 = ta->GetColorDisabled(), c2 = ta->GetColorDisabledTo(), m1 = ta->GetColorMirrorDisabled(),
        m2 = ta->GetColorMirrorDisabledTo(), border = ta->GetBorderColorDisabled(), text = ta->GetTextColorDisabled();
    } else if (selected) {
        c1 = ta->GetColorSelected(), c2 = ta->GetColorSelectedTo(), m1 = ta->GetColorMirrorSelected(),
        m2 = ta->GetColorMirrorSelectedTo(), text = ta->GetTextColorSelected();
        border = hot && ta->GetBorderColorSelectedHot() != clNone ? ta->GetBorderColorSelectedHot() : ta->GetBorderColorSelected();
    } else if (hot) {
        c1 = ta->GetColorHot(), c2 = ta->GetColorHotTo(), m1 = ta->GetColorMirrorHot(), m2 = ta->GetColorMirrorHotTo(),
        border = ta->GetBorderColorHot(), text = ta->GetTextColorHot();
    } else if (FShowNonSelectedTabs) {
        c1 = ta->GetColor(), c2 = ta->GetColorTo(), m1 = ta->GetColorMirror(), m2 = ta->GetColorMirrorTo(),
        border = ta->GetBorderColor();
    }
    // The face: for tabs at the bottom the gradient runs from the page out.
    TRect face = r;
    if (FTabPosition == tpBottom) {
        face.Bottom -= 2;
    } else if (FTabPosition == tpTop) {
        face.Top += 2;
    }
    bool flip = FTabPosition == tpBottom;
    TRect half1 = face, half2 = face;
    half1.Bottom = face.Top + face.Height() / 2;
    half2.Top = half1.Bottom;
    HDC dc = ACanvas->GetHandle();
    if (flip) {
        DrawGradientRect(dc, half1, m2 != clNone ? m2 : c2, m1 != clNone ? m1 : c2, true);
        DrawGradientRect(dc, half2, c2, c1, true);
    } else {
        DrawGradientRect(dc, half1, c1, c2, true);
        DrawGradientRect(dc, half2, m1 != clNone ? m1 : c2, m2 != clNone ? m2 : c2, true);
    }
    if (border != clNone) {
        ACanvas->GetPen()->SetColor(border);
        if (flip) {
            ACanvas->MoveTo(face.Left, face.Top);
            ACanvas->LineTo(face.Left, face.Bottom - 2);
            ACanvas->LineTo(face.Left + 2, face.Bottom);
            ACanvas->LineTo(face.Right - 3, face.Bottom);
            ACanvas->LineTo(face.Right - 1, face.Bottom - 2);
            ACanvas->LineTo(face.Right - 1, face.Top - 1);
        } else {
            ACanvas->MoveTo(face.Left, face.Bottom);
            ACanvas->LineTo(face.Left, face.Top + 2);
            ACanvas->LineTo(face.Left + 2, face.Top);
            ACanvas->LineTo(face.Right - 3, face.Top);
            ACanvas->LineTo(face.Right - 1, face.Top + 2);
            ACanvas->LineTo(face.Right - 1, face.Bottom + 1);
        }
    }
    int x = face.Left + FTabSettings->GetLeftMargin();
    if (FImages && page->GetImageIndex() >= 0) {
        FImages->Draw(ACanvas, x + 2, face.Top + (face.Height() - FImages->GetHeight()) / 2, page->GetImageIndex(), enabled);
        x += FImages->GetWidth() + 4;
    }
    ACanvas->GetFont()->Assign(ta->GetFont());
    SetBkMode(dc, TRANSPARENT);
    ACanvas->GetFont()->SetColor(text);
    RECT tr{x, face.Top, face.Right - FTabSettings->GetRightMargin(), face.Bottom};
    UINT align = FTabSettings->GetAlignment() == taCenter ? DT_CENTER : FTabSettings->GetAlignment() == taRightJustify ? DT_RIGHT : DT_CENTER;
    DrawTextW(ACanvas->GetHandle(), page->GetCaption().c_str(), static_cast<int>(page->GetCaption().size()), &tr,
              DT_SINGLELINE | DT_VCENTER | align | DT_END_ELLIPSIS);
}

void TAdvOfficePager::Paint() {
    TCanvas* canvas = GetCanvas();
    TRect r(0, 0, FWidth, FHeight);
    AdvOfficePager::TTabAppearance* ta = FCurrentOfficePagerStyler->GetTabAppearance();
    TGradientBackground* bg = ta->GetBackGround();
    TColor back = bg->GetColor() != clNone ? bg->GetColor() : clBtnFace;
    if (!FTransparent) {
        canvas->GetBrush()->SetColor(back);
        canvas->FillRect(r);
        DrawGradientRect(canvas->GetHandle(), GetTabStripRect(), bg->GetColor(), bg->GetColorTo(), bg->GetDirection() == gdVertical);
    }
    // The page frame around the active page's place.
    AdvOfficePager::TVistaBackground* pa = FCurrentOfficePagerStyler->GetPageAppearance();
    if (pa->GetBorderColor() != clNone) {
        TRect pr = GetPageRect();
        canvas->GetBrush()->SetColor(pa->GetBorderColor());
        canvas->FrameRect(TRect(pr.Left - 1, pr.Top - 1, pr.Right + 1, pr.Bottom + 1));
    }
    for (int i = 0; i < GetAdvPageCount(); ++i)
        if (i != FActivePageIndex) PaintTab(canvas, i);
    // The active tab last, over its neighbours.
    if (FActivePageIndex >= 0) PaintTab(canvas, FActivePageIndex);
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(AdvOfficePager::TVistaBackground) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
}

T_PUBLISHED(AdvOfficePager::TTabAppearance) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"BackGround", &C::GetBackGround, &C::SetBackGround);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"BorderColorHot", &C::GetBorderColorHot, &C::SetBorderColorHot).Type(TypeInfoTColor());
    P.Prop(L"BorderColorSelected", &C::GetBorderColorSelected, &C::SetBorderColorSelected).Type(TypeInfoTColor());
    P.Prop(L"BorderColorSelectedHot", &C::GetBorderColorSelectedHot, &C::SetBorderColorSelectedHot).Type(TypeInfoTColor());
    P.Prop(L"BorderColorDisabled", &C::GetBorderColorDisabled, &C::SetBorderColorDisabled).Type(TypeInfoTColor());
    P.Prop(L"BorderColorDown", &C::GetBorderColorDown, &C::SetBorderColorDown).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorSelected", &C::GetColorSelected, &C::SetColorSelected).Type(TypeInfoTColor());
    P.Prop(L"ColorSelectedTo", &C::GetColorSelectedTo, &C::SetColorSelectedTo).Type(TypeInfoTColor());
    P.Prop(L"ColorDisabled", &C::GetColorDisabled, &C::SetColorDisabled).Type(TypeInfoTColor());
    P.Prop(L"ColorDisabledTo", &C::GetColorDisabledTo, &C::SetColorDisabledTo).Type(TypeInfoTColor());
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot).Type(TypeInfoTColor());
    P.Prop(L"ColorHotTo", &C::GetColorHotTo, &C::SetColorHotTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorHot", &C::GetColorMirrorHot, &C::SetColorMirrorHot).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorHotTo", &C::GetColorMirrorHotTo, &C::SetColorMirrorHotTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorSelected", &C::GetColorMirrorSelected, &C::SetColorMirrorSelected).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorSelectedTo", &C::GetColorMirrorSelectedTo, &C::SetColorMirrorSelectedTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorDisabled", &C::GetColorMirrorDisabled, &C::SetColorMirrorDisabled).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorDisabledTo", &C::GetColorMirrorDisabledTo, &C::SetColorMirrorDisabledTo).Type(TypeInfoTColor());
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"TextColor", &C::GetTextColor, &C::SetTextColor).Type(TypeInfoTColor());
    P.Prop(L"TextColorHot", &C::GetTextColorHot, &C::SetTextColorHot).Type(TypeInfoTColor());
    P.Prop(L"TextColorSelected", &C::GetTextColorSelected, &C::SetTextColorSelected).Type(TypeInfoTColor());
    P.Prop(L"TextColorDisabled", &C::GetTextColorDisabled, &C::SetTextColorDisabled).Type(TypeInfoTColor());
}

T_PUBLISHED(TPagerTabSettings) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taLeftJustify);
    P.Prop(L"LeftMargin", &C::GetLeftMargin, &C::SetLeftMargin).Default(4);
    P.Prop(L"RightMargin", &C::GetRightMargin, &C::SetRightMargin).Default(4);
    P.Prop(L"StartMargin", &C::GetStartMargin, &C::SetStartMargin).Default(4);
    P.Prop(L"EndMargin", &C::GetEndMargin, &C::SetEndMargin).Default(0);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(26);
    P.Prop(L"Spacing", &C::GetSpacing, &C::SetSpacing).Default(4);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth).Default(0);
    P.Prop(L"WordWrap", &C::GetWordWrap, &C::SetWordWrap).Default(false);
    P.Prop(L"ImagePosition", &C::GetImagePosition, &C::SetImagePosition).Default(ipLeft);
    P.Prop(L"Rounding", &C::GetRounding, &C::SetRounding).Default(1);
    P.Prop(L"Glass", &C::GetGlass, &C::SetGlass).Default(false);
}

T_PUBLISHED(TPageButtonSettings) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"CloseButton", &C::GetCloseButton, &C::SetCloseButton).Default(false);
    P.Prop(L"PageListButton", &C::GetPageListButton, &C::SetPageListButton).Default(false);
    P.Prop(L"ScrollButtonsAlways", &C::GetScrollButtonsAlways, &C::SetScrollButtonsAlways).Default(false);
    P.Prop(L"FirstButton", &C::GetFirstButton, &C::SetFirstButton).Default(false);
    P.Prop(L"LastButton", &C::GetLastButton, &C::SetLastButton).Default(false);
    P.Prop(L"ClosedListButton", &C::GetClosedListButton, &C::SetClosedListButton).Default(false);
    P.Prop(L"NextPictureChanged", &C::GetNextPictureChanged, &C::SetNextPictureChanged).Default(true);
    P.Prop(L"PrevPictureChanged", &C::GetPrevPictureChanged, &C::SetPrevPictureChanged).Default(true);
    P.Prop(L"CloseButtonHint", &C::GetCloseButtonHint, &C::SetCloseButtonHint);
    P.Prop(L"InsertButtonHint", &C::GetInsertButtonHint, &C::SetInsertButtonHint);
    P.Prop(L"PageListButtonHint", &C::GetPageListButtonHint, &C::SetPageListButtonHint);
    P.Prop(L"ScrollButtonNextHint", &C::GetScrollButtonNextHint, &C::SetScrollButtonNextHint);
    P.Prop(L"ScrollButtonPrevHint", &C::GetScrollButtonPrevHint, &C::SetScrollButtonPrevHint);
    P.Prop(L"ScrollButtonFirstHint", &C::GetScrollButtonFirstHint, &C::SetScrollButtonFirstHint);
    P.Prop(L"ScrollButtonLastHint", &C::GetScrollButtonLastHint, &C::SetScrollButtonLastHint);
    P.Prop(L"ClosedListButtonHint", &C::GetClosedListButtonHint, &C::SetClosedListButtonHint);
}

T_PUBLISHED(TCustomAdvOfficePagerStyler) {
    P.Unit(L"AdvOfficePager");
}

T_PUBLISHED(TAdvOfficePage) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"PageAppearance", &C::GetPageAppearance, &C::SetPageAppearance);
    P.Prop(L"PageIndex", &C::GetPageIndex, &C::SetPageIndex).Stored(false);
    P.Prop(L"ShortCutHint", &C::GetShortCutHint, &C::SetShortCutHint);
    P.Prop(L"ShowClose", &C::GetShowClose, &C::SetShowClose).Default(true);
    P.Prop(L"TabAppearance", &C::GetTabAppearance, &C::SetTabAppearance);
    P.Prop(L"TabEnabled", &C::GetTabEnabled, &C::SetTabEnabled).Default(true);
    P.Prop(L"TabHint", &C::GetTabHint, &C::SetTabHint);
    P.Prop(L"TabVisible", &C::GetTabVisible, &C::SetTabVisible).Default(true);
    P.Prop(L"UsePageAppearance", &C::GetUsePageAppearance, &C::SetUsePageAppearance).Default(false);
    P.Prop(L"UseTabAppearance", &C::GetUseTabAppearance, &C::SetUseTabAppearance).Default(false);
}

T_PUBLISHED(TAdvOfficePager) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"AdvOfficePagerStyler", &C::GetAdvOfficePagerStyler, &C::SetAdvOfficePagerStyler);
    P.Prop(L"ActivePage", &C::GetActivePage, &C::SetActivePage);
    P.Prop(L"AllowTabUndock", &C::GetAllowTabUndock, &C::SetAllowTabUndock).Default(false);
    P.Prop(L"AntiAlias", &C::GetAntiAliasOrd, &C::SetAntiAliasOrd).Type(AntiAliasTypeInfo()).Default(1);
    P.Prop(L"ButtonSettings", &C::GetButtonSettings, &C::SetButtonSettings);
    P.Prop(L"CloseOnTab", &C::GetCloseOnTab, &C::SetCloseOnTab).Default(false);
    P.Prop(L"ClosedListMenu", &C::GetClosedListMenu, &C::SetClosedListMenu);
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"FixedTabs", &C::GetFixedTabs, &C::SetFixedTabs).Default(0);
    P.Prop(L"FreeOnClose", &C::GetFreeOnClose, &C::SetFreeOnClose).Default(false);
    P.Prop(L"Glow", &C::GetGlow, &C::SetGlow).Default(true);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"PageListMenu", &C::GetPageListMenu, &C::SetPageListMenu);
    P.Prop(L"PageMargin", &C::GetPageMargin, &C::SetPageMargin).Default(1);
    P.Prop(L"RotateTabLeftRight", &C::GetRotateTabLeftRight, &C::SetRotateTabLeftRight).Default(true);
    P.Prop(L"ShowNonSelectedTabs", &C::GetShowNonSelectedTabs, &C::SetShowNonSelectedTabs).Default(false);
    P.Prop(L"ShowShortCutHints", &C::GetShowShortCutHints, &C::SetShowShortCutHints);
    P.Prop(L"ShowTabHint", &C::GetShowTabHint, &C::SetShowTabHint).Default(false);
    P.Prop(L"TabPosition", &C::GetTabPosition, &C::SetTabPosition).Default(tpTop);
    P.Prop(L"TabReorder", &C::GetTabReorder, &C::SetTabReorder).Default(false);
    P.Prop(L"TabSettings", &C::GetTabSettings, &C::SetTabSettings);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(false);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"OnChanging", &C::OnChanging);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnTabClick", &C::OnTabClick);
    P.Prop(L"OnTabDblClick", &C::OnTabDblClick);
    P.Prop(L"OnTabRightClick", &C::OnTabRightClick);
}
