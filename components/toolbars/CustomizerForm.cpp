#include "CustomizerForm.h"

#include "AdvGlowButton.h"
#include "AdvToolBar.h"
#include "ImgList.h"
#include "Dialogs.h"
#include "IniFiles.h"
#include "TypInfo.h"

#include <algorithm>
#include <memory>

// ---------------------------------------------------------------------------
// TCusBtnForm

void TCusBtnForm::AfterConstruction() {
    TForm::AfterConstruction();
    auto find = [this](auto*& Field, const wchar_t* Name) {
        Field = dynamic_cast<std::remove_reference_t<decltype(Field)>>(FindComponent(Name));
    };
    find(GroupBox1, L"GroupBox1");
    find(LblBtnCaption, L"LblBtnCaption");
    find(EdtBtnCaption, L"EdtBtnCaption");
    find(LblBtnHint, L"LblBtnHint");
    find(EdtBtnHint, L"EdtBtnHint");
    find(LblGlyph, L"LblGlyph");
    find(CmBxGlyph, L"CmBxGlyph");
    find(ChkBtnShowCap, L"ChkBtnShowCap");
    find(ChkBtnVis, L"ChkBtnVis");
    find(BtnOk, L"BtnOk");
    find(BtnCancel, L"BtnCancel");
}

void TCusBtnForm::OkBitBtnClick(TObject*) { SetModalResult(mrOk); }

namespace {

// A line of an icon list: the toolbar's image of that index; the last line
// (no icon) only filled, its text drawn by DrawLastLineText.
void DrawIconLine(TCanvas* Canvas, TCustomImageList* Images, int Index, int Count, const TRect& Rect) {
    Canvas->FillRect(Rect);
    if (Index == Count - 1) return;
    if (Images && Index >= 0 && Index < Images->GetCount()) Images->Draw(Canvas, Rect.Left + 2, Rect.Top + 2, Index);
}

// The last line's text at x = 4, centred on the height of Sample.
void DrawLastLineText(TCanvas* Canvas, const String& Text, const TRect& Rect, const wchar_t* Sample) {
    int h = Canvas->TextHeight(Sample);
    Canvas->TextOut(Rect.Left + 4, Rect.Top + (Rect.Bottom - Rect.Top - h) / 2, Text);
}

}  // namespace

void TCusBtnForm::CmBxGlyphDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* c = CmBxGlyph->GetCanvas();
    TAdvToolBar* bar = FToolBarCustomizer ? FToolBarCustomizer->GetAdvToolBar() : nullptr;
    int count = CmBxGlyph->GetItems()->Count();
    DrawIconLine(c, bar ? bar->GetImages() : nullptr, Index, count, Rect);
    if (Index == count - 1) DrawLastLineText(c, CmBxGlyph->GetItems()->Strings(Index), Rect, L"X");
}

T_PUBLISHED(TCusBtnForm) {
    P.Method(L"OkBitBtnClick", &C::OkBitBtnClick);
    P.Method(L"CmBxGlyphDrawItem", &C::CmBxGlyphDrawItem);
}

// ---------------------------------------------------------------------------
// TCustomizerForm

TCustomizerForm::TCustomizerForm(TComponent* AOwner) : TForm(AOwner) {}

void TCustomizerForm::AfterConstruction() {
    FLoading = true;
    TForm::AfterConstruction();
    auto find = [this](auto*& Field, const wchar_t* Name) {
        Field = dynamic_cast<std::remove_reference_t<decltype(Field)>>(FindComponent(Name));
    };
    find(GroupBox1, L"GroupBox1");
    find(GroupBox2, L"GroupBox2");
    find(LblCaption, L"LblCaption");
    find(EdtCaption, L"EdtCaption");
    find(LblGlphPos, L"LblGlphPos");
    find(CmBxGlphPos, L"CmBxGlphPos");
    find(ChkLargeIcon, L"ChkLargeIcon");
    find(LblCommands, L"LblCommands");
    find(LstBxCommand, L"LstBxCommand");
    find(LblToolbarItems, L"LblToolbarItems");
    find(LstBxToolBarItems, L"LstBxToolBarItems");
    find(CmBxIcon, L"CmBxIcon");
    find(TopButton, L"TopButton");
    find(UpButton, L"UpButton");
    find(DownButton, L"DownButton");
    find(BottomButton, L"BottomButton");
    find(AddButton, L"AddButton");
    find(SeparatorButton, L"SeparatorButton");
    find(DeleteButton, L"DeleteButton");
    find(ClearButton, L"ClearButton");
    find(BtnEdit, L"BtnEdit");
    find(AddGlowButton, L"AddGlowButton");
    find(BtnOk, L"BtnOk");
    find(BtnCancel, L"BtnCancel");
    find(BtnReset, L"BtnReset");
}

void TCustomizerForm::FormCreate(TObject*) { FLoading = true; }

void TCustomizerForm::FormDestroy(TObject*) {
    if (!LstBxToolBarItems) return;
    TStrings* items = LstBxToolBarItems->GetItems();
    for (int i = 0; i < items->Count(); ++i) {
        delete items->Objects(i);
        items->SetObjects(i, nullptr);
    }
}

