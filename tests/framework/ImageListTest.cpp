#include <gtest/gtest.h>

#include "ImgList.h"

#include <memory>

namespace {

// A 24-bit surface filled with green to draw images on.
struct Surface {
    TBitmap bmp;
    explicit Surface(int w = 20, int h = 20) : bmp(w, h, pf24bit) {
        bmp.GetCanvas()->GetBrush()->SetColor(clGreen);
        bmp.GetCanvas()->FillRect(Rect(0, 0, w, h));
    }
    TCanvas* C() { return bmp.GetCanvas(); }
    TColor Px(int x, int y) { return bmp.GetCanvas()->GetPixels(x, y); }
};

void Fill(TBitmap& b, TColor c, const TRect& r) {
    b.GetCanvas()->GetBrush()->SetColor(c);
    b.GetCanvas()->FillRect(r);
}

struct Counter {
    int n = 0;
    TObject* last = nullptr;
    void Hit(TObject* Sender) {
        ++n;
        last = Sender;
    }
};

// Two 8x8 images in one strip: a red square on fuchsia, then all blue.
void FillStrip(TBitmap& strip) {
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(16, 8);
    Fill(strip, clFuchsia, Rect(0, 0, 8, 8));
    Fill(strip, clRed, Rect(2, 2, 5, 5));
    Fill(strip, clBlue, Rect(8, 0, 16, 8));
}

TEST(ImageList, AddAndDrawImages) {
    TImageList list(nullptr);
    list.SetWidth(8);
    list.SetHeight(8);
    EXPECT_EQ(list.GetCount(), 0);

    TBitmap strip;
    FillStrip(strip);
    EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(strip.GetCanvas()->GetPixels(0, 0), clFuchsia);  // the caller's bitmap is untouched

    Surface s;
    list.Draw(s.C(), 1, 1, 0);
    EXPECT_EQ(s.Px(1, 1), clGreen);  // masked colour: transparent
    EXPECT_EQ(s.Px(4, 4), clRed);
    list.Draw(s.C(), 10, 10, 1);
    EXPECT_EQ(s.Px(10, 10), clBlue);
    EXPECT_EQ(s.Px(17, 17), clBlue);
    list.Draw(s.C(), 0, 0, 2);  // no such image: nothing drawn
    list.Draw(s.C(), 0, 0, -1);
    EXPECT_EQ(s.Px(0, 0), clGreen);

    // An explicit mask: white mask pixels are transparent.
    TBitmap image(8, 8, pf24bit), mask(8, 8, pf1bit);
    Fill(image, clRed, Rect(0, 0, 8, 8));
    Fill(mask, clBlack, Rect(0, 0, 4, 8));
    EXPECT_EQ(list.Add(&image, &mask), 2);
    Surface t;
    list.Draw(t.C(), 0, 0, 2);
    EXPECT_EQ(t.Px(1, 4), clRed);
    EXPECT_EQ(t.Px(6, 4), clGreen);

    // clDefault masks the bottom-left colour.
    TBitmap cornered(8, 8, pf24bit);
    Fill(cornered, clYellow, Rect(0, 0, 8, 8));
    Fill(cornered, clNavy, Rect(3, 3, 5, 5));
    EXPECT_EQ(list.AddMasked(&cornered, clDefault), 3);
    Surface u;
    list.Draw(u.C(), 0, 0, 3);
    EXPECT_EQ(u.Px(0, 0), clGreen);
    EXPECT_EQ(u.Px(4, 4), clNavy);

    TBitmap empty;
    EXPECT_THROW(list.Add(&empty, nullptr), EInvalidOperation);
    EXPECT_THROW(list.AddMasked(nullptr, clWhite), EInvalidOperation);
}

TEST(ImageList, AddIcon) {
    TBitmap color(16, 16, pf24bit), mask(16, 16, pf1bit);
    Fill(color, clBlack, Rect(0, 0, 8, 16));
    Fill(color, clRed, Rect(8, 0, 16, 16));
    Fill(mask, clBlack, Rect(8, 0, 16, 16));
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = color.GetHandle();
    ii.hbmMask = mask.GetHandle();
    TIcon icon;
    icon.SetHandle(CreateIconIndirect(&ii));

    TImageList list(nullptr);
    EXPECT_EQ(list.AddIcon(&icon), 0);
    Surface s;
    list.Draw(s.C(), 2, 2, 0);
    EXPECT_EQ(s.Px(14, 8), clRed);
    EXPECT_EQ(s.Px(4, 8), clGreen);
}

TEST(ImageList, DisabledImagesAreEmbossed) {
    TImageList list(nullptr);
    list.SetWidth(8);
    list.SetHeight(8);
    TBitmap image(8, 8, pf24bit);  // white, with a black square at 2..4
    Fill(image, clBlack, Rect(2, 2, 5, 5));
    list.Add(&image, nullptr);

    Surface s;
    list.Draw(s.C(), 0, 0, 0, false);
    const TColor shadow = ColorToRGB(clBtnShadow), highlight = ColorToRGB(clBtnHighlight);
    EXPECT_EQ(s.Px(3, 3), shadow);
    EXPECT_EQ(s.Px(4, 4), shadow);
    EXPECT_EQ(s.Px(5, 5), highlight);  // the highlight shows one pixel down and right
    EXPECT_EQ(s.Px(5, 3), highlight);
    EXPECT_EQ(s.Px(1, 1), clGreen);  // white parts are not drawn
    EXPECT_EQ(s.Px(7, 7), clGreen);
}

TEST(ImageList, GetBitmapDeleteClearAndAssign) {
    TImageList list(nullptr);
    list.SetWidth(8);
    list.SetHeight(8);
    TBitmap strip;
    FillStrip(strip);
    list.AddMasked(&strip, clFuchsia);

    TBitmap b;
    ASSERT_TRUE(list.GetBitmap(1, &b));
    EXPECT_EQ(b.GetWidth(), 8);
    EXPECT_EQ(b.GetHeight(), 8);
    EXPECT_EQ(b.GetCanvas()->GetPixels(7, 7), clBlue);
    EXPECT_FALSE(list.GetBitmap(2, &b));

    TImageList copy(nullptr);
    copy.Assign(&list);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetWidth(), 8);
    EXPECT_NE(copy.GetHandle(), list.GetHandle());

