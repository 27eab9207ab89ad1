// The customizer's dialog, driven with real messages while it runs modally:
// reordering, adding and writing the layout, the icon box, the button
// editor, dragging lines, and one dialog at a time.
#include <gtest/gtest.h>

#include "CustomizerFixture.h"
#include "CustomizerForm.h"
#include "Dialogs.h"
#include "FaultingHeap.h"
#include "IniFiles.h"
#include "WindowTest.h"

using namespace testsupport;
using customizertest::CustomizerFixture;

namespace {

struct DialogScript {
    TAdvToolBarCustomizer* Custom = nullptr;
    std::vector<void (*)(TCustomizerForm*)> Steps;
    size_t Next = 0;
    UINT_PTR Timer = 0;
};
DialogScript* gDialog = nullptr;
TModalResult gAnswer = mrNo;
int gQuestions = 0;

TModalResult AnswerQuestion(const TMessageDlgRequest& Request) {
    ++gQuestions;
    EXPECT_EQ(Request.Msg, L"Are you sure that you want to clear ToolBar?");
    return gAnswer;
}

TCustomizerForm* OpenDialog(TAdvToolBarCustomizer* Custom) {
    for (int i = 0; i < Custom->ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TCustomizerForm*>(Custom->Components(i))) return f;
    return nullptr;
}

void CALLBACK DialogStep(HWND, UINT, UINT_PTR, DWORD) {
    DialogScript& s = *gDialog;
    if (!s.Custom) return;  // a step freed it
    TCustomizerForm* f = OpenDialog(s.Custom);
    if (!f || !f->GetVisible()) return;
    if (s.Next < s.Steps.size()) {
        s.Steps[s.Next++](f);
        return;
    }
    KillTimer(nullptr, s.Timer);
}

// A click on a speed button: press and release on its spot of the group box.
void ClickSpeed(TSpeedButton* B) {
    TWinControl* parent = B->GetParent();
    int x = B->GetLeft() + B->GetWidth() / 2, y = B->GetTop() + B->GetHeight() / 2;
    SendMouse(parent, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    SendMouse(parent, WM_LBUTTONUP, x, y, 0);
}

// A click on a line of a list box.
void ClickLine(TListBox* List, int Index) {
    RECT r{};
    SendMessageW(List->GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    SendMouse(List, WM_LBUTTONDOWN, r.left + 5, (r.top + r.bottom) / 2, MK_LBUTTON);
    SendMouse(List, WM_LBUTTONUP, r.left + 5, (r.top + r.bottom) / 2, 0);
}

void RunDialog(CustomizerFixture& f, std::vector<void (*)(TCustomizerForm*)> Steps) {
    DialogScript script;
    script.Custom = f.Custom;
    script.Steps = std::move(Steps);
    gDialog = &script;
    script.Timer = SetTimer(nullptr, 0, 40, DialogStep);
    f.Custom->ShowCustomizeDialog();
    KillTimer(nullptr, script.Timer);
    gDialog = nullptr;
}

// The item dialog filled for the fixture's customizer as it would show,
// driven without its modal loop.
struct LoadedDialog {
    explicit LoadedDialog(CustomizerFixture& f) {
        D = Create<TCustomizerForm>(nullptr);
        D->FToolBarCustomizer = f.Custom;
        D->LoadComponents();
    }
    ~LoadedDialog() { Free(D); }
    TCustomizerForm* D;
};

// The button editor that BtnEditClick runs modally: Edit acts in it, then
// it closes with OK.
TCustomizerForm* gEditing = nullptr;
void (*gEdit)(TCusBtnForm*) = nullptr;

void CALLBACK EditorStep(HWND, UINT, UINT_PTR, DWORD) {
    TCusBtnForm* ed = gEditing ? gEditing->GetButtonEditor() : nullptr;
    if (!ed || !ed->GetVisible() || !gEdit) return;
    gEdit(ed);
    gEdit = nullptr;
    ed->SetModalResult(mrOk);
}

void RunButtonEditor(TCustomizerForm* Dialog, void (*Edit)(TCusBtnForm*)) {
    gEditing = Dialog;
    gEdit = Edit;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, EditorStep);
    Dialog->BtnEditClick(Dialog->BtnEdit);
    KillTimer(nullptr, timer);
    gEditing = nullptr;
}

TImageList* SquareImages(TComponent* Owner, int Count) {
    auto* images = Create<TImageList>(Owner);
    for (int i = 0; i < Count; ++i) {
        TBitmap square;
        square.SetPixelFormat(pf24bit);
        square.SetSize(16, 16);
        images->AddMasked(&square, clFuchsia);
    }
    return images;
}

}  // namespace

TEST(Customizer, DialogReordersAddsAndWritesTheLayoutLineByLine) {
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    TATBCommand* cmd = f.Custom->GetCommands()->Add();
    cmd->SetCaption(L"Run");
    f.Custom->GetOptions()->SetDeleteAll(true);
    TMessageDlgStandIn answer(AnswerQuestion);
    gQuestions = 0;
    // OnAfterPost comes once the toolbar shows what the dialog wrote.
    struct Post {
        TAdvToolBar* Bar;
        std::vector<TControl*> First;
        void After(TObject*) { First.push_back(Bar->GetToolBarControls(0)); }
    } post{f.Bar, {}};
    f.Custom->OnAfterPost = TNotifyEvent(&post, &Post::After);
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         EXPECT_EQ(d->LstBxToolBarItems->GetItems()->Count(), 3);
                         EXPECT_TRUE(d->BtnOk->GetEnabled());
                         // The client area the dialog is designed for, its
                         // buttons and groups inside it.
                         EXPECT_EQ(d->GetClientWidth(), 387);
                         EXPECT_EQ(d->GetClientHeight(), 363);
                         for (TControl* c : {static_cast<TControl*>(d->BtnOk), static_cast<TControl*>(d->BtnCancel),
                                             static_cast<TControl*>(d->BtnReset), static_cast<TControl*>(d->GroupBox1)})
                             EXPECT_LE(c->GetTop() + c->GetHeight(), 363);
                         EXPECT_LE(d->GroupBox1->GetTop() + d->GroupBox1->GetHeight(), d->BtnOk->GetTop());
                         SaveControlPng(d, L"Customizer");
                         // Save to the top.
                         ClickLine(d->LstBxToolBarItems, 1);
                         EXPECT_TRUE(d->TopButton->GetEnabled());
                         ClickSpeed(d->TopButton);
                     },
                     [](TCustomizerForm* d) {
                         // No keeps every line.
                         gAnswer = mrNo;
                         ClickSpeed(d->ClearButton);
                         EXPECT_EQ(d->LstBxToolBarItems->GetItems()->Count(), 3);
                         // A new button for the command after the last line.
                         ClickLine(d->LstBxToolBarItems, 2);
                         ClickSpeed(d->AddButton);
                         EXPECT_EQ(d->LstBxToolBarItems->GetItems()->Count(), 4);
                     },
                     [](TCustomizerForm* d) { PostMessageW(d->BtnOk->GetHandle(), BM_CLICK, 0, 0); },
                 });
    EXPECT_EQ(gQuestions, 1);
    TIniFile ini(f.Dir.File(L"custom.ini"));
    EXPECT_EQ(ini.ReadInteger(L"Custom", L"ToolBarItemCount", 0), 4);
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name0", L""), L"Save");
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name0.ClassName", L""), L"ADVTOOLBARBUTTON");
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name1", L""), L"Open");
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name2", L""), L"Sep");
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name2.ClassName", L""), L"ADVTOOLBARSEPARATOR");
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name2.Caption", L"none"), L"none");
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name3", L""), L"ADVTOOLBARBUTTON1");
    EXPECT_EQ(ini.ReadInteger(L"Custom", L"Name3.CommandID", -1), 0);
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name3.Caption", L""), L"Run");
    // Visible is not an editable button property by default: not written.
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name0.Visible", L"none"), L"none");
    // The toolbar was rebuilt from the file.
    ASSERT_EQ(f.Bar->GetToolBarControlCount(), 4);
    EXPECT_EQ(f.Bar->GetToolBarControls(0), f.Save);
    EXPECT_EQ(f.Bar->GetToolBarControls(1), f.Open);
    EXPECT_EQ(f.Bar->GetToolBarControls(3)->GetName(), L"ADVTOOLBARBUTTON1");
    EXPECT_EQ(post.First, (std::vector<TControl*>{f.Save}));
    // OK on a dialog that changed nothing applies nothing and posts nothing.
    RunDialog(f, {[](TCustomizerForm* d) { PostMessageW(d->BtnOk->GetHandle(), BM_CLICK, 0, 0); }});
    EXPECT_EQ(post.First.size(), 1u);
}