TATBItemProp* TCustomizerForm::Record(int Index) const {
    TStrings* items = LstBxToolBarItems->GetItems();
    if (Index < 0 || Index >= items->Count()) return nullptr;
    return dynamic_cast<TATBItemProp*>(items->Objects(Index));
}

void TCustomizerForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || ComponentState().Contains(csDestroying) || !LstBxToolBarItems) return;
    TStrings* items = LstBxToolBarItems->GetItems();
    for (int i = items->Count() - 1; i >= 0; --i) {
        TATBItemProp* p = Record(i);
        if (!p || p->FATBItem != AComponent) continue;
        int s = LstBxToolBarItems->GetItemIndex();
        DeleteLine(i);
        // The selection stays on its line, or on the line after a deleted
        // selected one (the last when none follows).
        if (s >= 0) LstBxToolBarItems->SetItemIndex(std::min(s > i ? s - 1 : s, items->Count() - 1));
        UpdateButtons();
    }
}

void TCustomizerForm::SetModified() {
    if (!FLoading) FModified = true;
}

void TCustomizerForm::SetCaption(bool Visible) {
    EdtCaption->SetVisible(Visible);
    LblCaption->SetVisible(Visible);
}

void TCustomizerForm::SetGlyphPosition(bool Visible) {
    CmBxGlphPos->SetVisible(Visible);
    LblGlphPos->SetVisible(Visible);
}

void TCustomizerForm::LoadComponents() {
    if (!FToolBarCustomizer || !FToolBarCustomizer->GetAdvToolBar()) return;
    TAdvToolBar* bar = FToolBarCustomizer->GetAdvToolBar();
    TStrings* items = LstBxToolBarItems->GetItems();
    if (bar->GetImages()) LstBxToolBarItems->SetItemHeight(bar->GetImages()->GetHeight() + 3);
    for (int i = 0; i < bar->GetToolBarControlCount(); ++i) {
        TControl* c = bar->GetToolBarControls(i);
        if (auto* b = dynamic_cast<TAdvToolBarButton*>(c)) {
            auto* p = new TATBItemProp();
            p->FATBItem = b;
            p->FCommandID = b->GetCommandID();
            p->FCustomizerCreated = b->FCustomizerCreated;
            p->FCaption = b->GetCaption();
            p->FHint = b->GetHint();
            p->FVisible = b->GetVisible();
            p->FImageIndex = b->GetImageIndex();
            p->FForceImageIndex = b->GetForceImageIndex();
            p->FShowCaption = b->GetShowCaption();
            items->AddObject(p->FCaption, p);
        } else if (dynamic_cast<TAdvToolBarSeparator*>(c)) {
            auto* p = new TATBItemProp();
            p->FATBItem = c;
            items->AddObject(L"Separator", p);
        } else if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(c)) {
            auto* p = new TATBItemProp();
            p->FATBItem = g;
            p->FCommandID = g->FCommandID;
            p->FCustomizerCreated = g->FCustomizerCreated;
            p->FCaption = g->GetCaption();
            p->FHint = g->GetHint();
            p->FVisible = g->GetVisible();
            p->FImageIndex = g->GetImageIndex();
            p->FShowCaption = g->GetShowCaption();
            items->AddObject(p->FCaption, p);
        } else {
            items->Add(c->GetName());
        }
        // The records point at the controls: one freed while the dialog
        // shows must take its line along (Notification).
        if (items->Objects(items->Count() - 1)) c->FreeNotification(this);
    }
    TATBCommands* cmds = FToolBarCustomizer->GetCommands();
    for (int i = 0; i < cmds->Count(); ++i) {
        TATBCommand* c = cmds->GetItem(i);
        LstBxCommand->GetItems()->AddObject(
            c->GetCaption(),
            c->GetItemIndex() >= 0 ? reinterpret_cast<TObject*>(static_cast<intptr_t>(c->GetItemIndex() + 1)) : nullptr);
    }
    TDialogSettings* ds = FToolBarCustomizer->GetDialogSettings();
    TCustomImageList* images = bar->GetImages();
    int imageCount = images ? images->GetCount() : 0;
    if (images) CmBxIcon->SetItemHeight(images->GetHeight() + 3);
    for (int i = 0; i < imageCount; ++i) CmBxIcon->GetItems()->Add(L"");
    CmBxIcon->GetItems()->Add(ds->FGlyphEditNoneIconCaption);
    bool iconShown = imageCount > 0 && ds->FEditGlyphVisible;
    CmBxIcon->SetVisible(iconShown);
    LstBxCommand->SetHeight(iconShown ? 193 : 219);
    EdtCaption->SetText(bar->GetCaption());
    CmBxGlphPos->SetItemIndex(0);
    for (int i = 0; i < bar->GetToolBarControlCount(); ++i)
        if (auto* b = dynamic_cast<TAdvToolBarButton*>(bar->GetToolBarControls(i))) {
            CmBxGlphPos->SetItemIndex(b->GetGlyphPosition());
            break;
        }
    ChkLargeIcon->SetChecked(FToolBarCustomizer->GetLargeImages() && FToolBarCustomizer->GetLargeImages() == images);
    if (cmds->Count() > 0) {
        LstBxCommand->SetItemIndex(0);
        LstBxCommandClick(LstBxCommand);
    }
    if (items->Count() > 0) LstBxToolBarItems->SetItemIndex(0);
    TButtonProperties* bp = FToolBarCustomizer->GetButtonProperties();
    FCanEditBtn = bp->GetCaption() || bp->GetHint() || bp->GetGlyph() || bp->GetShowCaption() || bp->GetVisible();
    // Without a file to write to, OK could only pretend to save.
    bool canWrite = FToolBarCustomizer->GetEnablePersistence() && !FToolBarCustomizer->GetFileName().empty();
    BtnOk->SetEnabled(canWrite);
    if (!canWrite) {
        BtnOk->SetHint(L"The layout cannot be saved: no customizer file is set");
        BtnOk->SetShowHint(true);
    }
    ArrangeOptions();
    UpdateButtons();
    FLoading = false;
}

