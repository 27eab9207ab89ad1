// The ribbon's own buttons: the caption bar's close, minimize and maximize
// glow buttons with their drawn glyphs.
#include "AdvToolBarPager.h"

#include "AdvShapeButton.h"
#include "Forms.h"
#include "Streams.h"

#include <functional>

namespace {

constexpr int kCaptionButtonSize = 16;

// A 14 x 14 glyph on magenta (left out when the picture is drawn), stored
// into Picture.
void MakeGlyphPicture(TGDIPPicture* Picture, const std::function<void(TCanvas*, const TRect&)>& Draw) {
    TBitmap bmp;
    bmp.SetSize(14, 14);
    TCanvas* c = bmp.GetCanvas();
    c->GetBrush()->SetColor(static_cast<TColor>(0x00FF00FF));
    c->FillRect(TRect(0, 0, 14, 14));
    Draw(c, TRect(0, 0, 14, 14));
    TMemoryStream ms;
    bmp.SaveToStream(&ms);
    ms.SetPosition(0);
    Picture->LoadFromStream(&ms);
}

}  // namespace

void LoadPictureFromBitmapResource(TGDIPPicture* Picture, const String& ResName) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    if (!Picture || !FindResourceW(module, ResName.c_str(), reinterpret_cast<LPCWSTR>(RT_BITMAP))) return;
    TBitmap bmp;
    bmp.LoadFromResourceName(module, ResName);
    TMemoryStream ms;
    bmp.SaveToStream(&ms);
    ms.SetPosition(0);
    Picture->LoadFromStream(&ms);
}

TGlowButtonAppearance* TAdvToolBarPager::ButtonAppearance() const {
    if (FItones && FGlowButtonAppearance) return FGlowButtonAppearance;
    return FCurrentToolBarStyler ? FCurrentToolBarStyler->GetGlowButtonAppearance() : nullptr;
}

void TAdvToolBarPager::ApplyButtonAppearance(TAdvGlowButton* Button) {
    if (!Button) return;
    if (TGlowButtonAppearance* a = ButtonAppearance()) Button->GetAppearance()->Assign(a);
    if (FItones) {
        Button->SetRounded(false);
        String name;
        DefaultSystemFontName(name);
        Button->GetFont()->SetName(name);
    }
}

TAdvGlowButton* TAdvToolBarPager::GetCaptionButton(TCaptionButton Button) const {
    switch (Button) {
        case cbClose:
            return FCaptionCloseBtn;
        case cbMinimize:
            return FCaptionMinBtn;
        default:
            return FCaptionMaxBtn;
    }
}

void TAdvToolBarPager::BringButtonToFront(TWinControl* Button) {
    if (FFrontQueue)
        FFrontQueue->push_back(Button);
    else
        Button->BringToFront();
}