// The icon box fits inside its group box, and the item list draws an
// existing glow button's picture.
// The item dialog's own design offers the four glyph positions, in the
// order of their values; the customizer replaces their texts.
TEST(Customizer, TheItemDialogsDesignOffersTheFourGlyphPositions) {
    RegisterToolbarClasses();
    auto* dlg = Create<TCustomizerForm>(nullptr);
    TScopeExit free([&] { Free(dlg); });
    TStrings* items = dlg->CmBxGlphPos->GetItems();
    ASSERT_EQ(items->Count(), 4);
    EXPECT_EQ(items->Strings(0), L"Left");
    EXPECT_EQ(items->Strings(1), L"Top");
    EXPECT_EQ(items->Strings(2), L"Right");
    EXPECT_EQ(items->Strings(3), L"Bottom");
}

TEST(Customizer, DialogFitsTheIconBoxAndDrawsAGlowButtonsPicture) {
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    auto* images = Create<TImageList>(f.Form);
    {
        TBitmap* red = Create<TBitmap>();
        red->SetPixelFormat(pf24bit);
        red->SetSize(16, 16);
        red->GetCanvas()->GetBrush()->SetColor(clRed);
        red->GetCanvas()->FillRect(TRect(0, 0, 16, 16));
        images->AddMasked(red, clFuchsia);
        Free(red);
    }
    f.Bar->SetImages(images);
    auto* glow = Create<TAdvGlowButton>(f.Form);
    glow->SetName(L"Glow");
    glow->SetLeft(80);
    glow->SetParent(f.Bar);
    {
        TBitmap green;
        green.SetPixelFormat(pf24bit);
        green.SetSize(12, 12);
        green.GetCanvas()->GetBrush()->SetColor(clLime);
        green.GetCanvas()->FillRect(TRect(0, 0, 12, 12));
        // A bitmap picture takes its corner pixel as transparent.
        green.GetCanvas()->SetPixels(0, 11, clBlue);
        TMemoryStream stream;
        green.SaveToStream(&stream);
        stream.SetPosition(0);
        glow->GetPicture()->LoadFromStream(&stream);
    }
    ASSERT_FALSE(glow->GetPicture()->GetEmpty());
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         ASSERT_TRUE(d->CmBxIcon->GetVisible());
                         EXPECT_LE(d->CmBxIcon->GetTop() + d->CmBxIcon->GetHeight(),
                                   d->CmBxIcon->GetParent()->GetClientHeight());
                         TListBox* list = d->LstBxToolBarItems;
                         int line = list->GetItems()->Count() - 1;
                         RECT r{};
                         SendMessageW(list->GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(line),
                                      reinterpret_cast<LPARAM>(&r));
                         auto bmp = RenderControl(list, clFuchsia);
                         int green = 0;
                         for (int y = r.top; y < r.bottom; ++y)
                             for (int x = r.left; x < r.left + 20; ++x) green += bmp->Pixel(x, y) == clLime;
                         EXPECT_GE(green, 100);
                         PostMessageW(d->BtnCancel->GetHandle(), BM_CLICK, 0, 0);
                     },
                 });
}

