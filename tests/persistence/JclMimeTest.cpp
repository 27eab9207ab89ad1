// Base64 coding: line layout, the tolerant decoder and partial decoding.
#include <gtest/gtest.h>

#include "JclMime.h"

namespace {

AnsiString Bytes(size_t n) {
    AnsiString s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 3);
    return s;
}

}  // namespace

TEST(JclMime, SingleLineEncoding) {
    struct Case {
        const char *in, *out;
    };
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff", "/w=="}, {"\x03", "Aw=="},  // the second character has the low two bits only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeBase64SingleLine(c.in), c.out) << c.in;
        EXPECT_EQ(EncodeBase64Text(c.in), c.out) << c.in;
        EXPECT_EQ(DecodeBase64Text(c.out), c.in) << c.out;
    }
}

TEST(JclMime, LinesOf57BytesAndSizes) {
    for (size_t n : {size_t(1), size_t(56), size_t(57), size_t(58), size_t(114), size_t(115), size_t(171), size_t(1000)}) {
        const AnsiString in = Bytes(n);
        const AnsiString out = EncodeBase64Text(in);
        ASSERT_EQ(static_cast<ptrdiff_t>(out.size()), Base64EncodedSize(static_cast<ptrdiff_t>(n))) << n;
        const size_t lines = (n + 56) / 57;
        size_t breaks = 0;
        for (size_t p = out.find("\r\n"); p != AnsiString::npos; p = out.find("\r\n", p + 2)) {
            EXPECT_EQ((p + 2) % 78, 0u) << n;  // every line but the last has 76 characters
            ++breaks;
        }
        EXPECT_EQ(breaks, lines - 1) << n;
        EXPECT_NE(out.substr(out.size() - 2), "\r\n");
        EXPECT_EQ(DecodeBase64Text(out), in) << n;
        EXPECT_EQ(out.substr(0, out.find("\r\n")), EncodeBase64SingleLine(in.substr(0, 57)));
    }
    EXPECT_EQ(EncodeBase64Text(Bytes(57)).size(), 76u);
    const AnsiString e58 = EncodeBase64Text(Bytes(58));
    EXPECT_EQ(e58.size(), 82u);
    EXPECT_EQ(e58.substr(76, 2), "\r\n");
    EXPECT_EQ(e58.substr(80), "==");
    EXPECT_EQ(Base64EncodedSize(57 * 3), 78 * 3 - 2);
    EXPECT_EQ(Base64EncodedSize(0), 0);
    EXPECT_EQ(Base64EncodedSize(-5), -5);
    EXPECT_EQ(Base64DecodedSize(5), 6);
    EXPECT_EQ(EncodeBase64Text(""), "");
}

TEST(JclMime, BufferEncodersStayInsideTheirSize) {
    const AnsiString in = Bytes(120);
    AnsiString out(static_cast<size_t>(Base64EncodedSize(120)) + 4, '#');
    EncodeBase64(in.data(), in.size(), out.data());
    EXPECT_EQ(out.substr(out.size() - 4), "####");
    EXPECT_EQ(out.substr(0, out.size() - 4), EncodeBase64Text(in));

    AnsiString full(200, '#');
    EncodeBase64FullLines(in.data(), 114, full.data());  // two blocks that end the input: one separator
    EXPECT_EQ(full.substr(76, 2), "\r\n");
    EXPECT_EQ(full[154], '#');
    AnsiString short56(8, '#');
    EncodeBase64FullLines(in.data(), 56, short56.data());  // less than a block: nothing
    EXPECT_EQ(short56, "########");
    AnsiString none(4, '#');
    EncodeBase64NoLineBreaks(in.data(), 0, none.data());
    EXPECT_EQ(none, "####");
}

TEST(JclMime, DecoderSkipsStrayCharactersAndNeverRejects) {
    EXPECT_EQ(DecodeBase64Text("Zm9v\r\nYmFy"), "foobar");
    EXPECT_EQ(DecodeBase64Text(" Z m 9 v Y g = = "), "foob");
    EXPECT_EQ(DecodeBase64Text("Zm9vYg"), "foob");  // padding is optional
    EXPECT_EQ(DecodeBase64Text("Zm9vYmE"), "fooba");
    EXPECT_EQ(DecodeBase64Text("Zm9vY"), "foo");    // 4k + 1 characters: the last is dropped
    EXPECT_EQ(DecodeBase64Text("!!==\r\n"), "");
    EXPECT_EQ(DecodeBase64Text("Zm*9v"), "foo");
    EXPECT_EQ(DecodeBase64Text(""), "");
}

TEST(JclMime, PartialDecodingAcrossCalls) {
    const AnsiString text = EncodeBase64Text(Bytes(100));
    AnsiString out(static_cast<size_t>(Base64DecodedSize(static_cast<ptrdiff_t>(text.size()))), '\0');
    TBase64DecodeState state;
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += 5) {
        const size_t chunk = std::min<size_t>(5, text.size() - i);
        n += DecodeBase64Partial(text.data() + i, chunk, out.data() + n, state);
    }
    n += DecodeBase64PartialEnd(out.data() + n, state);
    out.resize(n);
    EXPECT_EQ(out, Bytes(100));
    EXPECT_EQ(state.Needed, 4);
    char none[4];
    EXPECT_EQ(DecodeBase64PartialEnd(none, state), 0u);
}
