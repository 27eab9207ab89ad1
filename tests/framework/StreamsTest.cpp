#include <gtest/gtest.h>

#include "Streams.h"
#include "TestSupport.h"

#include <cstring>

namespace {

using testsupport::MessageOf;

AnsiString ReadAll(TStream& s) {
    s.SetPosition(0);
    AnsiString r(static_cast<size_t>(s.GetSize()), '\0');
    s.ReadBuffer(r.data(), static_cast<int32_t>(r.size()));
    return r;
}

TEST(MemoryStream, ReadWriteSeekAndSize) {
    TMemoryStream m;
    m.WriteBuffer("hello", 5);
    EXPECT_EQ(m.GetSize(), 5);
    EXPECT_EQ(m.GetPosition(), 5);
    EXPECT_EQ(m.Seek(-2, soEnd), 3);
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 2);
    EXPECT_STREQ(buf, "lo");
    EXPECT_EQ(m.Read(buf, 8), 0);
    EXPECT_EQ(m.Seek(int64_t(-1), soFromCurrent), 4);

    m.SetPosition(7);  // writing past the end fills the gap with zeros
    m.WriteBuffer("!", 1);
    EXPECT_EQ(ReadAll(m), AnsiString("hello\0\0!", 8));
    EXPECT_EQ(std::memcmp(m.Memory(), "hello", 5), 0);

    m.SetPosition(6);
    m.SetSize(3);
    EXPECT_EQ(m.GetPosition(), 3);
    EXPECT_EQ(ReadAll(m), "hel");

    m.SetPosition(1);
    EXPECT_EQ(MessageOf<EReadError>([&] { m.ReadBuffer(buf, 5); }), L"Stream read error");
    m.Clear();
    EXPECT_EQ(m.GetSize(), 0);
    EXPECT_EQ(m.GetPosition(), 0);
}

TEST(MemoryStream, CopyFromAndFiles) {
    testsupport::TempDir dir;
    TMemoryStream src, dst;
    src.WriteBuffer("0123456789", 10);
    src.SetPosition(4);
    EXPECT_EQ(dst.CopyFrom(&src, 3), 3);  // from the source's position
    EXPECT_EQ(ReadAll(dst), "456");
    dst.Clear();
    src.SetPosition(8);
    EXPECT_EQ(dst.CopyFrom(&src, 0), 10);  // 0: the whole source from its start
    EXPECT_EQ(ReadAll(dst), "0123456789");
    src.SetPosition(9);
    EXPECT_THROW(dst.CopyFrom(&src, 5), EReadError);

    String file = dir.File(L"m.bin");
    src.SaveToFile(file);
    EXPECT_EQ(testsupport::ReadFileBytes(file), "0123456789");
    TMemoryStream loaded;
    loaded.WriteBuffer("old contents", 12);
    loaded.LoadFromFile(file);
    EXPECT_EQ(loaded.GetPosition(), 0);
    EXPECT_EQ(ReadAll(loaded), "0123456789");
}

TEST(FileStream, CreateOpenShareAndErrorTexts) {
    testsupport::TempDir dir;
    String file = dir.File(L"f.bin");
    {
        TFileStream f(file, fmCreate);
        f.WriteBuffer("abcdef", 6);
        EXPECT_EQ(f.GetSize(), 6);
        f.SetSize(4);  // truncates the file
        EXPECT_EQ(f.FileName(), file);
    }
    EXPECT_EQ(testsupport::ReadFileBytes(file), "abcd");
    {
        TFileStream f(file, fmOpenReadWrite | fmShareDenyWrite);
        f.Seek(int64_t(0), soEnd);
        f.WriteBuffer("XY", 2);
        // Our own deny-write share refuses a second writer, not a reader.
        EXPECT_THROW(TFileStream(file, fmOpenWrite | fmShareDenyNone), EFOpenError);
        TFileStream reader(file, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(ReadAll(reader), "abcdXY");
        EXPECT_EQ(MessageOf<EWriteError>([&] { reader.WriteBuffer("z", 1); }), L"Stream write error");
    }
    String missing = dir.File(L"missing.bin");
    String msg = MessageOf<EFOpenError>([&] { TFileStream f(missing, fmOpenRead); });
    EXPECT_EQ(msg.rfind(L"Cannot open file \"" + missing + L"\". ", 0), 0u) << msg;
    EXPECT_GT(msg.size(), missing.size() + 21);  // the system's reason follows
    String badDir = dir.File(L"no\\such\\f.bin");
    msg = MessageOf<EFCreateError>([&] { TFileStream f(badDir, fmCreate); });
    EXPECT_EQ(msg.rfind(L"Cannot create file \"" + badDir + L"\". ", 0), 0u) << msg;
}

TEST(StringStream, WritingInTheMiddleKeepsTheRest) {
    TStringStream s("abcdef");
    s.SetPosition(2);
    s.WriteString("XY");
    EXPECT_EQ(s.DataString(), "abXYef");
    EXPECT_EQ(s.ReadString(10), "ef");
    s.Seek(int64_t(0), soEnd);
    s.WriteString("!");
    EXPECT_EQ(s.DataString(), "abXYef!");
    s.SetPosition(1);
    EXPECT_EQ(s.ReadString(2), "bX");
    s.SetSize(2);
    EXPECT_EQ(s.DataString(), "ab");
    EXPECT_EQ(s.GetPosition(), 2);
}

TEST(ResourceStream, ReadsTheVersionResourceAndReportsMissingOnes) {
    HINSTANCE self = GetModuleHandleW(nullptr);
    TResourceStream r(self, 1, MAKEINTRESOURCEW(16));  // RT_VERSION
    ASSERT_GT(r.GetSize(), 40);
    uint16_t length;
    r.ReadBuffer(&length, 2);
    EXPECT_EQ(length, r.GetSize());  // the root block's own length field
    wchar_t key[16] = {};
    r.SetPosition(6);
    r.ReadBuffer(key, 15 * 2);
    EXPECT_STREQ(key, L"VS_VERSION_INFO");
    EXPECT_THROW(r.WriteBuffer("x", 1), EStreamError);

    EXPECT_EQ(MessageOf<EResNotFound>([&] { TResourceStream x(self, L"NOPE", MAKEINTRESOURCEW(10)); }),
              L"Resource NOPE not found");
    EXPECT_EQ(MessageOf<EResNotFound>([&] { TResourceStream x(self, 999, MAKEINTRESOURCEW(10)); }),
              L"Resource 999 not found");
}

TEST(OleStream, CopyHoldsExactlyTheSourceBytes) {
    TMemoryStream m;
    m.WriteBuffer("image", 5);
    m.SetPosition(2);
    IStream* s = CreateIStreamCopy(&m);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(m.GetPosition(), 2);
    STATSTG st{};
    ASSERT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(st.cbSize.QuadPart, 5u);
    char buf[8] = {};
    ULONG n = 0;
    s->Read(buf, 8, &n);
    EXPECT_EQ(n, 5u);
    EXPECT_STREQ(buf, "image");
    s->Release();

    TMemoryStream empty;
    s = CreateIStreamCopy(&empty);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(st.cbSize.QuadPart, 0u);
    s->Release();
    EXPECT_EQ(CreateIStreamCopy(nullptr), nullptr);
}

}  // namespace
