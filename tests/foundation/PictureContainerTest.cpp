// The HTML picture (OLE-decoded, with GIF frames and their animation), the
// cache of pictures loaded by URL and the container of named pictures.
#include "PictureContainer.h"
#include "PictureTestImages.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using pictest::BytesStream;
using pictest::GifBytes;
using testsupport::MemoryBitmap;
using testsupport::TempDir;

namespace {

void Load(THTMLPicture& P, const AnsiString& Bytes) {
    BytesStream in(Bytes);
    P.LoadFromStream(&in);
}

TColor DrawnCentre(THTMLPicture& P, int Size = 8) {
    MemoryBitmap bmp(Size, Size, clBlack);
    TCanvas canvas;
    canvas.SetHandle(bmp.DC());
    P.Draw(&canvas, TRect(0, 0, Size, Size));
    canvas.SetHandle(nullptr);
    return bmp.Pixel(Size / 2, Size / 2);
}

struct FrameLog : TObject {
    int Changes = 0;
    void FrameChanged(TObject*) { ++Changes; }
};

const AnsiString kThreeFrames = GifBytes({{0, 10}, {1, 20}, {2, 30}});

TEST(HTMLPicture, CountsTimesAndShowsTheFramesOfAGif) {
    THTMLPicture pic;
    FrameLog log;
    pic.OnFrameChange = MakeEvent(&log, &FrameLog::FrameChanged);
    Load(pic, kThreeFrames);
    EXPECT_TRUE(pic.IsGIF());
    EXPECT_EQ(pic.FrameCount(), 3);
    EXPECT_EQ(pic.GetWidth(), 8);
    EXPECT_EQ(pic.GetMaxWidth(), 8);
    EXPECT_EQ(pic.GetMaxHeight(), 8);
    const int times[] = {-1, 10, 20, 30, -1};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(pic.GetFrameTime(i), times[i]) << i;

    const TColor shown[] = {clRed, clBlue, clLime};
    for (int frame = 1; frame <= 3; ++frame) {
        pic.SetFrame(frame);
        EXPECT_EQ(DrawnCentre(pic), shown[frame - 1]) << frame;
        EXPECT_EQ(pic.FrameWidth(), 8);
    }
    EXPECT_EQ(log.Changes, 3);

    pic.FrameNext();  // from 3 wraps to 1
    EXPECT_EQ(pic.GetFrame(), 1);
    pic.FramePrev();  // from 1 wraps to 3
    EXPECT_EQ(pic.GetFrame(), 3);
    pic.FramePrev();
    EXPECT_EQ(pic.GetFrame(), 2);
}

TEST(HTMLPicture, StepAdvancesWhenTheFrameDelayHasPassed) {
    THTMLPicture pic;
    Load(pic, kThreeFrames);
    // Each step is a tenth of a second: frame 1 lasts 10, frame 2 20 and
    // frame 3 30 hundredths.
    const bool expected[] = {false, false, true, false, true, false, false, true};
    const int frameAfter[] = {1, 1, 2, 2, 3, 3, 3, 1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pic.Step(), expected[i]) << i;
        EXPECT_EQ(pic.GetFrame(), frameAfter[i]) << i;
    }
    EXPECT_EQ(DrawnCentre(pic), clRed);