void TAdvToolBarPager::UpdateCaptionButtons(bool ApplyPictures) {
    if (!FCaption->GetVisible() || FCaptionButtons.Empty()) {
        if (FCaptionCloseBtn || FCaptionMinBtn || FCaptionMaxBtn) FCaption->FRightIndent = FOldCapRightIndent;
        FreeAndNil(FCaptionCloseBtn);
        FreeAndNil(FCaptionMinBtn);
        FreeAndNil(FCaptionMaxBtn);
        return;
    }
    auto make = [this](TAdvGlowButton*& Field, void (TAdvToolBarPager::*Click)(TObject*)) {
        if (Field) return;
        Field = Create<TAdvGlowButton>(this);
        Field->SetBounds(0, 0, kCaptionButtonSize, kCaptionButtonSize);
        Field->SetCaption(L"");
        Field->SetTransparent(true);
        Field->SetFocusType(ftNone);
        Field->SetTabStop(false);
        Field->OnClick = TNotifyEvent(this, Click);
        Field->SetParent(this);
        ApplyButtonAppearance(Field);
    };
    if (!FCaptionCloseBtn) FOldCapRightIndent = FCaption->FRightIndent;
    make(FCaptionCloseBtn, &TAdvToolBarPager::CaptionCloseClick);
    make(FCaptionMinBtn, &TAdvToolBarPager::CaptionMinClick);
    make(FCaptionMaxBtn, &TAdvToolBarPager::CaptionMaxClick);

    int inset = PageInset();
    int top = GetCaptionRect().Top + inset + (FItones ? 4 : 0);
    int closeLeft = FWidth - inset - FCaptionCloseBtn->GetWidth() - 2;
    int maxLeft = closeLeft - FCaptionMaxBtn->GetWidth() - 2;
    int minLeft = maxLeft - FCaptionMinBtn->GetWidth() - 2;
    FCaptionCloseBtn->SetBounds(closeLeft, top, FCaptionCloseBtn->GetWidth(), FCaptionCloseBtn->GetHeight());
    FCaptionMaxBtn->SetBounds(maxLeft, top, FCaptionMaxBtn->GetWidth(), FCaptionMaxBtn->GetHeight());
    FCaptionMinBtn->SetBounds(minLeft, top, FCaptionMinBtn->GetWidth(), FCaptionMinBtn->GetHeight());
    FCaption->FRightIndent = std::max<int32_t>(FCaption->FRightIndent, FWidth - minLeft);

    if (ApplyPictures && FCurrentToolBarStyler) {
        // The flat tones look draws its glyphs in its own tab text colour.
        TColor glyph = FItones && FTabAppearance ? FTabAppearance->GetTextColor()
                                                 : FCurrentToolBarStyler->GetSysButtonColor();
        TColor hot = FCaptionCloseBtn->GetAppearance()->GetTextColorHot();
        auto pictures = [&](TAdvGlowButton* b, const std::function<void(TCanvas*, const TRect&, TColor)>& draw) {
            MakeGlyphPicture(b->GetPicture(), [&](TCanvas* c, const TRect& r) { draw(c, r, glyph); });
            MakeGlyphPicture(b->GetHotPicture(), [&](TCanvas* c, const TRect& r) { draw(c, r, hot); });
        };
        pictures(FCaptionCloseBtn, [](TCanvas* c, const TRect& r, TColor col) { DrawCloseGlyph(c, r, col, 7); });
        if (TCustomForm* form = GetParentForm(this)) {
            bool restore = form->GetWindowState() != wsNormal;
            FFormWindowState = form->GetWindowState();
            pictures(FCaptionMaxBtn, [restore](TCanvas* c, const TRect& r, TColor col) {
                if (restore)
                    DrawRestoreGlyph(c, r, col);
                else
                    DrawMaximizeGlyph(c, r, col);
            });
        }
        pictures(FCaptionMinBtn, [](TCanvas* c, const TRect& r, TColor col) { DrawMinimizeGlyph(c, r, col); });
    }
    // On the glass frame the window's own buttons serve instead.
    bool glass = FIsAeroVista;
    FCaptionCloseBtn->SetVisible(!glass && FCaptionButtons.Contains(cbClose));
    FCaptionMinBtn->SetVisible(!glass && FCaptionButtons.Contains(cbMinimize));
    FCaptionMaxBtn->SetVisible(!glass && (FCaptionButtons.Contains(cbMaximize) || FCaptionMinBtn->GetVisible()));
    FCaptionCloseBtn->SetEnabled(FCaptionButtons.Contains(cbClose));
    FCaptionMinBtn->SetEnabled(FCaptionButtons.Contains(cbMinimize));
    FCaptionMaxBtn->SetEnabled(FCaptionButtons.Contains(cbMaximize));
    if (!ComponentState().Contains(csDesigning)) {
        BringButtonToFront(FCaptionMinBtn);
        BringButtonToFront(FCaptionMaxBtn);
        BringButtonToFront(FCaptionCloseBtn);
    }
}

TRect TAdvToolBarPager::GetCaptionButtonsRect() {
    if (!FCaption->GetVisible() || FCaptionButtons.Empty()) return TRect(-1, -1, -1, -1);
    if (!FCaptionCloseBtn || !FCaptionMinBtn || !FCaptionMaxBtn) UpdateCaptionButtons(false);
    return TRect(FCaptionMinBtn->GetLeft(), FCaptionMaxBtn->GetTop(),
                 FCaptionCloseBtn->GetLeft() + FCaptionCloseBtn->GetWidth(),
                 FCaptionMaxBtn->GetTop() + FCaptionMaxBtn->GetHeight());
}