TEST(Customizer, DialogOffersNoOkWithoutAFileAndYesClearsTheList) {
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    f.Custom->GetOptions()->SetDeleteAll(true);
    f.Custom->SetEnablePersistence(false);
    TMessageDlgStandIn answer(AnswerQuestion);
    gAnswer = mrYes;
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         EXPECT_FALSE(d->BtnOk->GetEnabled());
                         EXPECT_FALSE(d->BtnOk->GetHint().empty());
                         ClickSpeed(d->ClearButton);
                         EXPECT_EQ(d->LstBxToolBarItems->GetItems()->Count(), 0);
                         EXPECT_TRUE(d->GetModified());
                         PostMessageW(d->BtnCancel->GetHandle(), BM_CLICK, 0, 0);
                     },
                 });
    // Cancel: the toolbar is untouched.
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
}

// The clear question: only No keeps the lines; any other answer empties the
// list and marks the dialog modified.
TEST(Customizer, EveryAnswerButNoToTheClearQuestionEmptiesTheList) {
    struct Case {
        TModalResult Answer;
        int Lines;
        bool Modified;
    } cases[] = {{mrNo, 3, false}, {mrYes, 0, true}, {mrCancel, 0, true}};
    TMessageDlgStandIn answer(AnswerQuestion);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        CustomizerFixture f;
        LoadedDialog dlg(f);
        gAnswer = c.Answer;
        gQuestions = 0;
        dlg.D->ClearButtonClick(dlg.D->ClearButton);
        EXPECT_EQ(gQuestions, 1);
        EXPECT_EQ(dlg.D->LstBxToolBarItems->GetItems()->Count(), c.Lines);
        EXPECT_EQ(dlg.D->GetModified(), c.Modified);
        EXPECT_EQ(dlg.D->ClearButton->GetEnabled(), c.Lines > 0);
    }
}

TEST(Customizer, ButtonEditorChangesTheCaptionThatOkWrites) {
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         ClickLine(d->LstBxToolBarItems, 0);
                         ASSERT_TRUE(d->BtnEdit->GetEnabled());
                         // Runs the editor modally; the next step acts in it.
                         ClickSpeed(d->BtnEdit);
                         EXPECT_EQ(d->LstBxToolBarItems->GetItems()->Strings(0), L"Load");
                     },
                     [](TCustomizerForm* d) {
                         TCusBtnForm* ed = d->GetButtonEditor();
                         ASSERT_NE(ed, nullptr);
                         EXPECT_TRUE(ed->EdtBtnCaption->GetEnabled());
                         // Visible is not editable by default.
                         EXPECT_FALSE(ed->ChkBtnVis->GetVisible());
                         ed->EdtBtnCaption->SetText(L"Load");
                         PostMessageW(ed->BtnOk->GetHandle(), BM_CLICK, 0, 0);
                     },
                     [](TCustomizerForm* d) {
                         if (d->GetButtonEditor()) {
                             --gDialog->Next;  // again at the next tick
                             return;
                         }
                         PostMessageW(d->BtnOk->GetHandle(), BM_CLICK, 0, 0);
                     },
                 });
    TIniFile ini(f.Dir.File(L"custom.ini"));
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name0", L""), L"Open");
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name0.Caption", L""), L"Load");
    EXPECT_EQ(f.Open->GetCaption(), L"Load");
}

TEST(Customizer, DroppingALineMovesItAndDroppingACommandAddsIt) {
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    f.Custom->GetCommands()->Add()->SetCaption(L"Run");
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         TListBox* list = d->LstBxToolBarItems;
                         ClickLine(list, 2);
                         RECT r{};
                         SendMessageW(list->GetHandle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
                         bool accept = false;
                         d->LstBxToolBarItemsDragOver(list, list, r.left + 5, r.top + 2, dsDragMove, accept);
                         EXPECT_TRUE(accept);
                         d->LstBxToolBarItemsDragDrop(list, list, r.left + 5, r.top + 2);
                         EXPECT_EQ(list->GetItems()->Strings(0), L"Separator");
                         EXPECT_TRUE(d->GetModified());
                         d->LstBxToolBarItemsDragDrop(list, d->LstBxCommand, r.left + 5, r.top + 2);
                         ASSERT_EQ(list->GetItems()->Count(), 4);
                         EXPECT_EQ(list->GetItems()->Strings(1), L"Run");
                         PostMessageW(d->BtnCancel->GetHandle(), BM_CLICK, 0, 0);
                     },
                 });
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
}

TEST(Customizer, VetoedDialogShowsNothingAndChangesNothing) {
    CustomizerFixture f;
    int shown = 0;
    struct Veto {
        int* Shown;
        void CanShow(TObject*, int32_t& X, int32_t&, bool& Can) {
            X = 10;
            Can = false;
        }
        void Before(TObject*) { ++*Shown; }
    } veto{&shown};
    f.Custom->OnCanShow = TCustomizerCanShowEvent(&veto, &Veto::CanShow);
    f.Custom->OnBeforeDisplay = TNotifyEvent(&veto, &Veto::Before);
    f.Custom->ShowCustomizeDialog();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(OpenDialog(f.Custom), nullptr);
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
    EXPECT_NE(GetPropInfo(f.Custom->ClassType(), L"OnCanShow"), nullptr);
}