void TCustomizerForm::ArrangeOptions() {
    LblCaption->SetVisible(EdtCaption->GetVisible());
    LblGlphPos->SetVisible(CmBxGlphPos->GetVisible());
    bool cap = EdtCaption->GetVisible(), pos = CmBxGlphPos->GetVisible(), large = ChkLargeIcon->GetVisible();
    if (large) ChkLargeIcon->SetBounds(50, 43, ChkLargeIcon->GetWidth(), ChkLargeIcon->GetHeight());
    if (!cap && pos) {
        LblGlphPos->SetLeft(6);
        CmBxGlphPos->SetLeft(LblGlphPos->GetLeft() + LblGlphPos->GetWidth() + 5);
        if (large) ChkLargeIcon->SetBounds(200, 19, ChkLargeIcon->GetWidth(), ChkLargeIcon->GetHeight());
    } else if (!cap && !pos) {
        if (large) ChkLargeIcon->SetBounds(7, 16, ChkLargeIcon->GetWidth(), ChkLargeIcon->GetHeight());
    } else if (cap && !pos) {
        if (large) ChkLargeIcon->SetBounds(200, 19, ChkLargeIcon->GetWidth(), ChkLargeIcon->GetHeight());
    }
    if (cap) EdtCaption->SetLeft(LblCaption->GetLeft() + LblCaption->GetWidth() + 5);
    if (pos) LblGlphPos->SetLeft(CmBxGlphPos->GetLeft() - 5 - LblGlphPos->GetWidth());
    if (!cap && !pos && !large) {
        int h = GroupBox2->GetHeight();
        GroupBox2->SetVisible(false);
        SetClientHeight(GetClientHeight() - h);
        GroupBox1->SetTop(GroupBox1->GetTop() - h);
        BtnOk->SetTop(BtnOk->GetTop() - h);
        BtnCancel->SetTop(BtnCancel->GetTop() - h);
        BtnReset->SetTop(BtnOk->GetTop());
    }
}

void TCustomizerForm::UpdateButtons() {
    int s = LstBxToolBarItems->GetItemIndex();
    int n = LstBxToolBarItems->GetItems()->Count();
    bool reorder = FToolBarCustomizer && FToolBarCustomizer->GetOptions()->GetReOrder();
    TATBItemProp* p = Record(s);
    bool editable = p && (dynamic_cast<TAdvToolBarButton*>(p->FATBItem) ||
                          dynamic_cast<TAdvCustomGlowButton*>(p->FATBItem) || p->FIsATBButton || p->FIsGlowButton);
    BtnEdit->SetEnabled(FCanEditBtn && s >= 0 && editable);
    TopButton->SetEnabled(s > 0 && reorder);
    UpButton->SetEnabled(s > 0 && reorder);
    DownButton->SetEnabled(s >= 0 && s < n - 1 && reorder);
    BottomButton->SetEnabled(s >= 0 && s < n - 1 && reorder);
    AddButton->SetEnabled(LstBxCommand->GetItemIndex() >= 0);
    DeleteButton->SetEnabled(s >= 0);
    ClearButton->SetEnabled(n > 0);
}

void TCustomizerForm::EdtCaptionChange(TObject*) { SetModified(); }
void TCustomizerForm::CmBxGlphPosChange(TObject*) { SetModified(); }
void TCustomizerForm::ChkLargeIconClick(TObject*) { SetModified(); }
void TCustomizerForm::LstBxToolBarItemsClick(TObject*) { UpdateButtons(); }

void TCustomizerForm::LstBxToolBarItemsDblClick(TObject*) {
    if (BtnEdit->GetEnabled() && BtnEdit->GetVisible()) BtnEditClick(BtnEdit);
}

void TCustomizerForm::LstBxCommandClick(TObject*) {
    int i = LstBxCommand->GetItemIndex();
    if (i >= 0) {
        auto carried = static_cast<int>(reinterpret_cast<intptr_t>(LstBxCommand->GetItems()->Objects(i)));
        CmBxIcon->SetItemIndex(carried > 0 ? carried - 1 : CmBxIcon->GetItems()->Count() - 1);
    }
    UpdateButtons();
}