void TAdvToolBarPager::CaptionCloseClick(TObject*) {
    if (OnCloseButtonClick) {
        OnCloseButtonClick(FCaptionCloseBtn);
        return;
    }
    if (TCustomForm* form = GetParentForm(this)) form->Close();
}

void TAdvToolBarPager::CaptionMaxClick(TObject*) {
    if (OnMaxButtonClick) {
        OnMaxButtonClick(FCaptionMaxBtn);
        return;
    }
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    TFreeGuard guard(this);
    form->SetWindowState(form->GetWindowState() == wsNormal ? wsMaximized : wsNormal);
    if (!guard.Freed()) UpdateCaptionButtons(true);
}

void TAdvToolBarPager::CaptionMinClick(TObject*) {
    if (OnMinButtonClick) {
        OnMinButtonClick(FCaptionMinBtn);
        return;
    }
    if (FMinimizeApp) {
        Application->Minimize();
        return;
    }
    if (TCustomForm* form = GetParentForm(this)) form->SetWindowState(wsMinimized);
}

// The application button: the pager's first child of that class.
bool TAdvToolBarPager::IsShapeButton(TControl* Control) { return dynamic_cast<TAdvCustomShapeButton*>(Control); }

TControl* TAdvToolBarPager::GetShapeButton() const {
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* button = dynamic_cast<TAdvCustomShapeButton*>(GetControl(i))) return button;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Help and expand/collapse buttons

TRect TAdvToolBarPager::GetHelpButtonRect() {
    if (!FShowHelpButton) return TRect(-1, -1, -1, -1);
    TRect row = GetTabRowRect();
    int top = row.Top + (row.Height() - 20) / 2 + 1;
    int right = row.Right - (PageInset() + 2);
    if (FMDIButtonsVisible && FAutoMDIButtons && FMDIHook.Installed()) right = GetMDIButtonsRect().Left - 2;
    return TRect(right - 20, top, right, top + 20);
}

TRect TAdvToolBarPager::GetExpandCollapseButtonRect() {
    if (!FShowExpandCollapsButton) return TRect(-1, -1, -1, -1);
    TRect row = GetTabRowRect();
    int top = row.Top + (row.Height() - 20) / 2 + 1;
    int right = FShowHelpButton ? GetHelpButtonRect().Left - 1
                : (FMDIButtonsVisible && FAutoMDIButtons && FMDIHook.Installed() ? GetMDIButtonsRect().Left - 2
                                                                                 : row.Right - (PageInset() + 2));
    return TRect(right - 20, top, right, top + 20);
}

namespace {
TAdvGlowButton* MakePagerButton(TAdvToolBarPager* Pager) {
    auto* b = Create<TAdvGlowButton>(Pager);
    b->SetCaption(L"");
    b->SetTransparent(true);
    b->SetFocusType(ftNone);
    b->SetTabStop(false);
    b->SetParent(Pager);
    return b;
}
}  // namespace

void TAdvToolBarPager::UpdateHelpButton() {
    if (!FShowHelpButton) {
        FreeAndNil(FHelpBtn);
        return;
    }
    if (!FHelpBtn) {
        FHelpBtn = MakePagerButton(this);
        FHelpBtn->OnClick = TNotifyEvent(this, &TAdvToolBarPager::HelpClick);
        FHelpBtn->SetHint(FHints->GetHelpBtnHint());
        FHelpBtn->SetShowHint(!FHints->GetHelpBtnHint().empty());
        FUpdateHelpButtonRes = true;
        FHelpButtonPicture = nullptr;
    }
    // The flag stays set: every update takes the picture that suits the
    // look now (the scenic look on glass has its own). The picture is read
    // from the resources only when that choice changed: a width change
    // updates the button too.
    const wchar_t* picture = RibbonPaintContext().Scenic && IsOnGlass(true) ? L"ATBHELP_BTN2" : L"ATBHELP_BTN";
    if (FUpdateHelpButtonRes && picture != FHelpButtonPicture) {
        LoadPictureFromBitmapResource(FHelpBtn->GetPicture(), picture);
        FHelpButtonPicture = picture;
    }
    ApplyButtonAppearance(FHelpBtn);
    FHelpBtn->SetBoundsRect(GetHelpButtonRect());
    BringButtonToFront(FHelpBtn);
}

