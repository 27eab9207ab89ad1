#include "LookCache.h"

#include <algorithm>

namespace {

bool lookCacheEnabled = true;

}  // namespace

bool LookCacheEnabled() { return lookCacheEnabled; }
void SetLookCacheEnabled(bool Value) { lookCacheEnabled = Value; }

TLookCache::~TLookCache() { Clear(); }

void TLookCache::Clear() {
    for (TLook& l : FLooks) DeleteObject(l.Bitmap);
    FLooks.clear();
}

bool TLookCache::Draw(TCanvas* Canvas, std::vector<uint32_t> Key, const TRect& R,
                      const std::function<void(TCanvas*)>& Paint) {
    const int w = R.Width(), h = R.Height();
    if (!lookCacheEnabled || !Canvas || w <= 0 || h <= 0 || FCapacity == 0) return false;
    HDC dc = Canvas->GetHandle();
    // The target's kind: a memory context's bitmap depth and whether it is a
    // DIB, else the device's depth; and the picture's size.
    BITMAP bm{};
    HGDIOBJ target = GetCurrentObject(dc, OBJ_BITMAP);
    const bool memory = GetObjectType(dc) == OBJ_MEMDC && target && GetObjectW(target, sizeof bm, &bm);
    const uint32_t depth = memory ? bm.bmBitsPixel : static_cast<uint32_t>(GetDeviceCaps(dc, BITSPIXEL));
    Key.insert(Key.end(), {memory, depth, memory && bm.bmBits, static_cast<uint32_t>(w), static_cast<uint32_t>(h)});
    auto hit = std::find_if(FLooks.begin(), FLooks.end(), [&](const TLook& l) { return l.Key == Key; });
    if (hit != FLooks.end()) {
        std::rotate(FLooks.begin(), hit, hit + 1);
    } else {
        HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
        if (!bmp) return false;
        // A paint that raises (a picture without memory) keeps no look.
        try {
            TMemoryDC into(bmp, dc);
            if (!into.Handle()) {
                DeleteObject(bmp);
                return false;
            }
            TCanvas canvas;
            canvas.SetHandle(into.Handle());
            TScopeExit release([&] { canvas.SetHandle(nullptr); });
            Paint(&canvas);
            GdiFlush();
        } catch (...) {
            DeleteObject(bmp);
            throw;
        }
        if (FLooks.size() >= FCapacity) {
            DeleteObject(FLooks.back().Bitmap);
            FLooks.pop_back();
        }
        FLooks.insert(FLooks.begin(), TLook{std::move(Key), bmp});
    }
    const HBITMAP look = FLooks.front().Bitmap;
    if (!FCopyDC) FCopyDC = std::make_unique<TMemoryDC>(HBITMAP{}, dc);
    if (TMemoryDC::TSelection selected(*FCopyDC, look); selected)
        return BitBlt(dc, R.Left, R.Top, w, h, FCopyDC->Handle(), 0, 0, SRCCOPY);
    // A look made for another device than the kept context's.
    TMemoryDC from(look, dc);
    return from.Handle() && BitBlt(dc, R.Left, R.Top, w, h, from.Handle(), 0, 0, SRCCOPY);
}