TEST(Customizer, OneDialogAtATimeAndAHandlerMayFreeTheCustomizer) {
    CustomizerFixture f;
    struct Handler {
        TAdvToolBarCustomizer* Custom;
        int Asked = 0;
        bool FreeIt = false;
        void CanShow(TObject*, int32_t&, int32_t&, bool& Can) {
            ++Asked;
            // Asked again while its dialog is being prepared: no second one.
            Custom->ShowCustomizeDialog();
            Can = false;
            if (FreeIt) delete Custom;
        }
    } handler{f.Custom};
    f.Custom->OnCanShow = TCustomizerCanShowEvent(&handler, &Handler::CanShow);
    f.Custom->ShowCustomizeDialog();
    EXPECT_EQ(handler.Asked, 1);
    EXPECT_EQ(f.Custom->GetShownDialog(), nullptr);
    // The dialog went with the customizer that owned it.
    handler.FreeIt = true;
    f.Custom->ShowCustomizeDialog();
    EXPECT_EQ(handler.Asked, 2);
    EXPECT_EQ(f.Form->FindComponent(L"Custom"), nullptr);
    EXPECT_EQ(f.Bar->GetCustomizer(), nullptr);
}

// Reset, pressed in the dialog, brings back the layout the toolbar had
// before it was customized.
TEST(Customizer, ResetInTheDialogRestoresTheFirstLayout) {
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         ClickLine(d->LstBxToolBarItems, 1);
                         ClickSpeed(d->TopButton);
                         PostMessageW(d->BtnOk->GetHandle(), BM_CLICK, 0, 0);
                     },
                 });
    ASSERT_EQ(f.Order(), (std::vector<TControl*>{f.Save, f.Open, f.Sep}));
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         EXPECT_EQ(d->BtnReset->GetModalResult(), mrNoToAll);
                         PostMessageW(d->BtnReset->GetHandle(), BM_CLICK, 0, 0);
                     },
                 });
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
    // The customized section is gone: the next load keeps the first layout.
    TIniFile ini(f.Dir.File(L"custom.ini"));
    EXPECT_EQ(ini.ReadString(L"Custom", L"ToolBarItemCount", L"none"), L"none");
    EXPECT_EQ(ini.ReadInteger(L"CustomOrg", L"ToolBarItemCount", 0), 3);
}

// A handler that frees the customizer while the button editor runs frees
// the dialog and the editor with it: neither the editor's modal loop, the
// dialog's, nor the edit's clean-up touches them again.
TEST(Customizer, FreeingTheCustomizerFromInsideTheButtonEditorTouchesNothingFreed) {
    testsupport::TFaultingHeapScope heap;
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         ClickLine(d->LstBxToolBarItems, 0);
                         ClickSpeed(d->BtnEdit);
                     },
                     [](TCustomizerForm* d) {
                         ASSERT_NE(d->GetButtonEditor(), nullptr);
                         TAdvToolBarCustomizer* custom = gDialog->Custom;
                         gDialog->Custom = nullptr;
                         delete custom;
                     },
                 });
    EXPECT_EQ(f.Form->FindComponent(L"Custom"), nullptr);
    EXPECT_EQ(f.Bar->GetCustomizer(), nullptr);
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
}

namespace {

// A second toolbar with its own customizer on the fixture's form.
TAdvToolBarCustomizer* gSecond = nullptr;
TCustomizerForm* gFirstDialog = nullptr;
bool gSecondShown = false;

}  // namespace

// Each customizer shows its own dialog: a second one opens from inside the
// first one's, and each closes on its own.
TEST(Customizer, TwoCustomizersShowTheirDialogsIndependently) {
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    auto* bar2 = Create<TAdvToolBar>(f.Form);
    bar2->SetName(L"Bar2");
    bar2->SetParent(f.Form);
    auto* b = Create<TAdvToolBarButton>(f.Form);
    b->SetName(L"Print");
    b->SetParent(bar2);
    gSecond = Create<TAdvToolBarCustomizer>(f.Form);
    gSecond->SetName(L"Second");
    gSecond->SetAdvToolBar(bar2);
    gSecond->SetFileName(f.Dir.File(L"second.ini"));
    gSecondShown = false;
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         gFirstDialog = d;
                         EXPECT_EQ(gDialog->Custom->GetShownDialog(), d);
                         gSecond->ShowCustomizeDialog();  // runs until the next step closes it
                         EXPECT_EQ(gSecond->GetShownDialog(), nullptr);
                         EXPECT_EQ(gDialog->Custom->GetShownDialog(), d);
                     },
                     [](TCustomizerForm*) {
                         TCustomizerForm* second = gSecond->GetShownDialog();
                         ASSERT_NE(second, nullptr);
                         EXPECT_NE(second, gFirstDialog);
                         EXPECT_EQ(second->LstBxToolBarItems->GetItems()->Count(), 1);
                         gSecondShown = second->GetVisible();
                         PostMessageW(second->BtnCancel->GetHandle(), BM_CLICK, 0, 0);
                     },
                     [](TCustomizerForm* d) { PostMessageW(d->BtnCancel->GetHandle(), BM_CLICK, 0, 0); },
                 });
    EXPECT_TRUE(gSecondShown);
    EXPECT_EQ(f.Custom->GetShownDialog(), nullptr);
    EXPECT_EQ(gSecond->GetShownDialog(), nullptr);
    gSecond = nullptr;
}

// A handler that frees the customizer while its dialog runs modally frees
// the dialog first: its modal loop and the customizer's clean-up touch
// nothing freed.
TEST(Customizer, FreeingTheCustomizerWhileItsDialogShowsTouchesNothingFreed) {
    testsupport::TFaultingHeapScope heap;
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         ClickLine(d->LstBxToolBarItems, 1);
                         ClickSpeed(d->TopButton);
                         TAdvToolBarCustomizer* custom = gDialog->Custom;
                         gDialog->Custom = nullptr;
                         delete custom;
                     },
                 });
    EXPECT_EQ(f.Form->FindComponent(L"Custom"), nullptr);
    EXPECT_EQ(f.Bar->GetCustomizer(), nullptr);
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
}