void TAdvToolBarPager::UpdateExpandCollapseButton() {
    if (!FShowExpandCollapsButton) {
        FreeAndNil(FExpCollapsBtn);
        return;
    }
    if (!FExpCollapsBtn) {
        FExpCollapsBtn = MakePagerButton(this);
        FExpCollapsBtn->OnMouseUp = TMouseEvent(this, &TAdvToolBarPager::ExpandCollapseMouseUp);
    }
    ApplyButtonAppearance(FExpCollapsBtn);
    UpdateExpandCollapsePicture();
    FExpCollapsBtn->SetBoundsRect(GetExpandCollapseButtonRect());
    BringButtonToFront(FExpCollapsBtn);
}

void TAdvToolBarPager::UpdateExpandCollapsePicture() {
    if (!FShowExpandCollapsButton || !FExpCollapsBtn || FDestroying) return;
    // An arrow up folds the ribbon away, an arrow down opens it again; a pin
    // while the ribbon floats open over the form.
    const wchar_t* name = FExpanded                   ? L"ATBECUP_BTN"
                          : IsFloatingRibbonShowing() ? L"ATBECNCH_BTN"
                                                      : L"ATBECDOWN_BTN";
    LoadPictureFromBitmapResource(FExpCollapsBtn->GetPicture(), name);
}

void TAdvToolBarPager::HelpClick(TObject*) {
    if (OnHelpClick) OnHelpClick(this);
}

void TAdvToolBarPager::ExpandCollapseMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (FExpanded)
        Collaps();
    else if (!IsFloatingRibbonShowing())
        Expand();
    // While the floating ribbon shows, the button (a pin then) does nothing.
}

void TAdvToolBarPager::HintsChanged(TObject*) {
    auto hint = [](TAdvGlowButton* Button, const String& Text) {
        if (!Button) return;
        Button->SetHint(Text);
        Button->SetShowHint(!Text.empty());
    };
    hint(FHelpBtn, FHints->GetHelpBtnHint());
    hint(FMDICloseBtn, FHints->GetMDICloseBtnHint());
    hint(FMDIMinBtn, FHints->GetMDIMinimizeBtnHint());
    hint(FMDIMaxBtn, FHints->GetMDIMaximizeBtnHint());
}

// ---------------------------------------------------------------------------
// MDI buttons

void TAdvToolBarPager::SetAutoMDIButtons(bool Value) {
    if (FAutoMDIButtons == Value) return;
    FAutoMDIButtons = Value;
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
    TCustomForm* form = GetParentForm(this);
    if (Value) {
        InstallMDIWatcher();
    } else if (FMDIHook.Installed()) {
        FMDIHook.Remove();
        SetWatched(this, FMDIChildForm, nullptr);
        // The form's outline goes back to its plain window.
        if (form && form->HandleAllocated()) SetWindowRgn(form->GetHandle(), nullptr, TRUE);
        Invalidate();
    }
    ResetTabMetrics();
    TabLayout();
    UpdateMDIButtons(true);
}

// The watcher is in place whenever AutoMDIButtons is on and the form has a
// window: set from a form description, the form has none yet, and the
// pager's window (made after the form's) puts it in place.
void TAdvToolBarPager::InstallMDIWatcher() {
    if (!FAutoMDIButtons || FMDIHook.Installed() || ComponentState().Contains(csDesigning) ||
        ComponentState().Contains(csLoading))
        return;
    TCustomForm* form = GetParentForm(this);
    if (!form || !form->HandleAllocated()) return;
    SetWatched(this, FMDIChildForm, nullptr);
    FMDIHook.Install(form->GetHandle(), TWndMethod(this, &TAdvToolBarPager::MDIHookProc));
    // The help and expand/collapse buttons make room for MDI buttons that
    // show while the watcher is in place.
    if (FMDIButtonsVisible) {
        UpdateHelpButton();
        UpdateExpandCollapseButton();
    }
}

void TAdvToolBarPager::MDIHookProc(TMessage& Message) {
    UINT msg = Message.Msg;
    TFreeGuard guard(this);
    FMDIHook.CallPrevious(Message);
    if (guard.Freed()) return;
    if (msg == WM_WINDOWPOSCHANGED) Invalidate();
}

