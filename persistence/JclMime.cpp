#include "JclMime.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineBytes = 57;  // one 76-character line
constexpr size_t kLineChars = 76;

int DecodeChar(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

ptrdiff_t Base64EncodedSize(ptrdiff_t n) {
    if (n <= 0) return n;
    return (n + 2) / 3 * 4 + (n - 1) / static_cast<ptrdiff_t>(kLineBytes) * 2;
}

ptrdiff_t Base64DecodedSize(ptrdiff_t n) { return (n + 3) / 4 * 3; }

void EncodeBase64NoLineBreaks(const void* in, size_t count, void* out) {
    auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<char*>(out);
    for (size_t i = 0; i < count; i += 3) {
        const size_t n = count - i < 3 ? count - i : 3;
        uint32_t group = uint32_t(src[i]) << 16;
        if (n > 1) group |= uint32_t(src[i + 1]) << 8;
        if (n > 2) group |= src[i + 2];
        *dst++ = kAlphabet[(group >> 18) & 63];
        *dst++ = kAlphabet[(group >> 12) & 63];
        *dst++ = n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        *dst++ = n > 2 ? kAlphabet[group & 63] : '=';
    }
}

void EncodeBase64FullLines(const void* in, size_t count, void* out) {
    auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<char*>(out);
    for (size_t done = 0; count - done >= kLineBytes; done += kLineBytes) {
        EncodeBase64NoLineBreaks(src + done, kLineBytes, dst);
        dst += kLineChars;
        if (done + kLineBytes < count) {
            *dst++ = '\r';
            *dst++ = '\n';
        }
    }
}

void EncodeBase64(const void* in, size_t count, void* out) {
    const size_t full = count / kLineBytes * kLineBytes;
    EncodeBase64FullLines(in, count, out);
    if (full < count) {
        const size_t written = full / kLineBytes * (kLineChars + 2);
        EncodeBase64NoLineBreaks(static_cast<const uint8_t*>(in) + full, count - full,
                                 static_cast<char*>(out) + written);
    }
}

size_t DecodeBase64Partial(const void* in, size_t count, void* out, TBase64DecodeState& state) {
    auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    size_t written = 0;
    for (size_t i = 0; i < count; ++i) {
        int v = DecodeChar(src[i]);
        if (v < 0) continue;
        state.Bits = (state.Bits << 6) | static_cast<uint32_t>(v);
        if (--state.Needed == 0) {
            dst[written++] = static_cast<uint8_t>(state.Bits >> 16);
            dst[written++] = static_cast<uint8_t>(state.Bits >> 8);
            dst[written++] = static_cast<uint8_t>(state.Bits);
            state = TBase64DecodeState();
        }
    }
    return written;
}

size_t DecodeBase64PartialEnd(void* out, TBase64DecodeState& state) {
    auto* dst = static_cast<uint8_t*>(out);
    size_t written = 0;
    if (state.Needed == 1) {  // three characters: 18 bits, the top 16 are data
        dst[written++] = static_cast<uint8_t>(state.Bits >> 10);
        dst[written++] = static_cast<uint8_t>(state.Bits >> 2);
    } else if (state.Needed == 2) {  // two characters: 12 bits, the top 8 are data
        dst[written++] = static_cast<uint8_t>(state.Bits >> 4);
    }
    state = TBase64DecodeState();
    return written;
}

AnsiString EncodeBase64Text(const AnsiString& bytes) {
    AnsiString r(static_cast<size_t>(Base64EncodedSize(static_cast<ptrdiff_t>(bytes.size()))), '\0');
    if (!bytes.empty()) EncodeBase64(bytes.data(), bytes.size(), r.data());
    return r;
}

AnsiString DecodeBase64Text(const AnsiString& text) {
    AnsiString r(static_cast<size_t>(Base64DecodedSize(static_cast<ptrdiff_t>(text.size()))), '\0');
    TBase64DecodeState state;
    size_t n = DecodeBase64Partial(text.data(), text.size(), r.data(), state);
    n += DecodeBase64PartialEnd(r.data() + n, state);
    r.resize(n);
    return r;
}

AnsiString EncodeBase64SingleLine(const AnsiString& bytes) {
    AnsiString r((bytes.size() + 2) / 3 * 4, '\0');
    EncodeBase64NoLineBreaks(bytes.data(), bytes.size(), r.data());
    return r;
}