void TCustomizerForm::TopButtonClick(TObject*) {
    TStrings* items = LstBxToolBarItems->GetItems();
    int s = LstBxToolBarItems->GetItemIndex();
    if (items->Count() == 0 || s < 0) return;
    items->Move(s, 0);
    LstBxToolBarItems->SetItemIndex(0);
    SetModified();
    UpdateButtons();
}

void TCustomizerForm::BottomButtonClick(TObject*) {
    TStrings* items = LstBxToolBarItems->GetItems();
    int s = LstBxToolBarItems->GetItemIndex();
    if (items->Count() == 0 || s < 0) return;
    items->Move(s, items->Count() - 1);
    LstBxToolBarItems->SetItemIndex(items->Count() - 1);
    SetModified();
    UpdateButtons();
}

void TCustomizerForm::UpButtonClick(TObject*) {
    TStrings* items = LstBxToolBarItems->GetItems();
    if (items->Count() == 0) return;
    int s = LstBxToolBarItems->GetItemIndex();
    if (s < 0) {
        LstBxToolBarItems->SetItemIndex(items->Count() - 1);
        UpdateButtons();
        return;
    }
    if (s == 0) return;
    items->Exchange(s - 1, s);
    LstBxToolBarItems->SetItemIndex(s - 1);
    SetModified();
    UpdateButtons();
}

void TCustomizerForm::DownButtonClick(TObject*) {
    TStrings* items = LstBxToolBarItems->GetItems();
    if (items->Count() == 0) return;
    int s = LstBxToolBarItems->GetItemIndex();
    if (s < 0) {
        LstBxToolBarItems->SetItemIndex(0);
        UpdateButtons();
        return;
    }
    if (s >= items->Count() - 1) return;
    items->Exchange(s, s + 1);
    LstBxToolBarItems->SetItemIndex(s + 1);
    SetModified();
    UpdateButtons();
}

void TCustomizerForm::InsertLine(const String& Text, TATBItemProp* Prop) {
    TStrings* items = LstBxToolBarItems->GetItems();
    int s = LstBxToolBarItems->GetItemIndex();
    int at = (s < 0 || s >= items->Count() - 1) ? items->Count() : s + 1;
    items->InsertObject(at, Text, Prop);
    LstBxToolBarItems->SetItemIndex(at);
}

void TCustomizerForm::AddCommand(bool Glow) {
    int c = LstBxCommand->GetItemIndex();
    if (c < 0 || !FToolBarCustomizer) return;
    TATBCommand* cmd = FToolBarCustomizer->GetCommands()->GetItem(c);
    auto* p = new TATBItemProp();
    (Glow ? p->FIsGlowButton : p->FIsATBButton) = true;
    p->FCustomizerCreated = true;
    p->FImageIndex = CmBxIcon->GetItemIndex();
    p->FForceImageIndex = true;
    p->FCaption = cmd->GetCaption();
    p->FHint = cmd->GetCaption();
    p->FVisible = true;
    p->FCommandID = c;
    InsertLine(cmd->GetCaption(), p);
    SetModified();
    UpdateButtons();
}

void TCustomizerForm::AddButtonClick(TObject*) { AddCommand(false); }
void TCustomizerForm::AddGlowButtonClick(TObject*) { AddCommand(true); }

// A name a new item must not take: the load finds its control by name, first
// among the toolbar's controls, then among the components the toolbar owns,
// so a name held there (a button the form placed on the toolbar, whose line
// was deleted, or a separator added earlier in this dialog) would bring back
// that control instead of making the new one.
bool TCustomizerForm::NameTaken(const String& Name, const std::vector<String>& Taken) const {
    for (const String& t : Taken)
        if (SameText(t, Name)) return true;
    TAdvToolBar* bar = FToolBarCustomizer ? FToolBarCustomizer->GetAdvToolBar() : nullptr;
    if (!bar) return false;
    if (bar->FindComponent(Name)) return true;
    for (int i = 0; i < bar->GetControlCount(); ++i)
        if (SameText(bar->GetControl(i)->GetName(), Name)) return true;
    for (int i = 0; i < bar->GetToolBarControlCount(); ++i)
        if (SameText(bar->GetToolBarControls(i)->GetName(), Name)) return true;
    // The toolbar's form: its owner, and the form it sits on.
    if (TComponent* owner = bar->Owner(); owner && owner->FindComponent(Name)) return true;
    if (TCustomForm* form = GetParentForm(bar); form && form->FindComponent(Name)) return true;
    return false;
}

String TCustomizerForm::NewSeparatorName() {
    // Separators added in this dialog are written under their names: each
    // takes one that no line holds.
    std::vector<String> lines;
    TStrings* items = LstBxToolBarItems->GetItems();
    for (int i = 0; i < items->Count(); ++i)
        if (TATBItemProp* p = Record(i)) {
            if (auto* c = dynamic_cast<TComponent*>(p->FATBItem))
                lines.push_back(c->GetName());
            else if (p->FIsSeparator)
                lines.push_back(p->FCaption);
        }
    for (int n = 1;; ++n) {
        String name = L"AdvToolBarSeparator" + IntToStr(n);
        if (!NameTaken(name, lines)) return name;
    }
}