TAdvGlowButton* TAdvToolBarPager::GetMDIButton(TCaptionButton Button) const {
    switch (Button) {
        case cbClose:
            return FMDICloseBtn;
        case cbMinimize:
            return FMDIMinBtn;
        default:
            return FMDIMaxBtn;
    }
}

void TAdvToolBarPager::UpdateMDIState() {
    TForm* child = nullptr;
    if (FAutoMDIButtons)
        if (auto* form = dynamic_cast<TForm*>(GetParentForm(this)); form && form->GetFormStyle() == fsMDIForm)
            child = form->GetActiveMDIChild();
    SetWatched(this, FMDIChildForm, child);
    bool visible = FAutoMDIButtons && child && child->GetWindowState() == wsMaximized;
    if (visible != FMDIButtonsVisible) {
        FMDIButtonsVisible = visible;
        UpdateMDIButtons(true);
        UpdateHelpButton();
        UpdateExpandCollapseButton();
    }
}

TRect TAdvToolBarPager::GetMDIButtonsRect() {
    if (!FMDIButtonsVisible || !FAutoMDIButtons) return TRect(-1, -1, -1, -1);
    // Right of the drawn tab-scroll arrows when they show, else of the tab area.
    TRect a = FTabScroller && FTabScroller->GetVisible() ? GetScrollArrowsRect() : GetTabAreaRect();
    return TRect(a.Right + 2, a.Top, a.Right + (FMDIButtonsWidth + FMDIButtonsSpace) * 3 + 2, a.Bottom);
}

void TAdvToolBarPager::UpdateMDIButtons(bool ApplyPictures) {
    if (ComponentState().Contains(csDesigning)) return;
    TCustomForm* form = GetParentForm(this);
    bool show = FMDIButtonsVisible && FAutoMDIButtons && form && !form->GetBorderIcons().Empty() && FMDIChildForm &&
                FMDIChildForm->GetWindowState() == wsMaximized;
    if (!show) {
        for (TAdvGlowButton* b : {FMDIMinBtn, FMDIMaxBtn, FMDICloseBtn})
            if (b) b->SetVisible(false);
        return;
    }
    auto make = [this](TAdvGlowButton*& Field, void (TAdvToolBarPager::*Click)(TObject*), const String& Hint) {
        if (!Field) {
            Field = Create<TAdvGlowButton>(this);
            Field->SetBounds(0, 0, FMDIButtonsWidth, FMDIButtonsWidth);
            Field->SetCaption(L"");
            Field->SetTransparent(true);
            Field->SetFocusType(ftNone);
            Field->SetTabStop(false);
            Field->OnClick = TNotifyEvent(this, Click);
            Field->SetParent(this);
        }
        Field->SetHint(Hint);
        Field->SetShowHint(!Hint.empty());
        ApplyButtonAppearance(Field);
    };
    make(FMDIMinBtn, &TAdvToolBarPager::MDIMinClick, FHints->GetMDIMinimizeBtnHint());
    make(FMDIMaxBtn, &TAdvToolBarPager::MDIMaxClick, FHints->GetMDIMaximizeBtnHint());
    make(FMDICloseBtn, &TAdvToolBarPager::MDICloseClick, FHints->GetMDICloseBtnHint());
    TRect r = GetMDIButtonsRect();
    int top = r.Top + (r.Height() - FMDICloseBtn->GetHeight()) / 2 - 4;
    FMDIMinBtn->SetBounds(r.Left, top, FMDIButtonsWidth, FMDIButtonsWidth);
    FMDIMaxBtn->SetBounds(r.Left + FMDIButtonsWidth + FMDIButtonsSpace, top, FMDIButtonsWidth, FMDIButtonsWidth);
    FMDICloseBtn->SetBounds(r.Left + 2 * (FMDIButtonsWidth + FMDIButtonsSpace), top, FMDIButtonsWidth,
                            FMDIButtonsWidth);
    if (ApplyPictures && FCurrentToolBarStyler) UpdateMDIButtonPictures();
    TBorderIcons icons = FMDIChildForm->GetBorderIcons();
    FMDICloseBtn->SetEnabled(icons.Contains(biSystemMenu));
    FMDIMinBtn->SetEnabled(icons.Contains(biMinimize));
    FMDIMaxBtn->SetEnabled(icons.Contains(biMaximize));
    for (TAdvGlowButton* b : {FMDIMinBtn, FMDIMaxBtn, FMDICloseBtn}) {
        b->SetVisible(true);
        BringButtonToFront(b);
    }
}

