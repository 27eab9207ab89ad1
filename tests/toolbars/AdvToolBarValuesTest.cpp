// The toolbar unit's value classes: gradient backgrounds and their mirror,
// the layout persistence settings and the store they open, the bounds-checked
// list and the ribbon's appearance classes.
#include <gtest/gtest.h>

#include "AdvToolBarStyler.h"
#include "IniFiles.h"
#include "Registry.h"
#include "TestSupport.h"

#include <memory>

using namespace testsupport;

namespace {

bool EndsWithText(const String& Text, const String& Tail) {
    return Text.size() >= Tail.size() && Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
}


// Counts OnChange calls of whatever it is attached to.
struct Counter {
    void Changed(TObject*) { ++Count; }
    TNotifyEvent Event() { return TNotifyEvent(this, &Counter::Changed); }
    int Count = 0;
};

template <class T>
std::unique_ptr<T> New() {
    return std::unique_ptr<T>(Create<T>());
}

const wchar_t* const kTestKey = L"Software\\CuebenchToolBarValuesTest";

}  // namespace

TEST(GradientBackground, NotifiesEveryAssignmentWhileTheMirrorNotifiesOnlyChanges) {
    auto g = New<TGradientBackground>();
    EXPECT_EQ(g->GetColor(), clWhite);
    EXPECT_EQ(g->GetColorTo(), clBtnFace);
    EXPECT_EQ(g->GetDirection(), gdHorizontal);
    EXPECT_EQ(g->GetSteps(), 64);
    Counter c;
    g->OnChange = c.Event();
    g->SetColor(clWhite);
    g->SetSteps(64);
    EXPECT_EQ(c.Count, 2);
    auto m = New<TMirrorGradient>();
    EXPECT_EQ(m->GetColorMirror(), static_cast<TColor>(0x00EDD9C8));
    EXPECT_EQ(m->GetColorMirrorTo(), static_cast<TColor>(0x00FFF4E3));
    Counter mc;
    m->OnChange = mc.Event();
    m->SetColor(clWhite);
    EXPECT_EQ(mc.Count, 0);
    m->SetColor(clRed);
    EXPECT_EQ(mc.Count, 1);
    // Assign copies without notifying; a foreign source is ignored.
    auto other = New<TGradientBackground>();
    other->SetColor(clBlue);
    other->SetDirection(gdVertical);
    g->Assign(other.get());
    EXPECT_EQ(g->GetColor(), clBlue);
    EXPECT_EQ(g->GetDirection(), gdVertical);
    EXPECT_EQ(c.Count, 2);
    EXPECT_NO_THROW(g->Assign(m.get()));
    EXPECT_EQ(g->GetColor(), clBlue);
    EXPECT_THROW(m->Assign(g.get()), Exception);
}

TEST(GradientBackground, VistaBackgroundCopiesItsMirrorOnlyFromItsOwnKind) {
    auto v = New<TVistaGradientBackground>();
    Counter c, mc;
    v->OnChange = c.Event();
    v->GetMirror()->OnChange = mc.Event();
    v->GetMirror()->SetColorMirror(clRed);
    EXPECT_EQ(c.Count, 0) << "the mirror's change is its own";
    EXPECT_EQ(mc.Count, 1);
    auto plain = New<TGradientBackground>();
    plain->SetColor(clGreen);
    v->Assign(plain.get());
    EXPECT_EQ(v->GetColor(), clGreen);
    EXPECT_EQ(v->GetMirror()->GetColorMirror(), clRed);
    auto source = New<TVistaGradientBackground>();
    source->SetColorTo(clYellow);
    source->GetMirror()->SetColorMirrorTo(clAqua);
    v->Assign(source.get());
    EXPECT_EQ(v->GetColorTo(), clYellow);
    EXPECT_EQ(v->GetMirror()->GetColorMirrorTo(), clAqua);
    EXPECT_EQ(v->GetMirror()->GetColorMirror(), source->GetMirror()->GetColorMirror());
    plain->Assign(source.get());
    EXPECT_EQ(plain->GetColorTo(), clYellow);
}

