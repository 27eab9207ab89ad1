// The GDI+ picture: keeps the file's bytes, measures and draws them through
// GDI+ (PNG alpha) or the bitmap path (BMP with an automatic transparent
// colour), loads from files, URLs and resources, and assigns from other
// graphics with its events in order.
#include "GDIPicture.h"
#include "PictureTestImages.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

using pictest::BytesStream;
using testsupport::MemoryBitmap;
using testsupport::TempDir;

namespace {

// Records the picture's events in order.
struct EventLog : TObject {
    std::vector<String> Events;
    void Change(TObject*) { Events.push_back(L"change"); }
    void Clear(TObject*) { Events.push_back(L"clear"); }
    void Watch(TGDIPPicture& P) {
        P.OnChange = MakeEvent(this, &EventLog::Change);
        P.OnClear = MakeEvent(this, &EventLog::Clear);
    }
};

void DrawOn(MemoryBitmap& Bmp, TGraphic& G, const TRect& R) {
    TCanvas canvas;
    canvas.SetHandle(Bmp.DC());
    G.Draw(&canvas, R);
    canvas.SetHandle(nullptr);
}

AnsiString Held(TGDIPPicture& P) {
    TMemoryStream ms;
    P.SaveToStream(&ms);
    return AnsiString(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.GetSize()));
}

TEST(GDIPicture, PngKeepsItsBytesAndDrawsWithAlpha) {
    AnsiString png = pictest::PngBytes();
    ASSERT_FALSE(png.empty());
    TGDIPPicture pic;
    EventLog log;
    log.Watch(pic);
    EXPECT_TRUE(pic.GetEmpty());
    BytesStream in(png);
    pic.LoadFromStream(&in);
    EXPECT_FALSE(pic.GetEmpty());
    EXPECT_EQ(pic.GetWidth(), 8);
    EXPECT_EQ(pic.GetHeight(), 8);
    EXPECT_EQ(log.Events, std::vector<String>{L"change"});
    EXPECT_EQ(Held(pic), png);  // exactly as loaded, not re-encoded

    // Stretched to 40 x 40 at (10, 10): the opaque half is red, the
    // transparent half shows the blue background.
    MemoryBitmap bmp(60, 60, clBlue);
    DrawOn(bmp, pic, TRect(10, 10, 50, 50));
    EXPECT_EQ(bmp.Pixel(15, 30), clRed);
    EXPECT_EQ(bmp.Pixel(45, 30), clBlue);
    EXPECT_EQ(bmp.Pixel(5, 30), clBlue);  // outside the rectangle
    EXPECT_EQ(bmp.Pixel(25, 55), clBlue);

    // Onto a caller's GDI+ surface, at natural size and into a rectangle.
    MemoryBitmap direct(40, 40, clWhite);
    {
        TGPGraphics g(direct.DC());
        pic.DrawImage(&g, 0, 0);
        pic.DrawImageRect(&g, 20, 20, 16, 16);
    }
    EXPECT_EQ(direct.Pixel(2, 2), clRed);
    EXPECT_EQ(direct.Pixel(6, 2), clWhite);
    EXPECT_EQ(direct.Pixel(10, 2), clWhite);
    EXPECT_EQ(direct.Pixel(25, 30), clRed);
    EXPECT_EQ(direct.Pixel(33, 30), clWhite);
}

TEST(GDIPicture, BmpDrawsThroughTheBitmapWithItsCornerColourTransparent) {
    // Bottom-left pixel is green, so green is left out.
    AnsiString bmpFile = pictest::BmpBytes(8, 8, clLime, clBlue);
    TGDIPPicture pic;
    BytesStream in(bmpFile);
    pic.LoadFromStream(&in);
    EXPECT_EQ(pic.GetWidth(), 8);
    MemoryBitmap bmp(40, 40, clWhite);
    DrawOn(bmp, pic, TRect(0, 0, 40, 40));
    EXPECT_EQ(bmp.Pixel(5, 5), clBlue);
    EXPECT_EQ(bmp.Pixel(30, 30), clWhite);
    EXPECT_EQ(bmp.Pixel(5, 30), clWhite);
}

