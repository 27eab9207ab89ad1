// GetLCD: the unit's screen image downloaded into a file, which appears (or
// is replaced) only when the whole image arrived.
#include "ClientFixture.h"
#include "ScriptedUnit.h"
#include "LongFolder.h"
#include "TestSupport.h"

#include <climits>
#include <string>
#include <vector>

using namespace clienttest;
using testsupport::Bytes;
using testsupport::EncodeHeader;
using testsupport::ReadFileBytes;
using testsupport::SimHeader;
using testsupport::TempDir;

namespace {

// Image bytes of every value, with the protocol's magic inside, so that
// nothing in them is mistaken for a header.
Bytes Image(size_t size) {
    Bytes image(size, '\0');
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    if (size >= 24) image.replace(10, 4, "\x12\xCB\x5A\xA5");
    return image;
}

std::vector<String> FilesIn(const TempDir& dir) { return testsupport::NamesInFolder(dir.File(L"")); }

std::string AnsiPath(const TempDir& dir, const wchar_t* name) { return StringToAnsi(dir.File(name)); }

Bytes LcdReply(int32_t size) {
    SimHeader h;
    h.Type = 56;
    h.Index = size;
    return EncodeHeader(h);
}

}  // namespace

TEST_F(UnitTest, LcdImageIsWrittenWholeHoweverItArrives) {
    struct Case {
        const char* name;
        size_t size;
        int pieces;
        DWORD pauseMs;
    } cases[] = {
        {"one piece", 5000, 1, 0},
        {"three pieces", 5000, 3, 150},
        {"more than one receive buffer", 300 * 1024, 1, 0},
    };
    // A success leaves the error text as it was.
    sim.SetFault(1, ErrorReply(-5));
    int value = 0;
    ASSERT_EQ(Api().GetValue(unit, 1, &value), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Bytes image = Image(c.size);
        sim.SetLcdImage(image);
        sim.SetLcdDelivery(c.pieces, c.pauseMs);
        sim.ClearRequests();
        EXPECT_EQ(Api().GetLCD(unit, 3, AnsiPath(dir, L"screen.bmp").c_str()), 0);
        EXPECT_EQ(Error(), "RemoteControl Disabled?");
        EXPECT_TRUE(ReadFileBytes(dir.File(L"screen.bmp")) == image);
        EXPECT_EQ(FilesIn(dir), std::vector<String>{L"screen.bmp"});
        auto req = sim.Requests();
        ASSERT_EQ(req.size(), 1u);
        EXPECT_EQ(req[0].Type, 56);
        EXPECT_EQ(req[0].Id, 0);
        EXPECT_EQ(req[0].Length, 0);
        EXPECT_EQ(req[0].Index, 0);
        EXPECT_EQ(req[0].Value, 3);
    }
}

TEST_F(UnitTest, LcdImageReplacesTheFileOnlyWhenComplete) {
    TempDir dir;
    testsupport::WriteFileBytes(dir.File(L"screen.bmp"), "old");
    Bytes image = Image(5000);
    sim.SetLcdImage(image);
    EXPECT_EQ(Api().GetLCD(unit, 0, AnsiPath(dir, L"screen.bmp").c_str()), 0);
    EXPECT_TRUE(ReadFileBytes(dir.File(L"screen.bmp")) == image);

    testsupport::WriteFileBytes(dir.File(L"screen.bmp"), "old");
    sim.SetLcdCutOff(true);
    EXPECT_EQ(Api().GetLCD(unit, 0, AnsiPath(dir, L"screen.bmp").c_str()), 1);
    EXPECT_EQ(Error(), "Couldn't get whole LCD image");
    EXPECT_EQ(ReadFileBytes(dir.File(L"screen.bmp")), "old");
    EXPECT_EQ(FilesIn(dir), std::vector<String>{L"screen.bmp"});  // no partial file left
}

