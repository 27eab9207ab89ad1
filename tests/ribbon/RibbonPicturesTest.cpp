// The ribbon's built-in pictures, bitmap resources of the program taken by
// name: their sizes and colour depths, and which one the pager's option
// indicator, help, expand/collapse and MDI buttons show in which look.
#include <gtest/gtest.h>

#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "GlassFrame.h"
#include "RibbonClasses.h"
#include "Streams.h"
#include "WindowTest.h"

#include <memory>
#include <string>

using namespace testsupport;

namespace {

// The bytes a picture holds when it was given the named bitmap resource:
// the bitmap as a file.
std::string ResourceBytes(const wchar_t* Name) {
    TBitmap bmp;
    bmp.LoadFromResourceName(GetModuleHandleW(nullptr), Name);
    TMemoryStream ms;
    bmp.SaveToStream(&ms);
    return std::string(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.GetSize()));
}

std::string PictureBytes(TGDIPPicture* Picture) {
    if (!Picture || Picture->GetEmpty()) return {};
    TMemoryStream* s = Picture->GetDatastream();
    return std::string(static_cast<const char*>(s->Memory()), static_cast<size_t>(s->GetSize()));
}

// Which of the named resources Picture holds ("" for none of them).
String PictureName(TGDIPPicture* Picture, std::initializer_list<const wchar_t*> Names) {
    std::string bytes = PictureBytes(Picture);
    for (const wchar_t* n : Names)
        if (!bytes.empty() && bytes == ResourceBytes(n)) return n;
    return L"";
}

// The pager's tabs on glass and scenic look.
void SetLook(TAdvToolBarPager* Pager, bool TabsOnGlass, bool Scenic) {
    Pager->GetTabSettings()->SetGlass(TabsOnGlass);
    Pager->SetWin7ScenicRibbon(Scenic);
}

// A ribbon form with its pager, on the glass path when Composition is 1.
struct RibbonForm {
    explicit RibbonForm(int Composition) : Glass(Composition) {
        RegisterRibbonClasses();
        Form = CreateNew<TAdvToolBarForm>(nullptr);
        Form->SetBounds(480, 260, 420, 220);
        Pager = Create<TAdvToolBarPager>(Form);
        Pager->SetParent(Form);
        Pager->Loaded();
        Pager->AddAdvPage(L"Script");
        Pager->AddAdvPage(L"Units");
        Pager->SetActivePageIndex(0);
    }
    ~RibbonForm() { Free(Form); }
    DwmLibrary::TCompositionStandIn Glass;
    TAdvToolBarForm* Form;
    TAdvToolBarPager* Pager;
};

class TPicturesMdiChild : public TForm {
    T_CLASS(TPicturesMdiChild, TForm)
public:
    explicit TPicturesMdiChild(TComponent* AOwner) : TForm(AOwner, 0) { SetFormStyle(fsMDIChild); }
};

}  // namespace

TEST(RibbonPictures, EachIsAnUncompressedBitmapResourceOfItsSizeAndDepth) {
    struct Case {
        const wchar_t* Name;
        int Width, Height, Bits;
    } cases[] = {
        {L"ATBECCLOSE", 11, 11, 8},    {L"ATBECMIN", 11, 11, 8},      {L"ATBECMAX", 12, 12, 8},
        {L"ATBHELP_BTN", 16, 16, 8},   {L"ATBHELP_BTN2", 16, 16, 8},  {L"ATBECUP_BTN", 16, 16, 24},
        {L"ATBECDOWN_BTN", 16, 16, 24}, {L"ATBECNCH_BTN", 16, 16, 24}, {L"OPTIONIND_PIC", 9, 9, 8},
        {L"OPTIONIND_PICD", 9, 9, 8},
    };
    HINSTANCE module = GetModuleHandleW(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Name);
        HRSRC res = FindResourceW(module, c.Name, reinterpret_cast<LPCWSTR>(RT_BITMAP));
        ASSERT_NE(res, nullptr);
        auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, res)));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->biWidth, c.Width);
        EXPECT_EQ(info->biHeight, c.Height);
        EXPECT_EQ(info->biBitCount, c.Bits);
        EXPECT_EQ(info->biCompression, static_cast<DWORD>(BI_RGB));
    }
    // Each picture of a pair differs from the other.
    EXPECT_NE(ResourceBytes(L"OPTIONIND_PIC"), ResourceBytes(L"OPTIONIND_PICD"));
    EXPECT_NE(ResourceBytes(L"ATBHELP_BTN"), ResourceBytes(L"ATBHELP_BTN2"));
    EXPECT_NE(ResourceBytes(L"ATBECUP_BTN"), ResourceBytes(L"ATBECDOWN_BTN"));
}

