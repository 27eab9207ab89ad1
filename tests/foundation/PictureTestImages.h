// Small image files made in memory for the picture tests.
#pragma once

#include "AdvGDIP.h"
#include "Graphics.h"
#include "Streams.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace pictest {

// An 8 x 8 PNG: the left half opaque red, the right half fully transparent.
inline AnsiString PngBytes() {
    static const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    TGPBitmap bmp(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) bmp.SetPixel(x, y, x < 4 ? 0xFFFF0000 : 0x00000000);
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    AnsiString out;
    if (bmp.Save(stream, png) == Ok) {
        HGLOBAL h = nullptr;
        GetHGlobalFromStream(stream, &h);
        STATSTG st{};
        stream->Stat(&st, STATFLAG_NONAME);
        auto* p = static_cast<const char*>(GlobalLock(h));
        out.assign(p, static_cast<size_t>(st.cbSize.QuadPart));
        GlobalUnlock(h);
    }
    stream->Release();
    return out;
}

// A BMP file of Width x Height in Fill, with its top-left quadrant in Corner.
inline AnsiString BmpBytes(int Width, int Height, TColor Fill, TColor Corner) {
    TBitmap bmp(Width, Height);
    TCanvas* c = bmp.GetCanvas();
    c->GetBrush()->SetColor(Fill);
    c->FillRect(TRect(0, 0, Width, Height));
    c->GetBrush()->SetColor(Corner);
    c->FillRect(TRect(0, 0, Width / 2, Height / 2));
    TMemoryStream ms;
    bmp.SaveToStream(&ms);
    return AnsiString(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.GetSize()));
}

struct GifFrame {
    uint8_t ColorIndex;  // the whole frame is one colour of the palette
    uint16_t Delay;      // hundredths of a second
};

// An animated GIF of Size x Size whose frames each cover the whole screen
// in one colour. Palette: 0 red, 1 blue, 2 green, 3 white.
inline AnsiString GifBytes(std::initializer_list<GifFrame> Frames, uint16_t Size = 8) {
    AnsiString g = "GIF89a";
    auto word = [&](uint16_t v) {
        g += static_cast<char>(v & 0xFF);
        g += static_cast<char>(v >> 8);
    };
    word(Size);
    word(Size);
    g += static_cast<char>(0x81);  // global colour table of 4 entries
    g += '\0';
    g += '\0';
    const uint8_t palette[] = {255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255};
    g.append(reinterpret_cast<const char*>(palette), sizeof palette);
    for (const GifFrame& f : Frames) {
        g += "\x21\xF9\x04";
        g += '\x04';  // dispose: leave in place; no transparency
        word(f.Delay);
        g += '\0';
        g += '\0';
        g += '\x2C';
        word(0);
        word(0);
        word(Size);
        word(Size);
        g += '\0';
        // LZW with a minimum code size of 2: codes are 3 bits wide, and a
        // clear code before every pixel keeps them so.
        g += '\x02';
        std::string data;
        uint32_t acc = 0;
        int bits = 0;
        auto put = [&](uint32_t code) {
            acc |= code << bits;
            bits += 3;
            while (bits >= 8) {
                data += static_cast<char>(acc & 0xFF);
                acc >>= 8;
                bits -= 8;
            }
        };
        for (int i = 0; i < Size * Size; ++i) {
            put(4);
            put(f.ColorIndex);
        }
        put(5);
        if (bits) data += static_cast<char>(acc & 0xFF);
        for (size_t pos = 0; pos < data.size(); pos += 255) {
            size_t n = std::min<size_t>(255, data.size() - pos);
            g += static_cast<char>(n);
            g += data.substr(pos, n);
        }
        g += '\0';
    }
    g += '\x3B';
    return g;
}

// A memory stream holding Bytes, at position 0.
class BytesStream : public TMemoryStream {
public:
    explicit BytesStream(const AnsiString& Bytes) {
        Write(Bytes.data(), static_cast<int32_t>(Bytes.size()));
        SetPosition(0);
    }
    AnsiString Bytes() const { return AnsiString(static_cast<const char*>(Memory()), static_cast<size_t>(FSize)); }
};

}  // namespace pictest