// The temporary file beside the target is named however long its folder is.
TEST_F(UnitTest, LcdImageLandsInLongFolders) {
    TempDir dir;
    Bytes image = Image(5000);
    sim.SetLcdImage(image);
    for (size_t length : {248u, 256u, 300u, 600u}) {
        SCOPED_TRACE(length);
        testsupport::LongFolder folder(dir, length);
        ASSERT_FALSE(folder.Path().empty());
        EXPECT_EQ(Api().GetLCD(unit, 0, StringToAnsi(folder.File(L"screen.bmp")).c_str()), 0);
        EXPECT_TRUE(ReadFileBytes(folder.File(L"screen.bmp")) == image);
        EXPECT_EQ(testsupport::NamesInFolder(folder.Path()), std::vector<String>{L"screen.bmp"});
    }
}

// The image is still received, so the next exchange finds its reply.
TEST_F(UnitTest, LcdImageThatCannotBeStoredFailsAndKeepsTheConnectionInStep) {
    TempDir dir;
    sim.SetLcdImage(Image(5000));
    sim.SetValue(2, 0, 64);
    std::string missingFolder = AnsiPath(dir, L"missing\\screen.bmp");
    for (const char* file : {missingFolder.c_str(), static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(Api().GetLCD(unit, 0, file), 1);
        EXPECT_EQ(Error(), "Couldn't send create file");
        int value = 0;
        EXPECT_EQ(Api().GetValue(unit, 2, &value), 0);
        EXPECT_EQ(value, 64);
    }
    EXPECT_TRUE(FilesIn(dir).empty());
}

// The size is the unit's word: zero or negative is no image, and a size far
// beyond what arrives costs no memory and leaves no file.
TEST(VantlinkLcd, ImageSizeFromTheUnitIsNotTrusted) {
    ASSERT_EQ(LoadFailure(), "");
    TempDir dir;
    std::string file = AnsiPath(dir, L"screen.bmp");
    SimHeader value;
    value.Type = 21;
    value.Value = 77;
    testsupport::ScriptedUnit scripted({LcdReply(0), LcdReply(-5), LcdReply(INT_MIN), EncodeHeader(value),
                                        LcdReply(INT_MAX) + Image(1000)});
    VantlinkHandle handle = Api().OpenConnection("127.0.0.1", scripted.Port());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Api().GetLCD(handle, 0, file.c_str()), 1);
        EXPECT_STREQ(Api().GetError(handle), "");
    }
    int got = 0;
    EXPECT_EQ(Api().GetValue(handle, 1, &got), 0);
    EXPECT_EQ(got, 77);

    EXPECT_EQ(Api().GetLCD(handle, 0, file.c_str()), 1);
    EXPECT_STREQ(Api().GetError(handle), "Couldn't get whole LCD image");
    EXPECT_TRUE(FilesIn(dir).empty());
    Api().CloseConnection(handle);
}

// The image replaces the file as it is: a hidden file stays hidden, a file
// another program holds open is still written, and a read-only file is
// refused and kept, as creating it for writing would refuse it.
TEST_F(UnitTest, LcdImageReplacesAFileAsItIs) {
    TempDir dir;
    String file = dir.File(L"screen.bmp");
    std::string ansi = AnsiPath(dir, L"screen.bmp");
    Bytes image = Image(5000);
    sim.SetLcdImage(image);
    // A hidden file, old contents; false when this file system keeps no
    // hidden mark at all.
    auto oldHiddenFile = [&] {
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        testsupport::WriteFileBytes(file, "old");
        EXPECT_EQ(ReadFileBytes(file), "old");
        EXPECT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
        return (GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
    };
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held open" : "free");
        const bool marks = oldHiddenFile();
        HANDLE reader = held ? CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr)
                             : INVALID_HANDLE_VALUE;
        if (held) {
            ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        }
        EXPECT_EQ(Api().GetLCD(unit, 0, ansi.c_str()), 0);
        if (held) CloseHandle(reader);
        EXPECT_TRUE(ReadFileBytes(file) == image);
        EXPECT_EQ(FilesIn(dir), std::vector<String>{L"screen.bmp"});
        if (marks) {
            EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
        }
    }

    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    testsupport::WriteFileBytes(file, "old");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Api().GetLCD(unit, 0, ansi.c_str()), 1);
    EXPECT_EQ(Error(), "Couldn't send create file");
    EXPECT_TRUE(ReadFileBytes(file) == "old");
    EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(FilesIn(dir), std::vector<String>{L"screen.bmp"});
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL));
}