    list.Delete(0);
    EXPECT_EQ(list.GetCount(), 1);
    ASSERT_TRUE(list.GetBitmap(0, &b));
    EXPECT_EQ(b.GetCanvas()->GetPixels(0, 0), clBlue);
    EXPECT_THROW(list.Delete(1), EInvalidOperation);
    EXPECT_THROW(list.Delete(-1), EInvalidOperation);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(copy.GetCount(), 2);  // the copy has images of its own

    // A new size drops the images.
    copy.SetHeight(10);
    EXPECT_EQ(copy.GetCount(), 0);
}

TEST(ImageList, ChangeLinksHearOfChanges) {
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetWidth(8);
    list->SetHeight(8);
    Counter first, second, own;
    TChangeLink link1;
    auto link2 = std::make_unique<TChangeLink>();
    link1.OnChange = TNotifyEvent(&first, &Counter::Hit);
    link2->OnChange = TNotifyEvent(&second, &Counter::Hit);
    list->OnChange = TNotifyEvent(&own, &Counter::Hit);
    list->RegisterChanges(&link1);
    list->RegisterChanges(link2.get());
    list->RegisterChanges(&link1);  // twice: still told once
    EXPECT_EQ(link1.GetSender(), list.get());

    TBitmap strip;
    FillStrip(strip);
    list->AddMasked(&strip, clFuchsia);
    EXPECT_EQ(first.n, 1);
    EXPECT_EQ(second.n, 1);
    EXPECT_EQ(own.n, 1);
    EXPECT_EQ(first.last, list.get());

    link2.reset();  // a link that goes unregisters itself
    list->Delete(0);
    list->SetWidth(4);
    list->Clear();
    EXPECT_EQ(first.n, 4);
    EXPECT_EQ(second.n, 1);

    list->UnRegisterChanges(&link1);
    EXPECT_EQ(link1.GetSender(), nullptr);
    list->Clear();
    EXPECT_EQ(first.n, 4);

    list->RegisterChanges(&link1);
    list.reset();  // a list that goes clears its links
    EXPECT_EQ(link1.GetSender(), nullptr);
}

TEST(ImageList, KnownToFormStreaming) {
    EXPECT_EQ(GetClass(L"timagelist"), TImageList::StaticClass());
    TImageList list(nullptr);
    SetOrdProp(&list, L"Width", 24);
    EXPECT_EQ(list.GetWidth(), 24);
    EXPECT_EQ(GetOrdProp(&list, L"Height"), 16);
    EXPECT_EQ(GetPropInfo(&list, L"Height")->Default, 16);
    EXPECT_EQ(GetPropInfo(&list, L"Masked")->Default, 1);
}

}  // namespace