// The scenic look on glass shows the MDI buttons' own bitmaps; otherwise
// their glyphs are drawn in the caption's text colour into the image list.
void TAdvToolBarPager::UpdateMDIButtonPictures() {
    if (!FMDIBtnImages) {
        FMDIBtnImages = Create<TImageList>(this);
        FMDIBtnImages->SetWidth(14);
        FMDIBtnImages->SetHeight(14);
        FMDIBtnImages->SetDrawingStyle(dsTransparent);
        FMDIBtnImages->SetMasked(true);
    }
    FMDIBtnImages->Clear();
    TBitmap bmp;
    bmp.SetSize(14, 14);
    bmp.SetTransparent(true);
    TCanvas* c = bmp.GetCanvas();
    const TRect box(0, 0, 14, 14);
    const TColor magenta = static_cast<TColor>(0x00FF00FF);
    auto blank = [&] {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(magenta);
        c->FillRect(box);
    };
    blank();
    const bool hasChild = FMDIChildForm != nullptr;
    if (RibbonPaintContext().Scenic && IsOnGlass(true)) {
        for (TAdvGlowButton* b : {FMDICloseBtn, FMDIMaxBtn, FMDIMinBtn}) b->SetImages(nullptr);
        LoadPictureFromBitmapResource(FMDICloseBtn->GetPicture(), L"ATBECCLOSE");
        if (hasChild) LoadPictureFromBitmapResource(FMDIMaxBtn->GetPicture(), L"ATBECMAX");
        LoadPictureFromBitmapResource(FMDIMinBtn->GetPicture(), L"ATBECMIN");
        return;
    }
    const TColor glyph = FCurrentToolBarStyler->GetPagerCaption()->GetTextColor();
    DrawCloseGlyph(c, box, glyph, 7);
    FMDIBtnImages->AddMasked(&bmp, magenta);
    if (hasChild) {
        blank();
        DrawRestoreGlyph(c, box, glyph);
        FMDIBtnImages->AddMasked(&bmp, magenta);
    }
    blank();
    DrawMinimizeGlyph(c, box, glyph);
    FMDIBtnImages->AddMasked(&bmp, magenta);
    const int indexes[] = {0, hasChild ? 1 : -1, FMDIBtnImages->GetCount() - 1};
    int i = 0;
    for (TAdvGlowButton* b : {FMDICloseBtn, FMDIMaxBtn, FMDIMinBtn}) {
        // The list's glyph replaces a bitmap the glass look left behind.
        b->GetPicture()->Assign(nullptr);
        b->SetImages(FMDIBtnImages);
        b->SetImageIndex(indexes[i++]);
    }
}

bool TAdvToolBarPager::MDIButtonsOnChild() {
    return FAutoMDIButtons && FMDIChildForm && FMDIButtonsVisible && FMDIChildForm->GetWindowState() == wsMaximized;
}

void TAdvToolBarPager::MDICloseClick(TObject*) {
    if (MDIButtonsOnChild()) {
        TFreeGuard guard(this);
        FMDIChildForm->Close();
        if (guard.Freed()) return;
    }
    UpdateMDIState();
    UpdateMDIButtons(true);
}

void TAdvToolBarPager::MDIStateClick(TBorderIcon Icon, TWindowState State) {
    if (MDIButtonsOnChild() && FMDIChildForm->GetBorderIcons().Contains(Icon))
        FMDIChildForm->SetWindowState(State);
    UpdateMDIState();
    UpdateMDIButtons(true);
}

void TAdvToolBarPager::MDIMaxClick(TObject*) { MDIStateClick(biMaximize, wsNormal); }

void TAdvToolBarPager::MDIMinClick(TObject*) { MDIStateClick(biMinimize, wsMinimized); }