TEST(Persistence, CopiesQuietlyAndOpensItsStoreOnlyWhenComplete) {
    TempDir dir;
    auto p = std::make_unique<TPersistence>(nullptr);
    Counter c;
    p->OnChange = c.Event();
    p->SetKey(L"Layout");
    p->SetKey(L"Layout");
    p->SetKey(L"layout");
    EXPECT_EQ(c.Count, 2) << "keys compare with case";
    auto q = std::make_unique<TPersistence>(nullptr);
    q->SetLocation(plIniFile);
    q->SetKey(dir.File(L"layout.ini"));
    q->SetSection(L"UnDockedAdvToolBars");
    q->SetEnabled(true);
    p->Assign(q.get());
    EXPECT_EQ(c.Count, 2);
    EXPECT_EQ(p->GetLocation(), plIniFile);
    EXPECT_EQ(p->GetSection(), L"UnDockedAdvToolBars");
    EXPECT_TRUE(p->GetEnabled());
    auto g = New<TGradientBackground>();
    EXPECT_NO_THROW(p->Assign(g.get()));
    EXPECT_EQ(p->GetKey(), dir.File(L"layout.ini"));

    // An ini file on Key, the owner's values in Section, read as the
    // profile functions read it and written in one go by UpdateFile.
    {
        std::unique_ptr<TCustomIniFile> store(p->OpenStore());
        ASSERT_TRUE(store);
        EXPECT_NE(dynamic_cast<TProfileMemIniFile*>(store.get()), nullptr);
        store->WriteInteger(p->GetSection(), L"Left", 12);
        store->UpdateFile();
    }
    EXPECT_EQ(TIniFile(dir.File(L"layout.ini")).ReadInteger(L"UnDockedAdvToolBars", L"Left", 0), 12);
    // The registry path Key under the current user.
    p->SetLocation(plRegistry);
    p->SetKey(kTestKey);
    {
        std::unique_ptr<TCustomIniFile> store(p->OpenStore());
        ASSERT_TRUE(store);
        store->WriteInteger(p->GetSection(), L"Top", 34);
    }
    EXPECT_EQ(TRegistryIniFile(kTestKey).ReadInteger(L"UnDockedAdvToolBars", L"Top", 0), 34);
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    // Enabled without Key or Section, or not enabled: nothing is opened.
    for (auto change : {+[](TPersistence* x) { x->SetKey(L""); }, +[](TPersistence* x) { x->SetSection(L""); },
                        +[](TPersistence* x) { x->SetEnabled(false); }}) {
        auto r = std::make_unique<TPersistence>(nullptr);
        r->Assign(p.get());
        change(r.get());
        EXPECT_FALSE(r->CanStore());
        EXPECT_EQ(r->OpenStore(), nullptr);
    }
}

TEST(DbgList, TestsTheUpperBoundWithItsOwnMessages) {
    TDbgList list;
    int a = 1, b = 2;
    list.Add(&a);
    EXPECT_EQ(list.GetItemsEx(0), &a);
    EXPECT_EQ(MessageOf<Exception>([&] { list.GetItemsEx(1); }), L"Index out of bounds in list read access");
    EXPECT_EQ(MessageOf<Exception>([&] { list.SetItemsEx(1, &b); }), L"Index out of bounds in list write access");
    String negative = MessageOf<Exception>([&] { list.GetItemsEx(-1); });
    EXPECT_NE(negative, L"Index out of bounds in list read access");
    EXPECT_NE(negative, L"<no exception>");
    list.SetItemsEx(0, &b);
    EXPECT_EQ(list.GetItemsEx(0), &b);
    TList source;
    source.Add(&a);
    source.Add(&b);
    list.AssignList(&source);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItemsEx(1), &b);
    TList empty;
    list.AssignList(&empty);
    EXPECT_EQ(list.Count(), 0);
}