// OK never writes a layout that the next load would refuse: at the bound it
// is written, past it the user hears why and the file stays as it was.
TEST(Customizer, OkRefusesToWriteMoreItemsThanALoadTakes) {
    for (int lines : {10000, 10001}) {
        SCOPED_TRACE(lines);
        CustomizerFixture f;
        LoadedDialog dlg(f);
        TStrings* items = dlg.D->LstBxToolBarItems->GetItems();
        items->BeginUpdate();
        while (items->Count() < lines) items->Add(L"Other" + IntToStr(items->Count()));
        items->EndUpdate();
        const String file = f.Dir.File(L"custom.ini");
        const AnsiString before = ReadFileBytes(file);
        if (lines <= 10000) {
            EXPECT_TRUE(dlg.D->SaveComponents());
            TMemIniFile ini(file);
            EXPECT_EQ(ini.ReadInteger(L"Custom", L"ToolBarItemCount", 0), lines);
            EXPECT_EQ(ini.ReadString(L"Custom", L"Name" + IntToStr(lines - 1) + L".ClassName", L""), L"-1");
        } else {
            EXPECT_EQ(MessageOf<EIniFileException>([&] { dlg.D->SaveComponents(); }),
                      L"Section Custom of " + file + L" would store more than 10000 toolbar items");
            EXPECT_TRUE(ReadFileBytes(file) == before) << "the file changed";
        }
    }
}

// The toolbar's caption and a button's caption and hint come back as they
// were, with blanks and quotes at their ends, from the base layout and from
// the layout the dialog writes, also when read by the profile functions: such
// a text is written in quotes, any other as it always was.
TEST(Customizer, TextsWithBlanksAndQuotesAtTheirEndsComeBackFromEveryLayout) {
    const wchar_t* texts[] = {L"  Edit", L"Edit  ", L"\"Edit\"", L"'Edit", L"Edit'", L"\"",
                              L" ",      L"\tTab",  L"Say \"hi\" now", L"plain"};
    for (const wchar_t* t : texts) {
        SCOPED_TRACE(StringToAnsi(t));
        CustomizerFixture f;
        const String file = f.Dir.File(L"custom.ini");
        auto expectStored = [&](const wchar_t* Section) {
            TIniFile profile(file);
            EXPECT_EQ(profile.ReadString(Section, L"ATBCaption", L"?"), t);
            EXPECT_EQ(profile.ReadString(Section, L"Name1.Caption", L"?"), t);
            EXPECT_EQ(profile.ReadString(Section, L"Name1.Hint", L"?"), t);
        };
        auto expectOnToolBar = [&] {
            EXPECT_EQ(f.Bar->GetCaption(), t);
            EXPECT_EQ(f.Save->GetCaption(), t);
            EXPECT_EQ(f.Save->GetHint(), t);
        };
        // The base layout.
        f.Bar->SetCaption(t);
        f.Save->SetCaption(t);
        f.Save->SetHint(t);
        f.Custom->SaveBaseLayout();
        expectStored(L"CustomOrg");
        f.Bar->SetCaption(L"x");
        f.Save->SetCaption(L"x");
        f.Save->SetHint(L"x");
        f.Custom->RestoreBaseLayout();
        expectOnToolBar();
        // The layout the dialog writes.
        f.Bar->SetCaption(L"x");
        f.Save->SetCaption(L"x");
        f.Save->SetHint(L"x");
        {
            LoadedDialog dlg(f);
            ASSERT_TRUE(dlg.D->EdtCaption->GetVisible());
            dlg.D->EdtCaption->SetText(t);
            auto* p = dynamic_cast<TATBItemProp*>(dlg.D->LstBxToolBarItems->GetItems()->Objects(1));
            ASSERT_NE(p, nullptr);
            p->FCaption = t;
            p->FHint = t;
            ASSERT_TRUE(dlg.D->SaveComponents());
        }
        expectStored(L"Custom");
        f.Custom->ApplyCustomization();
        expectOnToolBar();
    }
    // Files written before read as they did.
    CustomizerFixture f;
    WriteFileBytes(f.Dir.File(L"custom.ini"),
                   "[Custom]\r\nATBCaption=  Bare  \r\nToolBarItemCount=1\r\nName0=Save\r\n"
                   "Name0.ClassName=ADVTOOLBARBUTTON\r\nName0.Caption=\"Quoted\"\r\nName0.Hint='Single'\r\n");
    f.Custom->ApplyCustomization();
    EXPECT_EQ(f.Bar->GetCaption(), L"Bare");
    EXPECT_EQ(f.Save->GetCaption(), L"Quoted");
    EXPECT_EQ(f.Save->GetHint(), L"Single");
}