    THTMLPicture still;
    Load(still, GifBytes({{1, 10}}));
    EXPECT_EQ(still.FrameCount(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(still.Step());
    THTMLPicture empty;
    EXPECT_FALSE(empty.Step());
}

TEST(HTMLPicture, NewBytesAreCountedAfresh) {
    THTMLPicture pic;
    Load(pic, kThreeFrames);
    pic.SetFrame(3);
    ASSERT_EQ(pic.FrameCount(), 3);
    Load(pic, GifBytes({{1, 10}}));
    EXPECT_EQ(pic.FrameCount(), 1);
    // The frame number is beyond the new animation: the file is shown whole.
    EXPECT_EQ(DrawnCentre(pic), clBlue);
}

TEST(HTMLPicture, BitmapsDrawUprightAtNaturalSizeOrStretched) {
    THTMLPicture pic;
    Load(pic, pictest::BmpBytes(8, 8, clLime, clBlue));
    EXPECT_FALSE(pic.IsGIF());
    EXPECT_EQ(pic.FrameCount(), -1);
    EXPECT_EQ(pic.GetFrameTime(1), -1);
    EXPECT_EQ(pic.GetWidth(), 8);
    EXPECT_EQ(pic.GetHeight(), 8);
    EXPECT_EQ(pic.GetMaxWidth(), 8);
    pic.FramePrev();  // no animation: the frame stays a valid number
    EXPECT_EQ(pic.GetFrame(), 1);

    for (bool stretch : {false, true}) {
        pic.SetStretch(stretch);
        MemoryBitmap bmp(40, 40, clWhite);
        TCanvas canvas;
        canvas.SetHandle(bmp.DC());
        pic.Draw(&canvas, TRect(4, 4, 36, 36));
        canvas.SetHandle(nullptr);
        EXPECT_EQ(bmp.Pixel(6, 6), clBlue) << stretch;  // top-left quadrant
        EXPECT_EQ(bmp.Pixel(10, 10), stretch ? clBlue : clLime) << stretch;
        EXPECT_EQ(bmp.Pixel(30, 30), stretch ? clLime : clWhite) << stretch;
        EXPECT_EQ(bmp.Pixel(2, 2), clWhite) << stretch;
    }
}

TEST(HTMLPicture, BadDataRaisesOnLoadAndIsSwallowedFromFiles) {
    THTMLPicture pic;
    EXPECT_EQ(testsupport::MessageOf<EInvalidGraphic>([&] { Load(pic, "GIF8"); }),
              L"Could not load image. Invalid format");
    EXPECT_FALSE(pic.IsGIF());  // four bytes are too few to be a GIF
    EXPECT_EQ(pic.FrameCount(), -1);

    TempDir dir;
    String bad = dir.File(L"bad.gif");
    testsupport::WriteFileBytes(bad, "GIF89a but nothing else");
    THTMLPicture fromFile;
    fromFile.LoadFromFile(bad);
    EXPECT_TRUE(fromFile.GetEmpty());
    fromFile.LoadFromFile(dir.File(L"missing.gif"));
    EXPECT_TRUE(fromFile.GetEmpty());
    EXPECT_EQ(fromFile.GetWidth(), 0);
    EXPECT_EQ(fromFile.GetMaxWidth(), 0);
    EXPECT_EQ(DrawnCentre(fromFile), clBlack);
}

TEST(HTMLPicture, UrlsLoadFilesAndLeaveOthersForADownload) {
    TempDir dir;
    String path = dir.File(L"anim.gif");
    testsupport::WriteFileBytes(path, kThreeFrames);

    THTMLPicture file;
    file.LoadFromURL(L"file://" + path);
    EXPECT_FALSE(file.GetEmpty());
    EXPECT_EQ(file.GetID(), L"file://" + path);
    EXPECT_EQ(file.FrameCount(), 3);

    THTMLPicture res;
    res.LoadFromURL(L"RES://");
    EXPECT_TRUE(res.GetEmpty());
    EXPECT_EQ(res.GetID(), L"RES://");

    THTMLPicture sync;
    sync.SetAsynch(false);
    sync.LoadFromURL(L"http://example.invalid/a.gif");
    EXPECT_TRUE(sync.GetEmpty());
    EXPECT_FALSE(sync.Busy());
    EXPECT_EQ(sync.GetID(), L"http://example.invalid/a.gif");
    EXPECT_EQ(sync.DownLoadURL(), L"http://example.invalid/a.gif");

    THTMLPicture async;
    async.LoadFromURL(L"http://example.invalid/b.gif");
    EXPECT_TRUE(async.GetEmpty());
    EXPECT_TRUE(async.Busy());
    EXPECT_EQ(async.GetID(), L"");
    async.LoadFromURL(L"http://example.invalid/c.gif");  // one download at a time
    EXPECT_EQ(async.DownLoadURL(), L"http://example.invalid/b.gif");
}

TEST(HTMLPicture, AssignCopiesPictureStateAndStoredFormRoundTrips) {
    THTMLPicture source;
    Load(source, kThreeFrames);
    source.SetFrame(2);
    source.SetStretch(true);
    source.SetID(L"file://x.gif");

    THTMLPicture copy;
    copy.Assign(&source);
    EXPECT_FALSE(copy.GetEmpty());
    EXPECT_TRUE(copy.GetStretch());
    EXPECT_EQ(copy.GetFrame(), 2);
    EXPECT_EQ(copy.GetID(), L"file://x.gif");
    EXPECT_EQ(DrawnCentre(copy), clBlue);

    // Assigned to itself it keeps its picture, frame and size.
    copy.Assign(&copy);
    EXPECT_FALSE(copy.GetEmpty());
    EXPECT_EQ(copy.GetFrame(), 2);
    EXPECT_EQ(copy.GetWidth(), 8);
    EXPECT_EQ(DrawnCentre(copy), clBlue);

    TMemoryStream stored;
    copy.WriteData(&stored);
    stored.SetPosition(0);
    THTMLPicture read;
    read.ReadData(&stored);
    EXPECT_EQ(read.FrameCount(), 3);
    EXPECT_EQ(DrawnCentre(read), clRed);

    TPicture platformPicture;
    TBitmap bmp(5, 3);
    platformPicture.SetGraphic(&bmp);
    copy.Assign(&platformPicture);
    EXPECT_EQ(copy.GetFrame(), 1);
    EXPECT_EQ(copy.GetWidth(), 5);

    copy.Assign(nullptr);
    EXPECT_TRUE(copy.GetEmpty());
    EXPECT_EQ(copy.GetWidth(), 0);
    EXPECT_TRUE(IsPublishedProp(&copy, L"Frame"));
    EXPECT_TRUE(IsPublishedProp(&copy, L"OnDownLoadError"));
}

TEST(HTMLPictureCache, FindsByExactIdAndAnimatesEveryPicture) {
    THTMLPictureCache cache;
    THTMLPicture* a = cache.AddPicture();
    a->SetID(L"http://host/A.gif");
    Load(*a, kThreeFrames);
    THTMLPicture* b = cache.AddPicture();
    b->SetID(L"http://host/b.gif");
    EXPECT_EQ(cache.FindPicture(L"http://host/A.gif"), a);
    EXPECT_EQ(cache.FindPicture(L"http://host/a.gif"), nullptr);
    EXPECT_EQ(cache.FindPicture(L"http://host/b.gif"), b);
    EXPECT_EQ(cache.GetPicture(1), b);

    int changed = 0;
    for (int i = 0; i < 3; ++i) changed += cache.Animate() ? 1 : 0;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(a->GetFrame(), 2);

    cache.ClearPictures();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.FindPicture(L"http://host/b.gif"), nullptr);
}

TEST(PictureContainer, FindsPicturesByNameIgnoringCase) {
    TPictureContainer box(nullptr);
    TPictureItem* logo = box.GetItems()->Add();
    logo->SetName(L"CompanyLogo");
    logo->SetTag(4);
    Load(*logo->GetPicture(), kThreeFrames);
    TPictureItem* first = box.GetItems()->Insert(0);
    first->SetName(L"Arrow");
    EXPECT_EQ(box.GetItems()->Items(1), logo);
    EXPECT_EQ(box.GetItems()->Owner(), &box);

    EXPECT_EQ(box.FindPicture(L"COMPANYLOGO"), logo->GetPicture());
    EXPECT_EQ(box.FindPicture(L"arrow"), first->GetPicture());
    EXPECT_EQ(box.FindPicture(L"Company"), nullptr);
    EXPECT_EQ(box.GetVersion(), L"1.0.0.0");
    EXPECT_EQ(GetStrProp(&box, L"Version"), L"1.0.0.0");

    bool any = false;
    for (int i = 0; i < 3; ++i) any = box.GetItems()->Animate() || any;
    EXPECT_TRUE(any);

    // Items assigned from another container are copied; each keeps its own.
    TPictureContainer other(nullptr);
    other.SetItems(box.GetItems());
    ASSERT_EQ(other.GetItems()->Count(), 2);
    TPictureItem* copied = other.GetItems()->Items(1);
    EXPECT_EQ(copied->GetName(), L"CompanyLogo");
    EXPECT_EQ(copied->GetTag(), 4);
    EXPECT_NE(copied->GetPicture(), logo->GetPicture());
    EXPECT_EQ(copied->GetPicture()->FrameCount(), 3);
    EXPECT_NE(other.GetItems(), box.GetItems());

    THTMLPicture replacement;
    Load(replacement, GifBytes({{2, 5}}));
    copied->SetPicture(&replacement);
    EXPECT_EQ(copied->GetPicture()->FrameCount(), 1);
    EXPECT_EQ(other.FindPicture(L"companylogo"), copied->GetPicture());
}

}  // namespace