TEST(RibbonAppearances, DefaultsNotificationsAndCopies) {
    auto tab = New<TTabAppearance>();
    EXPECT_EQ(tab->GetColor(), clBtnFace);
    EXPECT_EQ(tab->GetColorHot(), static_cast<TColor>(0x00FFFF));
    EXPECT_EQ(tab->GetTextColorDisabled(), clWhite);
    EXPECT_EQ(tab->GetHighLightColorSelected(), static_cast<TColor>(0x63CCF8));
    Counter c;
    tab->OnChange = c.Event();
    tab->SetBorderColorHot(clRed);
    tab->SetShadowColor(clRed);
    tab->SetHighLightColorDown(clRed);
    EXPECT_EQ(c.Count, 0) << "plain fields repaint nothing by themselves";
    tab->SetColorHot(clRed);
    tab->SetColorHot(clRed);
    EXPECT_EQ(c.Count, 1);
    tab->GetBackGround()->SetColor(clRed);
    EXPECT_EQ(c.Count, 2) << "the background forwards";
    tab->ClearColors();
    EXPECT_EQ(tab->GetColor(), clNone);
    EXPECT_EQ(tab->GetHighLightColor(), clNone);
    EXPECT_EQ(tab->GetBackGround()->GetColor(), clRed);
    EXPECT_EQ(c.Count, 2);
    // Assign: text colours notify, the rest is copied quietly.
    auto other = New<TTabAppearance>();
    other->SetTextColor(clGreen);
    tab->Assign(other.get());
    EXPECT_EQ(tab->GetColor(), clBtnFace);
    EXPECT_EQ(tab->GetTextColor(), clGreen);
    EXPECT_GE(c.Count, 3);
    auto caption = New<TCaptionAppearance>();
    EXPECT_THROW(tab->Assign(caption.get()), Exception);

    auto toolbar = New<TToolBarAppearance>();
    Counter tc;
    toolbar->OnChange = tc.Event();
    toolbar->GetColor()->SetColor(clRed);
    EXPECT_EQ(tc.Count, 0);
    EXPECT_EQ(toolbar->GetColorHot()->GetColor(), clNone);

    auto group = New<TGroupAppearance>();
    EXPECT_EQ(group->GetBorderColor(), static_cast<TColor>(0xA3B8AC));
    Counter gc;
    group->OnChange = gc.Event();
    group->GetPageAppearance()->SetColor(clRed);
    group->GetCaptionAppearance()->SetCaptionColor(clRed);
    EXPECT_EQ(gc.Count, 2);

    auto text = New<TVistaTextBackground>();
    EXPECT_EQ(text->GetTextColor(), static_cast<TColor>(0xFF0000));
    EXPECT_EQ(text->GetColorMirror(), clSilver);
    auto page = New<TVistaPageBackground>();
    page->SetShadowColor(clRed);
    page->SetGradient(ggRadial);
    text->Assign(page.get());
    EXPECT_EQ(text->GetShadowColor(), clRed);
    EXPECT_EQ(text->GetGradient(), ggRadial);
    auto qat = New<TQATAppearance>();
    qat->SetSteps(10);
    auto qat2 = New<TQATAppearance>();
    qat2->SetFullSizeColorTo(clRed);
    qat->Assign(qat2.get());
    EXPECT_EQ(qat->GetFullSizeColorTo(), clRed);
    EXPECT_EQ(qat->GetSteps(), 10) << "Steps is not copied";
}

TEST(TabScroller, MaxAndMinKeepTheirOrder) {
    TATBTabScroller s;
    s.SetMax(5);
    s.SetMax(-1);
    EXPECT_EQ(s.GetMax(), 5);
    s.SetMin(6);
    EXPECT_EQ(s.GetMin(), 0);
    s.SetPosition(5);
    EXPECT_FALSE(s.CanGoForward());
    EXPECT_TRUE(s.CanGoBack());
}

namespace {

// A pager stand-in: owns the tab groups and hands out its styler.
class TGroupsOwner : public TComponent, public IAdvToolBarStylerSource {
    T_PUBLISHED_CLASS(TGroupsOwner, TComponent)
public:
    using TComponent::TComponent;
    TCustomAdvToolBarStyler* CurrentToolBarStyler() override { return Styler; }
    TCustomAdvToolBarStyler* Styler = nullptr;
};

}  // namespace

T_PUBLISHED(TGroupsOwner) {}