TEST(GDIPicture, BytesThatAreNoImageMeasureZeroAndDrawNothing) {
    TGDIPPicture pic;
    BytesStream in("not an image at all");
    pic.LoadFromStream(&in);
    EXPECT_FALSE(pic.GetEmpty());
    EXPECT_TRUE(pic.GetImageSizes());
    EXPECT_EQ(pic.GetWidth(), 0);
    EXPECT_EQ(pic.GetHeight(), 0);
    MemoryBitmap bmp(10, 10, clWhite);
    DrawOn(bmp, pic, TRect(0, 0, 10, 10));
    EXPECT_EQ(bmp.Count(clWhite, TRect(0, 0, 10, 10)), 100);

    TGDIPPicture empty;
    EXPECT_FALSE(empty.GetImageSizes());
    DrawOn(bmp, empty, TRect(0, 0, 10, 10));
    TMemoryStream none;
    empty.SaveToStream(&none);
    EXPECT_EQ(none.GetSize(), 0);
    empty.LoadFromStream(nullptr);
    EXPECT_TRUE(empty.GetEmpty());
}

TEST(GDIPicture, AssignTakesEachSourceKindAndFiresItsEvents) {
    AnsiString png = pictest::PngBytes();
    TGDIPPicture source;
    BytesStream in(png);
    source.LoadFromStream(&in);

    TGDIPPicture pic;
    EventLog log;
    log.Watch(pic);
    pic.Assign(&source);
    EXPECT_FALSE(pic.GetEmpty());
    EXPECT_EQ(pic.GetWidth(), 8);
    EXPECT_EQ(Held(pic), png);
    EXPECT_EQ(log.Events, std::vector<String>{L"change"});

    log.Events.clear();
    pic.Assign(nullptr);
    EXPECT_TRUE(pic.GetEmpty());
    EXPECT_EQ(Held(pic), "");
    EXPECT_EQ(log.Events, (std::vector<String>{L"change", L"clear"}));

    TGDIPPicture blank;
    pic.Assign(&blank);  // a picture without bytes leaves this one empty
    EXPECT_TRUE(pic.GetEmpty());

    TBitmap bitmap(6, 4);
    pic.Assign(&bitmap);
    EXPECT_FALSE(pic.GetEmpty());
    EXPECT_EQ(pic.GetWidth(), 6);
    EXPECT_EQ(pic.GetHeight(), 4);

    TPicture platformPicture;
    TBitmap five(5, 3);
    platformPicture.SetGraphic(&five);
    pic.Assign(&platformPicture);
    EXPECT_FALSE(pic.GetEmpty());
    EXPECT_EQ(pic.GetWidth(), 5);

    TFont font;
    pic.Assign(&font);
    EXPECT_TRUE(pic.GetEmpty());
}

TEST(GDIPicture, StoredFormIsTheFileAndReadsBackSilently) {
    AnsiString png = pictest::PngBytes();
    TGDIPPicture source;
    BytesStream in(png);
    source.LoadFromStream(&in);
    TMemoryStream stored;
    source.WriteData(&stored);
    stored.SetPosition(0);

    TGDIPPicture pic;
    EventLog log;
    log.Watch(pic);
    pic.ReadData(&stored);
    EXPECT_FALSE(pic.GetEmpty());
    EXPECT_TRUE(log.Events.empty());
    EXPECT_EQ(Held(pic), png);
    EXPECT_TRUE(IsPublishedProp(&pic, L"OnClear"));
}