void TCustomizerForm::SeparatorButtonClick(TObject*) {
    auto* p = new TATBItemProp();
    p->FIsSeparator = true;
    p->FCustomizerCreated = true;
    p->FCaption = NewSeparatorName();
    InsertLine(L"Separator", p);
    SetModified();
    UpdateButtons();
}

void TCustomizerForm::DeleteLine(int Index) {
    TStrings* items = LstBxToolBarItems->GetItems();
    // The line's record goes with it.
    delete items->Objects(Index);
    items->Delete(Index);
}

void TCustomizerForm::DeleteButtonClick(TObject*) {
    int s = LstBxToolBarItems->GetItemIndex();
    if (s < 0) return;
    DeleteLine(s);
    int n = LstBxToolBarItems->GetItems()->Count();
    LstBxToolBarItems->SetItemIndex(s < n ? s : n - 1);
    SetModified();
    UpdateButtons();
}

void TCustomizerForm::ClearButtonClick(TObject*) {
    // Closing the question answers No: only a No keeps the list.
    if (MessageDlg(L"Are you sure that you want to clear ToolBar?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) ==
        mrNo)
        return;
    while (LstBxToolBarItems->GetItems()->Count() > 0) DeleteLine(LstBxToolBarItems->GetItems()->Count() - 1);
    SetModified();
    UpdateButtons();
}

void TCustomizerForm::BtnEditClick(TObject*) {
    if (!FToolBarCustomizer) return;
    TDialogSettings* ds = FToolBarCustomizer->GetDialogSettings();
    TButtonProperties* bp = FToolBarCustomizer->GetButtonProperties();
    TAdvToolBar* bar = FToolBarCustomizer->GetAdvToolBar();
    // The editor is owned by this dialog: a handler that frees the
    // customizer while the editor runs frees the dialog and the editor with
    // it, and then nothing of either is touched again.
    TFreeGuard guard(this);
    TCusBtnForm* ed = new TCusBtnForm(this);
    TFreeGuard edGuard(ed);
    TScopeExit release([&] {
        if (guard.Freed()) return;
        FButtonEditor = nullptr;
        if (!edGuard.Freed()) delete ed;
    });
    ed->AfterConstruction();
    ed->FToolBarCustomizer = FToolBarCustomizer;
    ed->LblBtnCaption->SetCaption(ds->FButtonEditCaptionLabel);
    ed->LblGlyph->SetCaption(ds->FButtonEditIconLabel);
    ed->ChkBtnVis->SetCaption(ds->FButtonEditVisibleCheck);
    ed->ChkBtnShowCap->SetCaption(ds->FButtonEditCaptionCheck);
    ed->LblBtnHint->SetCaption(ds->FButtonEditHintLabel);
    static_cast<TControl*>(ed)->SetCaption(ds->FButtonEditCaption);
    ed->BtnOk->SetCaption(ds->FOKButtonCaption);
    ed->BtnOk->SetHint(ds->FOKButtonHint);
    ed->BtnCancel->SetCaption(ds->FCancelButtonCaption);
    ed->BtnCancel->SetHint(ds->FCancelButtonHint);
    TCustomImageList* images = bar ? bar->GetImages() : nullptr;
    if (bp->GetGlyph() && images) {
        ed->CmBxGlyph->SetItemHeight(images->GetHeight() + 3);
        for (int i = 0; i < images->GetCount(); ++i) ed->CmBxGlyph->GetItems()->Add(L"");
        ed->CmBxGlyph->GetItems()->Add(ds->FGlyphEditNoneIconCaption);
    }
    int s = LstBxToolBarItems->GetItemIndex();
    TATBItemProp* p = Record(s);
    if (p) {
        ed->EdtBtnCaption->SetText(p->FCaption);
        ed->EdtBtnHint->SetText(p->FHint);
        ed->ChkBtnShowCap->SetChecked(p->FShowCaption);
        ed->ChkBtnVis->SetChecked(p->FVisible);
        auto* glow = dynamic_cast<TAdvCustomGlowButton*>(p->FATBItem);
        bool glyphEnabled = !(glow && !glow->FCustomizerCreated);
        ed->CmBxGlyph->SetEnabled(glyphEnabled);
        if (!glyphEnabled)
            ed->CmBxGlyph->GetItems()->Clear();
        else if (p->FImageIndex < ed->CmBxGlyph->GetItems()->Count())
            ed->CmBxGlyph->SetItemIndex(p->FImageIndex);
    }
    ed->EdtBtnCaption->SetEnabled(bp->GetCaption());
    ed->LblBtnCaption->SetEnabled(ed->EdtBtnCaption->GetEnabled());
    ed->EdtBtnHint->SetVisible(bp->GetHint());
    ed->CmBxGlyph->SetVisible(bp->GetGlyph());
    ed->ChkBtnShowCap->SetVisible(bp->GetShowCaption());
    ed->ChkBtnVis->SetVisible(bp->GetVisible());
    ed->LblBtnHint->SetVisible(ed->EdtBtnHint->GetVisible());
    ed->LblGlyph->SetVisible(ed->CmBxGlyph->GetVisible());
    if (!ed->ChkBtnShowCap->GetVisible() && ed->ChkBtnVis->GetVisible())
        ed->ChkBtnVis->SetBounds(139, 11, ed->ChkBtnVis->GetWidth(), ed->ChkBtnVis->GetHeight());
    // Labels right-aligned on one column, the editors 12 pixels after it.
    int column = 0;
    for (TLabel* l : {ed->LblBtnCaption, ed->LblBtnHint, ed->LblGlyph})
        if (l->GetVisible()) column = std::max(column, l->GetWidth());
    for (TLabel* l : {ed->LblBtnCaption, ed->LblBtnHint, ed->LblGlyph}) l->SetLeft(8 + column - l->GetWidth());
    int editLeft = 8 + column + 12;
    ed->EdtBtnCaption->SetLeft(editLeft);
    ed->EdtBtnHint->SetLeft(editLeft);
    ed->CmBxGlyph->SetLeft(editLeft);
    int checks = std::max(ed->ChkBtnShowCap->GetLeft(), ed->EdtBtnCaption->GetLeft() + ed->EdtBtnCaption->GetWidth() + 16);
    ed->ChkBtnShowCap->SetLeft(checks);
    ed->ChkBtnVis->SetLeft(checks);
    int right = checks + std::max(ed->ChkBtnShowCap->GetWidth(), ed->ChkBtnVis->GetWidth());
    if (right > ed->GroupBox1->GetWidth()) {
        int grow = right - ed->GroupBox1->GetWidth() + 4;
        ed->GroupBox1->SetWidth(ed->GroupBox1->GetWidth() + grow);
        ed->SetClientWidth(ed->GetClientWidth() + grow);
    }
    int middle = ed->GetClientWidth() / 2;
    ed->BtnOk->SetLeft(middle - ed->BtnOk->GetWidth());
    ed->BtnCancel->SetLeft(middle);
    TPoint at = ClientToScreen(TPoint(75, 120));
    ed->SetBounds(at.X, at.Y, ed->GetWidth(), ed->GetHeight());
    FButtonEditor = ed;
    TModalResult r = ed->ShowModal();
    if (guard.Freed() || edGuard.Freed()) return;
    // The line's control freed meanwhile took the line and its record along.
    if (p) {
        s = -1;
        for (int i = 0; i < LstBxToolBarItems->GetItems()->Count() && s < 0; ++i)
            if (Record(i) == p) s = i;
        if (s < 0) p = nullptr;
    }
    bool editable = p && (dynamic_cast<TAdvToolBarButton*>(p->FATBItem) ||
                          dynamic_cast<TAdvCustomGlowButton*>(p->FATBItem) || p->FIsATBButton || p->FIsGlowButton);
    if (r == mrOk && editable) {
        p->FCaption = ed->EdtBtnCaption->GetText();
        p->FHint = ed->EdtBtnHint->GetText();
        p->FVisible = ed->ChkBtnVis->GetChecked();
        p->FShowCaption = ed->ChkBtnShowCap->GetChecked();
        if (bp->GetGlyph() && ed->CmBxGlyph->GetEnabled()) {
            int chosen = ed->CmBxGlyph->GetItemIndex();
            int none = ed->CmBxGlyph->GetItems()->Count() - 1;
            if (chosen != p->FImageIndex) p->FForceImageIndex = true;
            p->FImageIndex = (chosen < 0 || chosen == none) ? -1 : chosen;
        }
        LstBxToolBarItems->GetItems()->SetStrings(s, p->FCaption);
        SetModified();
    }
}

String TCustomizerForm::NewButtonName(std::vector<String>& Taken) {
    for (int n = 1;; ++n) {
        String name = L"ADVTOOLBARBUTTON" + IntToStr(n);
        if (!NameTaken(name, Taken)) {
            Taken.push_back(name);
            return name;
        }
    }
}

// The caption names the glow button, but a component name must be an
// identifier that no other component of the toolbar bears, or the layout's
// load could not make the button (a caption such as "&Print", or a command
// added twice): other characters become underscores, and a taken name gets
// the first free number. An empty caption stays an empty name.
String TCustomizerForm::NewGlowButtonName(const String& Text, std::vector<String>& Taken) {
    if (Text.empty()) return Text;
    String base = Text;
    for (wchar_t& c : base)
        if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_')) c = L'_';
    if (base[0] >= L'0' && base[0] <= L'9') base.insert(0, L"_");
    String name = base;
    for (int n = 1; NameTaken(name, Taken); ++n) name = base + IntToStr(n);
    Taken.push_back(name);
    return name;
}

bool TCustomizerForm::SaveComponents() {
    if (!FToolBarCustomizer || !FToolBarCustomizer->GetEnablePersistence() ||
        FToolBarCustomizer->GetFileName().empty())
        return false;
    TStrings* items = LstBxToolBarItems->GetItems();
    String s = FToolBarCustomizer->LayoutSection();
    // A layout that the next load would refuse is not written: the user
    // hears so and the file keeps the layout it had.
    int stored = 0;
    for (int i = 0; i < items->Count(); ++i) {
        TATBItemProp* p = Record(i);
        if (!p || !p->FATBItem || dynamic_cast<TAdvToolBarButton*>(p->FATBItem) ||
            dynamic_cast<TAdvToolBarSeparator*>(p->FATBItem) || dynamic_cast<TAdvCustomGlowButton*>(p->FATBItem))
            ++stored;
    }
    if (stored > kMaxStoredToolBarItems)
        throw EIniFileException(L"Section " + s + L" of " + FToolBarCustomizer->LayoutFilePath() +
                                L" would store more than " + IntToStr(kMaxStoredToolBarItems) + L" toolbar items");
    std::vector<String> taken;
    for (int i = 0; i < items->Count(); ++i)
        if (TATBItemProp* p = Record(i); p && p->FATBItem) {
            if (auto* c = dynamic_cast<TComponent*>(p->FATBItem)) taken.push_back(c->GetName());
        } else if (p && p->FIsSeparator) {
            // An added separator is written under the name it was given.
            taken.push_back(p->FCaption);
        }
    // The section is written whole, in one write: the keys stored before
    // are gone with it.
    TMemIniFile ini(FToolBarCustomizer->LayoutFilePath());
    ini.EraseSection(s);
    if (EdtCaption->GetVisible()) ini.WriteString(s, L"ATBCaption", IniQuoted(EdtCaption->GetText()));
    if (CmBxGlphPos->GetVisible()) ini.WriteInteger(s, L"GlyphPosition", CmBxGlphPos->GetItemIndex());
    if (ChkLargeIcon->GetVisible()) ini.WriteInteger(s, L"LargeIcon", ChkLargeIcon->GetChecked() ? 1 : 0);
    ini.WriteInteger(s, L"ToolBarItemCount", items->Count());
    TButtonProperties* bp = FToolBarCustomizer->GetButtonProperties();
    for (int i = 0; i < items->Count(); ++i) {
        String key = L"Name" + IntToStr(i);
        TATBItemProp* p = Record(i);
        if (!p) {
            ini.WriteString(s, key, items->Get(i));
            ini.WriteString(s, key + L".ClassName", L"-1");
            continue;
        }
        String name, cls;
        bool isButton = false;
        if (p->FATBItem) {
            auto* c = dynamic_cast<TComponent*>(p->FATBItem);
            if (dynamic_cast<TAdvToolBarButton*>(p->FATBItem)) {
                cls = L"ADVTOOLBARBUTTON";
                isButton = true;
            } else if (dynamic_cast<TAdvToolBarSeparator*>(p->FATBItem)) {
                cls = L"ADVTOOLBARSEPARATOR";
            } else if (dynamic_cast<TAdvCustomGlowButton*>(p->FATBItem)) {
                cls = L"ADVCUSTOMGLOWBUTTON";
                isButton = true;
            } else {
                continue;
            }
            name = c ? c->GetName() : String();
        } else if (p->FIsATBButton) {
            name = NewButtonName(taken);
            cls = L"ADVTOOLBARBUTTON";
            isButton = true;
        } else if (p->FIsGlowButton) {
            name = NewGlowButtonName(items->Get(i), taken);
            cls = L"ADVCUSTOMGLOWBUTTON";
            isButton = true;
        } else if (p->FIsSeparator) {
            name = p->FCaption;
            cls = L"ADVTOOLBARSEPARATOR";
        }
        ini.WriteString(s, key, name);
        ini.WriteString(s, key + L".ClassName", cls);
        if (!isButton) continue;
        if (p->FCustomizerCreated) ini.WriteInteger(s, key + L".CommandID", p->FCommandID);
        if (bp->GetGlyph()) {
            ini.WriteInteger(s, key + L".ImageIndex", p->FImageIndex);
            ini.WriteInteger(s, key + L".ForceImageIndex", p->FForceImageIndex ? 1 : 0);
        }
        if (bp->GetVisible()) ini.WriteInteger(s, key + L".Visible", p->FVisible ? 1 : 0);
        if (bp->GetShowCaption()) ini.WriteInteger(s, key + L".ShowCaption", p->FShowCaption ? 1 : 0);
        if (bp->GetCaption()) ini.WriteString(s, key + L".Caption", IniQuoted(p->FCaption));
        if (bp->GetHint()) ini.WriteString(s, key + L".Hint", IniQuoted(p->FHint));
    }
    ini.UpdateFile();
    return true;
}

void TCustomizerForm::CmBxIconDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* c = CmBxIcon->GetCanvas();
    TAdvToolBar* bar = FToolBarCustomizer ? FToolBarCustomizer->GetAdvToolBar() : nullptr;
    int count = CmBxIcon->GetItems()->Count();
    DrawIconLine(c, bar ? bar->GetImages() : nullptr, Index, count, Rect);
    if (Index == count - 1) DrawLastLineText(c, CmBxIcon->GetItems()->Strings(Index), Rect, L"Wg");
}