TEST(TabGroups, ItemsTellTheCollectionAndTakeACustomColour) {
    auto* owner = Create<TGroupsOwner>(nullptr);
    auto* styler = Create<TCustomAdvToolBarStyler>(owner);
    owner->Styler = styler;
    styler->GetGroupAppearance()->SetTextColor(clFuchsia);
    auto groups = std::make_unique<TTabGroups>(owner);
    Counter c;
    groups->OnChange = c.Event();
    TTabGroupItem* item = groups->Add();
    EXPECT_EQ(c.Count, 3) << "image index and both tab indexes";
    EXPECT_EQ(item->GetTabIndexStart(), -1);
    EXPECT_EQ(groups->Owner(), owner);
    EXPECT_THROW(groups->GetItem(1), Exception);
    item->SetCaption(L"Tools");
    item->SetCaption(L"Tools");
    EXPECT_EQ(c.Count, 4);
    item->GetGroupAppearance()->SetColor(clRed);
    EXPECT_EQ(c.Count, 5) << "the group appearance notifies the collection";
    item->SetCustomColor(clLime);
    TGroupAppearance* g = item->GetGroupAppearance();
    EXPECT_FALSE(item->GetDefaultAppearance());
    EXPECT_EQ(g->GetTextColor(), clFuchsia) << "starts from the styler's group appearance";
    EXPECT_EQ(g->GetBorderColor(), clLime);
    EXPECT_EQ(g->GetColorMirrorTo(), clLime);
    EXPECT_EQ(g->GetColor(), styler->GetGroupAppearance()->GetColor()) << "faces only under the scenic ribbon";
    EXPECT_EQ(g->GetTabAppearance()->GetBorderColorHot(), clLime);
    EXPECT_EQ(g->GetTabAppearance()->GetBorderColorDown(), clLime);
    groups.reset();
    Free(owner);
}

// The toolbar button's appearance: which setters notify, and what a copy
// takes (silently).
TEST(ButtonAppearance, EveryColourNotifiesTheOtherDirectionsStoreAndACopyTakesItsListOnly) {
    using A = AdvToolBar::TButtonAppearance;
    using TColorSetter = void (A::*)(TColor);
    using TColorGetter = TColor (A::*)() const;
    struct ColourRow {
        const char* Name;
        TColorSetter Set;
        TColorGetter Get;
    };
    const ColourRow colours[] = {
        {"ColorHot", &A::SetColorHot, &A::GetColorHot},
        {"ColorHotTo", &A::SetColorHotTo, &A::GetColorHotTo},
        {"Color", &A::SetColor, &A::GetColor},
        {"ColorTo", &A::SetColorTo, &A::GetColorTo},
        {"ColorDown", &A::SetColorDown, &A::GetColorDown},
        {"ColorDownTo", &A::SetColorDownTo, &A::GetColorDownTo},
        {"ColorChecked", &A::SetColorChecked, &A::GetColorChecked},
        {"ColorCheckedTo", &A::SetColorCheckedTo, &A::GetColorCheckedTo},
        {"CaptionTextColor", &A::SetCaptionTextColor, &A::GetCaptionTextColor},
        {"CaptionTextColorHot", &A::SetCaptionTextColorHot, &A::GetCaptionTextColorHot},
        {"CaptionTextColorDown", &A::SetCaptionTextColorDown, &A::GetCaptionTextColorDown},
        {"CaptionTextColorChecked", &A::SetCaptionTextColorChecked, &A::GetCaptionTextColorChecked},
        {"BorderColor", &A::SetBorderColor, &A::GetBorderColor},
        {"BorderDownColor", &A::SetBorderDownColor, &A::GetBorderDownColor},
        {"BorderHotColor", &A::SetBorderHotColor, &A::GetBorderHotColor},
        {"BorderCheckedColor", &A::SetBorderCheckedColor, &A::GetBorderCheckedColor},
    };
    auto a = New<A>();
    Counter c;
    a->OnChange = c.Event();
    for (const ColourRow& row : colours) {
        SCOPED_TRACE(row.Name);
        const int before = c.Count;
        ((*a).*row.Set)(0x00123456);
        EXPECT_EQ(c.Count, before + 1);
        ((*a).*row.Set)(0x00123456);
        EXPECT_EQ(c.Count, before + 1) << "an unchanged value is no change";
    }
    a->SetGradientDirection(gdHorizontal);
    EXPECT_EQ(c.Count, 17);
    a->SetGradientDirectionHot(gdHorizontal);
    a->SetGradientDirectionDown(gdHorizontal);
    a->SetGradientDirectionChecked(gdHorizontal);
    a->SetSystemFont(false);
    a->SetSystemFont(true);
    EXPECT_EQ(c.Count, 17) << "the other directions and SystemFont only store";
    EXPECT_EQ(a->GetGradientDirectionHot(), gdHorizontal);
    auto font = std::unique_ptr<TFont>(Create<TFont>());
    font->SetSize(21);
    a->SetCaptionFont(font.get());
    EXPECT_EQ(c.Count, 18);

    // A copy takes the colours and GradientDirection, without a word, and
    // leaves the other directions, the font and SystemFont.
    auto b = New<A>();
    Counter bc;
    b->OnChange = bc.Event();
    a->SetSystemFont(false);
    b->Assign(a.get());
    EXPECT_EQ(bc.Count, 0);
    for (const ColourRow& row : colours) EXPECT_EQ(((*b).*row.Get)(), 0x00123456) << row.Name;
    EXPECT_EQ(b->GetGradientDirection(), gdHorizontal);
    EXPECT_EQ(b->GetGradientDirectionHot(), gdVertical);
    EXPECT_EQ(b->GetGradientDirectionDown(), gdVertical);
    EXPECT_EQ(b->GetGradientDirectionChecked(), gdVertical);
    EXPECT_NE(b->GetCaptionFont()->GetSize(), 21);
    EXPECT_TRUE(b->GetSystemFont());
    // From another class nothing happens.
    auto other = New<TCaptionAppearance>();
    b->Assign(other.get());
    EXPECT_EQ(b->GetColor(), 0x00123456);
}