// The button editor: the no-icon line stores no image and forces it, the
// line of the current image leaves the force as it was; with the caption
// not editable its label is disabled with its edit.
TEST(Customizer, ButtonEditorStoresTheChosenIconAndFollowsTheEditableProperties) {
    struct Case {
        const char* Name;
        bool CaptionEditable;
        int Line;  // -1: the no-icon line
        int ImageIndex;
        bool Force;
    } cases[] = {{"no icon", true, -1, -1, true}, {"the current icon", false, 1, 1, false}};
    static int line, lines;
    static bool labelEnabled, editEnabled;
    // The editor's layout: labels right-aligned on one column, the editors
    // 12 pixels after it, OK ending at the middle and Cancel right after.
    static TRect labelCaption, labelHint, editCaption, editHint, ok, cancel;
    static int clientWidth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CustomizerFixture f;
        f.Bar->SetImages(SquareImages(f.Form, 2));
        f.Open->SetImageIndex(1);
        f.Custom->GetButtonProperties()->SetCaption(c.CaptionEditable);
        LoadedDialog dlg(f);
        ASSERT_EQ(dlg.D->LstBxToolBarItems->GetItemIndex(), 0);
        line = c.Line;
        lines = 0;
        labelEnabled = editEnabled = !c.CaptionEditable;
        RunButtonEditor(dlg.D, [](TCusBtnForm* ed) {
            labelEnabled = ed->LblBtnCaption->GetEnabled();
            editEnabled = ed->EdtBtnCaption->GetEnabled();
            lines = ed->CmBxGlyph->GetItems()->Count();
            ed->CmBxGlyph->SetItemIndex(line >= 0 ? line : lines - 1);
            labelCaption = ed->LblBtnCaption->GetBoundsRect();
            labelHint = ed->LblBtnHint->GetBoundsRect();
            editCaption = ed->EdtBtnCaption->GetBoundsRect();
            editHint = ed->EdtBtnHint->GetBoundsRect();
            ok = ed->BtnOk->GetBoundsRect();
            cancel = ed->BtnCancel->GetBoundsRect();
            clientWidth = ed->GetClientWidth();
        });
        EXPECT_EQ(labelCaption.Right, labelHint.Right);
        EXPECT_EQ(editCaption.Left, labelCaption.Right + 12);
        EXPECT_EQ(editHint.Left, editCaption.Left);
        EXPECT_EQ(ok.Right, clientWidth / 2);
        EXPECT_EQ(cancel.Left, ok.Right);
        EXPECT_EQ(lines, 3);
        EXPECT_EQ(editEnabled, c.CaptionEditable);
        EXPECT_EQ(labelEnabled, c.CaptionEditable);
        auto* p = dynamic_cast<TATBItemProp*>(dlg.D->LstBxToolBarItems->GetItems()->Objects(0));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->FImageIndex, c.ImageIndex);
        EXPECT_EQ(p->FForceImageIndex, c.Force);
        EXPECT_TRUE(dlg.D->GetModified());
    }
}

// The toolbar settings laid out by which of their editors show.
TEST(Customizer, ToolBarSettingsAreLaidOutByTheEditorsShown) {
    struct Case {
        bool Caption, Position, Large;
        TPoint Check;  // where the large-icon box stands
    } cases[] = {{true, true, true, {50, 43}},
                 {false, true, true, {200, 19}},
                 {false, false, true, {7, 16}},
                 {true, false, true, {200, 19}},
                 {false, false, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Caption << c.Position << c.Large);
        CustomizerFixture f;
        auto* dlg = Create<TCustomizerForm>(nullptr);
        TScopeExit free([&] { Free(dlg); });
        dlg->FToolBarCustomizer = f.Custom;
        dlg->SetCaption(c.Caption);
        dlg->SetGlyphPosition(c.Position);
        dlg->ChkLargeIcon->SetVisible(c.Large);
        const int height = dlg->GetClientHeight(), okTop = dlg->BtnOk->GetTop();
        const int box = dlg->GroupBox2->GetHeight();
        dlg->LoadComponents();
        EXPECT_EQ(dlg->LblCaption->GetVisible(), c.Caption);
        EXPECT_EQ(dlg->LblGlphPos->GetVisible(), c.Position);
        if (c.Large) {
            EXPECT_EQ(dlg->ChkLargeIcon->GetBoundsRect().TopLeft(), c.Check);
        }
        if (c.Caption) {
            EXPECT_EQ(dlg->EdtCaption->GetLeft(), dlg->LblCaption->GetLeft() + dlg->LblCaption->GetWidth() + 5);
        }
        if (c.Position) {
            EXPECT_EQ(dlg->LblGlphPos->GetLeft() + dlg->LblGlphPos->GetWidth() + 5, dlg->CmBxGlphPos->GetLeft());
            if (!c.Caption) {
                EXPECT_EQ(dlg->LblGlphPos->GetLeft(), 6);
            }
        }
        if (!c.Caption && !c.Position && !c.Large) {
            EXPECT_FALSE(dlg->GroupBox2->GetVisible());
            EXPECT_EQ(dlg->GetClientHeight(), height - box);
            EXPECT_EQ(dlg->BtnOk->GetTop(), okTop - box);
            EXPECT_EQ(dlg->BtnCancel->GetTop(), okTop - box);
            EXPECT_EQ(dlg->BtnReset->GetTop(), okTop - box);
        } else {
            EXPECT_TRUE(dlg->GroupBox2->GetVisible());
            EXPECT_EQ(dlg->GetClientHeight(), height);
        }
    }
}

// New names skip what the toolbar already has: buttons the names of its
// components and those given in the same save, separators its children's.
TEST(Customizer, NewItemsTakeNamesTheToolBarHasNotGiven) {
    CustomizerFixture f;
    Create<TComponent>(f.Bar)->SetName(L"advtoolbarbutton1");
    auto* sep = Create<TAdvToolBarSeparator>(f.Form);
    sep->SetName(L"AdvToolBarSeparator1");
    sep->SetParent(f.Bar);
    f.Custom->GetCommands()->Add()->SetCaption(L"Run");
    LoadedDialog dlg(f);
    TCustomizerForm* d = dlg.D;
    TListBox* list = d->LstBxToolBarItems;
    list->SetItemIndex(list->GetItems()->Count() - 1);
    d->AddButtonClick(d->AddButton);
    d->AddButtonClick(d->AddButton);
    d->SeparatorButtonClick(d->SeparatorButton);
    ASSERT_EQ(list->GetItems()->Count(), 7);
    auto* added = dynamic_cast<TATBItemProp*>(list->GetItems()->Objects(6));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->FCaption, L"AdvToolBarSeparator2");
    ASSERT_TRUE(d->SaveComponents());
    TIniFile ini(f.Dir.File(L"custom.ini"));
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name4", L""), L"ADVTOOLBARBUTTON2");
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name5", L""), L"ADVTOOLBARBUTTON3");
    EXPECT_EQ(ini.ReadString(L"Custom", L"Name6", L""), L"AdvToolBarSeparator2");
}