void TCustomizerForm::LstBxToolBarItemsDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* c = LstBxToolBarItems->GetCanvas();
    c->FillRect(Rect);
    TAdvToolBar* bar = FToolBarCustomizer ? FToolBarCustomizer->GetAdvToolBar() : nullptr;
    TCustomImageList* images = bar ? bar->GetImages() : nullptr;
    TATBItemProp* p = Record(Index);
    int x = 2;
    if (p) {
        if (auto* b = dynamic_cast<TAdvToolBarButton*>(p->FATBItem)) {
            TBitmap* glyph = b->GetGlyph();
            if (glyph && !glyph->Empty()) {
                c->Draw(Rect.Left + 2, Rect.Top + 2, glyph);
                x += glyph->GetWidth();
            } else if (images && b->GetImageIndex() >= 0) {
                // The room follows the button's own image, so the line keeps
                // its text in place when the editor took the image away.
                if (p->FImageIndex >= 0) images->Draw(c, Rect.Left + 2, Rect.Top + 2, p->FImageIndex);
                x += images->GetWidth() + 8;
            } else if (images) {
                x += images->GetWidth();
            }
        } else if (dynamic_cast<TAdvToolBarSeparator*>(p->FATBItem) || p->FIsSeparator) {
            x += 8;
        } else if ((p->FIsATBButton || p->FIsGlowButton) && !p->FATBItem) {
            if (images && p->FImageIndex >= 0 && p->FImageIndex < images->GetCount()) {
                images->Draw(c, Rect.Left + 2, Rect.Top + 2, p->FImageIndex);
                x += images->GetWidth();
            }
        } else if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(p->FATBItem)) {
            TGDIPPicture* picture = g->GetPicture();
            if (picture && !picture->GetEmpty()) {
                picture->Draw(c, TRect(Rect.Left + 2, Rect.Top + 2, Rect.Left + 2 + picture->GetWidth(),
                                       Rect.Top + 2 + picture->GetHeight()));
                x += picture->GetWidth();
            } else if (g->GetImages() && g->GetImageIndex() >= 0) {
                g->GetImages()->Draw(c, Rect.Left + 2, Rect.Top + 2, g->GetImageIndex());
                x += g->GetImages()->GetWidth();
            }
        }
    }
    x += 8;
    int h = c->TextHeight(L"Wg");
    c->TextOut(Rect.Left + x, Rect.Top + (Rect.Bottom - Rect.Top - h) / 2,
               LstBxToolBarItems->GetItems()->Strings(Index));
}