// The style body is read line by line in its order: a line lost or moved
// shifts the keys after it, and the error names the first key that was not
// in its place, not the later line whose value failed to convert.
TEST(StyleBody, AMissingOrMovedLineIsNamedByItsKey) {
    auto styler = std::unique_ptr<TCustomAdvToolBarStyler>(Create<TCustomAdvToolBarStyler>(nullptr));
    TStringList saved;
    styler->SaveStyleBody(&saved);
    ASSERT_GT(saved.Count(), 30);
    auto keyOf = [&](int Line) {
        String l = saved.Get(Line);
        if (!l.empty() && l[0] == L'"') l = l.substr(1);
        return l.substr(0, l.find(L'='));
    };
    auto load = [&](TStringList& Lines) {
        String message;
        try {
            styler->LoadStyleBody(&Lines, 0);
        } catch (const Exception& e) {
            message = e.Message;
        }
        return message;
    };
    // Whole, it loads.
    TStringList lines;
    lines.Assign(&saved);
    EXPECT_EQ(load(lines), L"");
    // One line dropped, one line doubled, two lines exchanged: at a line of
    // any kind, and at a font style line, whose value is read whatever its
    // key but whose key still tells where the damage began.
    int fontStyle = -1;
    for (int i = 0; i < saved.Count() && fontStyle < 0; ++i)
        if (EndsWithText(keyOf(i), L"Font.Style")) fontStyle = i;
    ASSERT_GE(fontStyle, 0);
    struct Case {
        const char* What;
        void (*Damage)(TStringList&, int);
    };
    const Case cases[] = {
        {"dropped", [](TStringList& L, int At) { L.Delete(At); }},
        {"doubled", [](TStringList& L, int At) { L.Insert(At, L.Get(At + 1)); }},
        {"exchanged", [](TStringList& L, int At) { L.Exchange(At, At + 1); }},
    };
    for (int at : {5, fontStyle})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.What << " at " << at);
            lines.Assign(&saved);
            c.Damage(lines, at);
            EXPECT_EQ(load(lines), L"Corrupt file: line " + IntToStr(at + 1) + L": key \"" + keyOf(at) +
                                       L"\" missing or out of place");
        }
    const int at = 5;
    // A value that does not convert, on its own key, names its line.
    lines.Assign(&saved);
    lines.SetStrings(at, keyOf(at) + L"=notacolour");
    EXPECT_EQ(load(lines).rfind(L"Corrupt file: line " + IntToStr(at + 1) + L" \"", 0), 0u);
}