// The move buttons follow the selection, and stay off without ReOrder.
TEST(Customizer, MoveButtonsFollowTheSelectionAndReOrder) {
    struct Case {
        bool ReOrder;
        int Lines, Selected;
        bool Up, Down;
    } cases[] = {{true, 3, 1, true, true}, {true, 3, 0, false, true}, {true, 3, 2, true, false},
                 {true, 1, 0, false, false}, {false, 3, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ReOrder << " " << c.Lines << " " << c.Selected);
        CustomizerFixture f;
        f.Custom->GetOptions()->SetReOrder(c.ReOrder);
        if (c.Lines == 1) {
            delete f.Save;
            delete f.Sep;
        }
        LoadedDialog dlg(f);
        TCustomizerForm* d = dlg.D;
        ASSERT_EQ(d->LstBxToolBarItems->GetItems()->Count(), c.Lines);
        d->LstBxToolBarItems->SetItemIndex(c.Selected);
        d->LstBxToolBarItemsClick(d->LstBxToolBarItems);
        EXPECT_EQ(d->TopButton->GetEnabled(), c.Up);
        EXPECT_EQ(d->UpButton->GetEnabled(), c.Up);
        EXPECT_EQ(d->DownButton->GetEnabled(), c.Down);
        EXPECT_EQ(d->BottomButton->GetEnabled(), c.Down);
        EXPECT_TRUE(d->DeleteButton->GetEnabled());
    }
}

// A toolbar control freed while the dialog shows (here by OnBeforeDisplay,
// after the dialog took the toolbar's items) leaves the list with its line:
// neither painting the list nor OK reads the freed control.
TEST(Customizer, AControlFreedWhileTheDialogShowsLeavesItsList) {
    testsupport::TFaultingHeapScope heap;
    CustomizerFixture f;
    f.Form->SetBounds(300, 300, 300, 100);
    f.Form->Show();
    struct Handler {
        TAdvToolBarButton* Open;
        void Before(TObject*) { delete Open; }
    } handler{f.Open};
    f.Custom->OnBeforeDisplay = TNotifyEvent(&handler, &Handler::Before);
    RunDialog(f, {
                     [](TCustomizerForm* d) {
                         TListBox* list = d->LstBxToolBarItems;
                         ASSERT_EQ(list->GetItems()->Count(), 2);
                         EXPECT_EQ(list->GetItems()->Strings(0), L"");
                         RenderControl(list, clFuchsia);
                         ClickLine(list, 1);
                         ClickSpeed(d->TopButton);
                         PostMessageW(d->BtnOk->GetHandle(), BM_CLICK, 0, 0);
                     },
                 });
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Sep, f.Save}));

    // Freed while the button editor edits its line: the edit goes with it.
    CustomizerFixture g;
    LoadedDialog dlg(g);
    static TAdvToolBarButton* freed;
    freed = g.Save;
    dlg.D->LstBxToolBarItems->SetItemIndex(1);
    RunButtonEditor(dlg.D, [](TCusBtnForm* ed) {
        ed->EdtBtnCaption->SetText(L"Keep");
        delete freed;
    });
    TStrings* items = dlg.D->LstBxToolBarItems->GetItems();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Strings(1), L"Separator");
    EXPECT_EQ(dlg.D->LstBxToolBarItems->GetItemIndex(), 1);
    EXPECT_FALSE(dlg.D->GetModified());
}

// The dialog is offered under the toolbar's right end, kept inside the work
// area: moved up from its bottom edge, and left from its right edge.
TEST(Customizer, DialogIsOfferedUnderTheToolBarsEndInsideTheWorkArea) {
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    struct Case {
        bool NearCorner;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.NearCorner);
        CustomizerFixture f;
        f.Form->SetBounds(c.NearCorner ? work.right - 150 : work.left + 40, c.NearCorner ? work.bottom - 80 : work.top + 40,
                          300, 100);
        f.Form->Show();
        struct Offer {
            TAdvToolBarCustomizer* Custom;
            int X = 0, Y = 0, Width = 0, Height = 0;
            void CanShow(TObject*, int32_t& AX, int32_t& AY, bool& Can) {
                X = AX;
                Y = AY;
                Width = Custom->GetShownDialog()->GetWidth();
                Height = Custom->GetShownDialog()->GetHeight();
                Can = false;
            }
        } offer{f.Custom};
        f.Custom->OnCanShow = TCustomizerCanShowEvent(&offer, &Offer::CanShow);
        f.Custom->ShowCustomizeDialog();
        TPoint end = f.Form->ClientToScreen(
            TPoint(f.Bar->GetLeft() + f.Bar->GetWidth() - 12, f.Bar->GetTop() + f.Bar->GetHeight() + 1));
        ASSERT_GT(offer.Width, 0);
        if (c.NearCorner) {
            EXPECT_EQ(offer.X, work.right - offer.Width);
            EXPECT_EQ(offer.Y, work.bottom - offer.Height - 2);
        } else {
            EXPECT_EQ(offer.X, end.X);
            EXPECT_EQ(offer.Y, end.Y);
        }
    }
}