// Assigning goes back to the first frame as the Frame property does: a
// picture that holds bytes tells of it before anything else changes; the
// frame of an HTML picture assigned from is copied without a word.
TEST(HTMLPicture, AssignTellsOfTheFirstFrameOnlyWhileItHoldsBytes) {
    struct Log : TObject {
        THTMLPicture* Pic = nullptr;
        String Events;
        void FrameChanged(TObject*) { Events += L"F" + IntToStr(Pic->GetFrame()); }
        void Changed(TObject*) { Events += L"C"; }
    };
    THTMLPicture source;
    Load(source, kThreeFrames);
    source.SetFrame(2);
    const struct Row {
        const char* Name;
        bool HeldBytes;
        bool FromNone;
        const wchar_t* Events;
        int32_t Width;  // after the assignment
    } rows[] = {
        {"empty, from a picture", false, false, L"C", 8},
        {"holding bytes, from a picture", true, false, L"F1C", 8},
        {"holding bytes, from none", true, true, L"F1", 0},
        {"empty, from none", false, true, L"", 0},
    };
    for (const Row& row : rows) {
        THTMLPicture pic;
        if (row.HeldBytes) {
            Load(pic, kThreeFrames);
            pic.SetFrame(3);
        }
        Log log;
        log.Pic = &pic;
        pic.OnFrameChange = MakeEvent(&log, &Log::FrameChanged);
        pic.OnChange = MakeEvent(&log, &Log::Changed);
        pic.Assign(row.FromNone ? nullptr : &source);
        EXPECT_EQ(log.Events, row.Events) << row.Name;
        EXPECT_EQ(pic.GetWidth(), row.Width) << row.Name;
        EXPECT_EQ(pic.GetEmpty(), row.FromNone) << row.Name;
        if (!row.FromNone) {
            EXPECT_EQ(pic.GetFrame(), 2) << row.Name;
            EXPECT_EQ(DrawnCentre(pic), clBlue) << row.Name;
        }
    }
}

// A file cut anywhere inside its last frame record: frames are counted and
// read only where all their bytes are there.
TEST(HTMLPicture, TruncatedGifIsNeverReadPastItsEnd) {
    const AnsiString whole = GifBytes({{0, 10}, {1, 20}});
    const size_t second = whole.rfind("\x21\xF9\x04");
    ASSERT_NE(second, AnsiString::npos);
    for (size_t cut = second; cut <= second + 19 && cut < whole.size(); ++cut) {
        THTMLPicture pic;
        const AnsiString part = whole.substr(0, cut);
        TMemoryStream ms;
        ms.WriteBuffer(part.data(), static_cast<int32_t>(part.size()));
        ms.SetPosition(0);
        try {
            pic.ReadData(&ms);  // the bytes are kept even when the loader refuses them
        } catch (const Exception&) {
        }
        const int32_t frames = pic.FrameCount();
        EXPECT_EQ(frames, cut >= second + 18 ? 2 : 1) << cut;
        EXPECT_EQ(pic.GetFrameTime(frames + 1), -1) << cut;
        EXPECT_EQ(pic.GetFrameTime(1), 10) << cut;
    }
}