TEST(GDIPicture, FilesAndUrlsLoadByPrefixAndFailuresLeaveItEmpty) {
    TempDir dir;
    String path = dir.File(L"dot.png");
    testsupport::WriteFileBytes(path, pictest::PngBytes());

    TGDIPPicture pic;
    EventLog log;
    log.Watch(pic);
    pic.LoadFromFile(path);
    EXPECT_FALSE(pic.GetEmpty());
    EXPECT_EQ(pic.GetFileName(), path);
    EXPECT_EQ(pic.GetWidth(), 8);
    EXPECT_EQ(log.Events, (std::vector<String>{L"clear", L"change"}));

    pic.LoadFromFile(dir.File(L"missing.png"));
    EXPECT_TRUE(pic.GetEmpty());

    struct Case {
        String url;
        bool loads;
    } cases[] = {
        {L"FILE://" + path, true},
        {L"file://" + path, true},
        {L"FILE://" + dir.File(L"missing.png"), false},
        {L"RES://", false},
        {L"res://NOSUCHPICTURE", false},
        {L"http://example.invalid/dot.png", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        TGDIPPicture p;
        p.LoadFromURL(c.url);
        EXPECT_EQ(!p.GetEmpty(), c.loads) << StringToAnsi(c.url);
    }
}

// A copy of this test program with RCDATA resources added, loaded as data.
class ResourceModule {
public:
    explicit ResourceModule(const TempDir& Dir, const AnsiString& Data) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        FPath = Dir.File(L"res.exe");
        if (!CopyFileW(self, FPath.c_str(), FALSE)) return;
        HANDLE upd = BeginUpdateResourceW(FPath.c_str(), FALSE);
        if (!upd) return;
        bool ok = UpdateResourceW(upd, RT_RCDATA, L"PICTURE", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                  const_cast<char*>(Data.data()), static_cast<DWORD>(Data.size())) &&
                  UpdateResourceW(upd, RT_RCDATA, MAKEINTRESOURCEW(7), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                  const_cast<char*>(Data.data()), static_cast<DWORD>(Data.size()));
        if (!EndUpdateResourceW(upd, !ok) || !ok) return;
        FModule = LoadLibraryExW(FPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~ResourceModule() {
        if (FModule) FreeLibrary(FModule);
    }
    HINSTANCE Handle() const { return FModule; }

private:
    String FPath;
    HINSTANCE FModule = nullptr;
};

TEST(GDIPicture, LoadsRcdataResourcesByNameAndNumber) {
    TempDir dir;
    AnsiString png = pictest::PngBytes();
    ResourceModule res(dir, png);
    ASSERT_NE(res.Handle(), nullptr);

    TGDIPPicture byName;
    byName.LoadFromResourceName(res.Handle(), L"PICTURE");
    EXPECT_EQ(Held(byName), png);
    EXPECT_EQ(byName.GetWidth(), 8);

    TGDIPPicture byID;
    byID.LoadFromResourceID(res.Handle(), 7);
    EXPECT_EQ(Held(byID), png);

    TGDIPPicture missing;
    missing.LoadFromResourceName(res.Handle(), L"NOTTHERE");
    EXPECT_TRUE(missing.GetEmpty());
    EXPECT_THROW(missing.LoadFromResourceID(res.Handle(), 8), EResNotFound);
    EXPECT_TRUE(missing.GetEmpty());
}

}  // namespace

namespace {

// An uncompressed bitmap file of the given depth, filled with a pattern; a
// negative height stores it top-down. Cut drops that many bytes at the end.
AnsiString BmpFile(int Bits, int Width, int Height, size_t Cut = 0) {
    int rows = Height < 0 ? -Height : Height;
    int stride = ((Width * Bits + 31) / 32) * 4;
    int colours = Bits <= 8 ? 1 << Bits : 0;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = Width;
    ih.biHeight = Height;
    ih.biPlanes = 1;
    ih.biBitCount = static_cast<WORD>(Bits);
    ih.biCompression = BI_RGB;
    fh.bfType = 0x4D42;
    fh.bfOffBits = static_cast<DWORD>(sizeof fh + sizeof ih + colours * 4);
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(stride * rows);
    std::string s(reinterpret_cast<const char*>(&fh), sizeof fh);
    s.append(reinterpret_cast<const char*>(&ih), sizeof ih);
    for (int i = 0; i < colours; ++i) s.append({char(i * 37), char(i * 11), char(i * 5), 0});
    for (int i = 0; i < stride * rows; ++i) s.push_back(char(i * 7));
    s.resize(s.size() - Cut);
    return s;
}

// What GDI+ itself measures for the bytes (0 x 0 when it cannot decode them).
TSize GdiplusSize(const AnsiString& Bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
    memcpy(GlobalLock(block), Bytes.data(), Bytes.size());
    GlobalUnlock(block);
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(block, TRUE, &stream);
    TSize size{0, 0};
    {
        TGPImage image(stream);
        size = TSize{static_cast<int>(image.GetWidth()), static_cast<int>(image.GetHeight())};
    }
    stream->Release();
    return size;
}

}  // namespace

// Whole bitmap files are measured from their header without decoding; the
// size must be the one GDI+ gives, for every depth and row order, and a file
// cut short must measure as GDI+ measures it.
TEST(GDIPicture, BitmapFilesMeasureAsGdiplusDoes) {
    struct Case {
        int Bits, Width, Height;
        size_t Cut;
    } cases[] = {{1, 13, 7, 0},  {4, 9, 5, 0},   {8, 14, 14, 0}, {16, 3, 4, 0},
                 {24, 14, 14, 0}, {24, 5, -6, 0}, {32, 16, 2, 0}, {24, 14, 14, 40}};
    for (const Case& c : cases) {
        AnsiString bytes = BmpFile(c.Bits, c.Width, c.Height, c.Cut);
        TSize expected = GdiplusSize(bytes);
        if (!c.Cut) EXPECT_EQ(expected.cx, c.Width) << c.Bits;  // the case is a valid file
        TGDIPPicture pic;
        BytesStream in(bytes);
        pic.LoadFromStream(&in);
        EXPECT_EQ(pic.GetWidth(), expected.cx) << c.Bits << " bits, " << c.Width << " x " << c.Height;
        EXPECT_EQ(pic.GetHeight(), expected.cy) << c.Bits << " bits, " << c.Width << " x " << c.Height;
    }
}