void TCustomizerForm::LstBxToolBarItemsDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
    Accept = Source == LstBxToolBarItems || Source == LstBxCommand;
}

void TCustomizerForm::LstBxToolBarItemsDragDrop(TObject*, TObject* Source, int X, int Y) {
    if (Source == LstBxToolBarItems) {
        int from = LstBxToolBarItems->GetItemIndex();
        int to = LstBxToolBarItems->ItemAtPos(TPoint(X, Y), true);
        if (from < 0 || to < 0) return;
        LstBxToolBarItems->GetItems()->Move(from, to);
        LstBxToolBarItems->SetItemIndex(to);
        SetModified();
        UpdateButtons();
    } else if (Source == LstBxCommand && LstBxCommand->GetItemIndex() >= 0) {
        AddButtonClick(LstBxCommand);
    }
}

void TCustomizerForm::LstBxToolBarItemsMouseUp(TObject*, TMouseButton, TShiftState, int, int) { UpdateButtons(); }

void TCustomizerForm::OkBitBtnClick(TObject*) {
    if (!SaveComponents()) return;
    SetModalResult(mrOk);
}

T_PUBLISHED(TCustomizerForm) {
    P.Method(L"FormCreate", &C::FormCreate);
    P.Method(L"FormDestroy", &C::FormDestroy);
    P.Method(L"EdtCaptionChange", &C::EdtCaptionChange);
    P.Method(L"CmBxGlphPosChange", &C::CmBxGlphPosChange);
    P.Method(L"ChkLargeIconClick", &C::ChkLargeIconClick);
    P.Method(L"LstBxCommandClick", &C::LstBxCommandClick);
    P.Method(L"LstBxToolBarItemsClick", &C::LstBxToolBarItemsClick);
    P.Method(L"LstBxToolBarItemsDblClick", &C::LstBxToolBarItemsDblClick);
    P.Method(L"TopButtonClick", &C::TopButtonClick);
    P.Method(L"UpButtonClick", &C::UpButtonClick);
    P.Method(L"DownButtonClick", &C::DownButtonClick);
    P.Method(L"BottomButtonClick", &C::BottomButtonClick);
    P.Method(L"AddButtonClick", &C::AddButtonClick);
    P.Method(L"AddGlowButtonClick", &C::AddGlowButtonClick);
    P.Method(L"SeparatorButtonClick", &C::SeparatorButtonClick);
    P.Method(L"DeleteButtonClick", &C::DeleteButtonClick);
    P.Method(L"ClearButtonClick", &C::ClearButtonClick);
    P.Method(L"BtnEditClick", &C::BtnEditClick);
    P.Method(L"OkBitBtnClick", &C::OkBitBtnClick);
    P.Method(L"LstBxToolBarItemsDrawItem", &C::LstBxToolBarItemsDrawItem);
    P.Method(L"CmBxIconDrawItem", &C::CmBxIconDrawItem);
    P.Method(L"LstBxToolBarItemsDragOver", &C::LstBxToolBarItemsDragOver);
    P.Method(L"LstBxToolBarItemsDragDrop", &C::LstBxToolBarItemsDragDrop);
    P.Method(L"LstBxToolBarItemsMouseUp", &C::LstBxToolBarItemsMouseUp);
}