// A glow button added in the dialog is named by its caption as far as a
// component name allows: one captioned "&Print", or a command added twice,
// still gets its button after OK.
TEST(Customizer, AddedGlowButtonsGetNamesTheirLoadCanMake) {
    CustomizerFixture f;
    f.Custom->GetCommands()->Add()->SetCaption(L"&Print");
    f.Custom->GetCommands()->Add()->SetCaption(L"9 Run");
    f.Custom->GetCommands()->Add()->SetCaption(L"Open");
    LoadedDialog dlg(f);
    TCustomizerForm* d = dlg.D;
    // The toolbar's Open, its line deleted, still holds its name.
    d->LstBxToolBarItems->SetItemIndex(0);
    d->DeleteButtonClick(d->DeleteButton);
    d->LstBxToolBarItems->SetItemIndex(1);
    for (int command : {0, 0, 1, 2}) {
        d->LstBxCommand->SetItemIndex(command);
        d->AddGlowButtonClick(d->AddGlowButton);
    }
    ASSERT_TRUE(d->SaveComponents());
    {
        TIniFile ini(f.Dir.File(L"custom.ini"));
        EXPECT_EQ(ini.ReadString(L"Custom", L"Name2", L""), L"_Print");
        EXPECT_EQ(ini.ReadString(L"Custom", L"Name3", L""), L"_Print1");
        EXPECT_EQ(ini.ReadString(L"Custom", L"Name4", L""), L"_9_Run");
        EXPECT_EQ(ini.ReadString(L"Custom", L"Name4.Caption", L""), L"9_Run");
        EXPECT_EQ(ini.ReadString(L"Custom", L"Name5", L""), L"Open1");
    }
    f.Custom->ApplyCustomization();
    ASSERT_EQ(f.Bar->GetToolBarControlCount(), 6);
    EXPECT_EQ(f.Open->GetParent(), nullptr);
    for (int i = 2; i < 6; ++i) EXPECT_NE(dynamic_cast<TAdvCustomGlowButton*>(f.Bar->GetToolBarControls(i)), nullptr);
}

// What the user adds in one dialog is what the load makes: two separators
// are two, and a command added after deleting a button that the form placed
// under a name of the customizer's kind becomes a new button, not that one.
TEST(Customizer, ItemsAddedInOneDialogAreAllMadeByTheLoad) {
    CustomizerFixture f;
    f.Save->SetName(L"ADVTOOLBARBUTTON1");
    f.Custom->GetCommands()->Add()->SetCaption(L"Run");
    LoadedDialog dlg(f);
    TCustomizerForm* d = dlg.D;
    TListBox* list = d->LstBxToolBarItems;
    // Lines: Open, the designer's button, Sep; the button's line goes.
    list->SetItemIndex(1);
    d->DeleteButtonClick(d->DeleteButton);
    list->SetItemIndex(list->GetItems()->Count() - 1);
    d->SeparatorButtonClick(d->SeparatorButton);
    d->SeparatorButtonClick(d->SeparatorButton);
    d->LstBxCommand->SetItemIndex(0);
    d->AddButtonClick(d->AddButton);
    ASSERT_EQ(list->GetItems()->Count(), 5);
    ASSERT_TRUE(d->SaveComponents());
    {
        TIniFile ini(f.Dir.File(L"custom.ini"));
        EXPECT_EQ(ini.ReadString(L"Custom", L"Name2", L""), L"AdvToolBarSeparator1");
        EXPECT_EQ(ini.ReadString(L"Custom", L"Name3", L""), L"AdvToolBarSeparator2");
        EXPECT_EQ(ini.ReadString(L"Custom", L"Name4", L""), L"ADVTOOLBARBUTTON2");
    }
    f.Custom->ApplyCustomization();
    ASSERT_EQ(f.Bar->GetToolBarControlCount(), 5);
    EXPECT_EQ(f.Save->GetParent(), nullptr);
    EXPECT_NE(dynamic_cast<TAdvToolBarSeparator*>(f.Bar->GetToolBarControls(2)), nullptr);
    EXPECT_NE(dynamic_cast<TAdvToolBarSeparator*>(f.Bar->GetToolBarControls(3)), nullptr);
    EXPECT_NE(f.Bar->GetToolBarControls(2), f.Bar->GetToolBarControls(3));
    auto* run = dynamic_cast<TAdvToolBarButton*>(f.Bar->GetToolBarControls(4));
    ASSERT_NE(run, nullptr);
    EXPECT_NE(run, f.Save);
    EXPECT_EQ(run->GetCaption(), L"Run");
}

// A toolbar button line keeps the room of the button's image when the editor
// took the image away: its text starts where its neighbour's does.
TEST(Customizer, AButtonLineKeepsItsImagesRoomWithoutTheImage) {
    CustomizerFixture f;
    f.Bar->SetImages(SquareImages(f.Form, 2));
    for (TAdvToolBarButton* b : {f.Open, f.Save}) {
        b->SetImageIndex(1);
        b->SetCaption(L"WW");
    }
    LoadedDialog dlg(f);
    TListBox* list = dlg.D->LstBxToolBarItems;
    dynamic_cast<TATBItemProp*>(list->GetItems()->Objects(0))->FImageIndex = -1;
    list->SetItemIndex(-1);  // both lines in the same colours
    auto bmp = RenderControl(list, clFuchsia);
    // The first dark pixel right of the image, on each of the two lines.
    auto textStart = [&](int Line) -> int {
        RECT r{};
        SendMessageW(list->GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(Line), reinterpret_cast<LPARAM>(&r));
        for (int x = r.left + 20; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                if ((bmp->Pixel(x, y) & 0xFFFFFF) == 0) return x - r.left;
        return -1;
    };
    int first = textStart(0), second = textStart(1);
    EXPECT_GT(second, 0);
    EXPECT_EQ(first, second);
}