// Off glass: the option indicators, the plain help picture and the
// expand/collapse arrows by the ribbon's state.
TEST(RibbonPictures, PagerButtonsTakeTheirPicturesByName) {
    RibbonForm f(0);
    TAdvToolBarPager* pager = f.Pager;
    EXPECT_EQ(PictureName(pager->GetOptionPicture(), {L"OPTIONIND_PIC", L"OPTIONIND_PICD"}), L"OPTIONIND_PIC");
    EXPECT_EQ(PictureName(pager->GetOptionDisabledPicture(), {L"OPTIONIND_PIC", L"OPTIONIND_PICD"}), L"OPTIONIND_PICD");
    ASSERT_NE(pager->GetHelpButton(), nullptr);
    EXPECT_EQ(PictureName(pager->GetHelpButton()->GetPicture(), {L"ATBHELP_BTN", L"ATBHELP_BTN2"}), L"ATBHELP_BTN");

    auto arrows = {L"ATBECUP_BTN", L"ATBECDOWN_BTN", L"ATBECNCH_BTN"};
    pager->SetShowExpandCollapsButton(true);
    TAdvGlowButton* ec = pager->GetExpandCollapsButton();
    ASSERT_NE(ec, nullptr);
    EXPECT_EQ(PictureName(ec->GetPicture(), arrows), L"ATBECUP_BTN");
    pager->Collaps();
    EXPECT_EQ(PictureName(ec->GetPicture(), arrows), L"ATBECDOWN_BTN");
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    pager->ShowFloatingRibbon();
    ASSERT_TRUE(PumpAppUntil([&] { return pager->IsFloatingRibbonShowing(); }));
    EXPECT_EQ(PictureName(ec->GetPicture(), arrows), L"ATBECNCH_BTN");
    pager->Expand();
    EXPECT_EQ(PictureName(ec->GetPicture(), arrows), L"ATBECUP_BTN");
}

// The scenic look with the tabs on glass has its own help picture; every
// update of the button takes the one that suits the look now.
TEST(RibbonPictures, HelpButtonFollowsTheScenicGlassLook) {
    RibbonForm f(1);
    TAdvToolBarPager* pager = f.Pager;
    ASSERT_TRUE(pager->GetIsAeroVista());
    auto help = [&] { return PictureName(pager->GetHelpButton()->GetPicture(), {L"ATBHELP_BTN", L"ATBHELP_BTN2"}); };
    {
        SetLook(pager, true, true);
        ASSERT_TRUE(pager->IsOnGlass(true));
        pager->UpdateHelpButton();
        EXPECT_EQ(help(), L"ATBHELP_BTN2");
    }
    SetLook(pager, false, true);
    pager->UpdateHelpButton();
    EXPECT_EQ(help(), L"ATBHELP_BTN");
}

// The MDI buttons draw their glyphs into the pager's image list (close,
// restore, minimize: indices 0, 1 and 2); in the scenic look on glass they
// show their own bitmaps instead.
TEST(RibbonPictures, MdiButtonsUseTheImageListOrTheirGlassBitmaps) {
    RegisterRibbonClasses();
    TForm* saved = Application->GetMainForm();
    auto* main = new TForm(nullptr, 0);
    TScopeExit restore([&] {
        Application->SetMainForm(saved);
        Free(main);
    });
    main->SetFormStyle(fsMDIForm);
    main->SetBounds(60, 60, 600, 420);
    Application->SetMainForm(main);
    main->Show();
    auto* pager = Create<TAdvToolBarPager>(main);
    pager->SetParent(main);
    pager->Loaded();
    pager->AddAdvPage(L"Script");
    pager->SetAutoMDIButtons(true);
    auto* child = Create<TPicturesMdiChild>(main);
    child->SetWindowState(wsMaximized);
    RenderControl(pager);
    PumpPending();
    TAdvGlowButton* close = pager->GetMDIButton(cbClose);
    TAdvGlowButton* max = pager->GetMDIButton(cbMaximize);
    TAdvGlowButton* min = pager->GetMDIButton(cbMinimize);
    ASSERT_TRUE(close && max && min);
    TCustomImageList* list = close->GetImages();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetWidth(), 14);
    EXPECT_EQ(list->GetHeight(), 14);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetDrawingStyle(), dsTransparent);
    EXPECT_EQ(max->GetImages(), list);
    EXPECT_EQ(min->GetImages(), list);
    EXPECT_EQ(close->GetImageIndex(), 0);
    EXPECT_EQ(max->GetImageIndex(), 1);
    EXPECT_EQ(min->GetImageIndex(), 2);
    EXPECT_TRUE(close->GetPicture()->GetEmpty());

    // The scenic look on glass: the buttons' own bitmaps, no list.
    SetLook(pager, true, true);
    pager->SetIsAeroVista(true);
    ASSERT_TRUE(pager->IsOnGlass(true));
    pager->UpdateMDIButtons(true);
    EXPECT_EQ(close->GetImages(), nullptr);
    EXPECT_EQ(PictureName(close->GetPicture(), {L"ATBECCLOSE"}), L"ATBECCLOSE");
    EXPECT_EQ(PictureName(max->GetPicture(), {L"ATBECMAX"}), L"ATBECMAX");
    EXPECT_EQ(PictureName(min->GetPicture(), {L"ATBECMIN"}), L"ATBECMIN");
    // Back off glass the list's glyphs take over again.
    pager->SetIsAeroVista(false);
    pager->UpdateMDIButtons(true);
    EXPECT_EQ(close->GetImages(), list);
    EXPECT_TRUE(close->GetPicture()->GetEmpty());
}
