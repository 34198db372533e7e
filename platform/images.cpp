// Pictures (frames cut from PNG strips) and pixmaps (screen captures and raw pixel blocks).
// A picture's frames are pixel blocks the drawing reads directly, so a pixel written through a
// locked frame shows in the next draw.
#include "platform/core.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pl {

namespace core {

    // Each call adds one to a counter shared by all callers and returns the new value, so the
    // first serial is 1 and 0 never comes from here.
    uint64_t BufSerial::next()
    {
        static std::atomic<uint64_t> count { 0 };
        return ++count;
    }

    // The cached flags are recomputed only when the version or the pixel count has changed since
    // the last look. One pass ANDs and ORs every pixel: the top byte of the AND is 255 only if
    // every alpha is 255, and the top byte of the OR is nonzero if any alpha is. For example,
    // 0xFF102030 with 0x80000000 gives AND 0x80…, so not opaque, and OR 0xFF…, so visible. An
    // empty buffer is neither.
    void PixelBuf::refresh() const
    {
        // The size check also catches pixels resized without a version change.
        if (seenVersion_ == version && seenSize_ == px.size())
            return;
        uint32_t all = 0xFFFFFFFFu, any = 0;
        for (uint32_t c : px) {
            all &= c;
            any |= c;
        }
        visible_ = (any >> 24) != 0;
        opaque_ = !px.empty() && (all >> 24) == 255;
        seenVersion_ = version;
        seenSize_ = px.size();
    }

    bool PixelBuf::anyVisible() const
    {
        refresh();
        return visible_;
    }

    bool PixelBuf::opaque() const
    {
        refresh();
        return opaque_;
    }

    namespace {
        std::unordered_map<Image, ImageData> images; // by handle, each at a fixed address
        // A lock pixmap holds the same buffer as its image frame, so writes through it reach the
        // frame.
        std::map<Pixmap, PixelPtr> pixmaps;
        // Handles start at 1 because every loader returns 0 for failure.
        Image nextImage = 1;
        Pixmap nextPixmap = 1;

        // SetMaskKeepsAlpha: masking spares pictures whose file has an alpha channel.
        bool maskKeepsAlpha = false;

        // Whether a PNG file keeps transparency of its own: a colour type with alpha, or a
        // transparent colour (tRNS) before the picture data.
        bool fileHasAlpha(const std::string& path)
        {
            // A file that cannot be opened counts as having no alpha.
            std::FILE* f = std::fopen(path.c_str(), "rb");
            if (!f)
                return false;
            // The 8-byte signature is followed by the IHDR chunk (4 length, 4 type, 13 data),
            // which puts the colour type at byte 25. Bit 4 of the colour type is the alpha flag in
            // PNG.
            unsigned char head[8 + 25];
            bool alpha = false;
            if (std::fread(head, 1, sizeof head, f) == sizeof head) {
                alpha = (head[25] & 4) != 0;
                // Chunks after the header: length, type, data, CRC.
                unsigned char chunk[8];
                // The loop stops at the first tRNS, at IDAT or IEND, at end of file, or when a
                // seek fails.
                while (!alpha && std::fread(chunk, 1, 8, f) == 8) {
                    const long length
                        = (long(chunk[0]) << 24) | (long(chunk[1]) << 16) | (long(chunk[2]) << 8) | chunk[3];
                    if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || std::memcmp(chunk + 4, "IEND", 4) == 0)
                        break;
                    alpha = std::memcmp(chunk + 4, "tRNS", 4) == 0;
                    // Skips the chunk data plus its 4-byte CRC.
                    if (std::fseek(f, length + 4, SEEK_CUR) != 0)
                        break;
                }
            }
            std::fclose(f);
            return alpha;
        }

        // Only the default value expands to masked and filtered; any other flags pass through
        // unchanged.
        int decodeFlags(int flags) { return flags == DEFAULT_IMAGE_FLAGS ? (MASKEDIMAGE | FILTEREDIMAGE) : flags; }

        // Pixels of exactly the mask colour become transparent (their colour is kept).
        void applyMask(PixelBuf& buf)
        {
            // The key comes from the mask colour in force at load time, so changing it later does
            // not remask images already loaded. For example, mask 255,0,255 gives key 0xFF00FF,
            // and a pixel 0xFFFF00FF becomes 0x00FF00FF.
            const DrawState& s = drawState();
            uint32_t key = (static_cast<uint32_t>(s.maskR) << 16) | (static_cast<uint32_t>(s.maskG) << 8)
                | static_cast<uint32_t>(s.maskB);
            for (uint32_t& c : buf.px)
                if ((c & 0xFFFFFFu) == key)
                    c &= 0xFFFFFFu;
        }

        // Cuts frames left to right, then top to bottom, skipping `first` of them.
        Image makeImage(const PixelBuf& sheet, int fw, int fh, int first, int count, int flags, bool keepAlpha = false)
        {
            flags = decodeFlags(flags);
            // Keeping alpha drops only the mask; filtering still follows the flags.
            if (keepAlpha)
                flags &= ~MASKEDIMAGE;
            if (fw <= 0 || fh <= 0 || first < 0 || count <= 0)
                return 0;
            // Partial cells at the right and bottom edges are ignored. A 100×40 sheet cut into
            // 32×32 frames gives 3 columns and 1 row, so first + count may be at most 3.
            int cols = sheet.w / fw, rows = sheet.h / fh;
            // The sum and product are taken in 64 bits so they cannot overflow int.
            if (static_cast<int64_t>(first) + count > static_cast<int64_t>(cols) * rows)
                return 0;
            ImageData img;
            img.w = fw;
            img.h = fh;
            img.filtered = (flags & FILTEREDIMAGE) != 0;
            // Frames that come out the same (blank cells of a strip, repeated pictures) are kept
            // once; a frame is given its own pixels again when it is locked for writing.
            std::unordered_multimap<size_t, size_t> byContent;
            for (int f = first; f < first + count; ++f) {
                auto buf = std::make_shared<PixelBuf>();
                buf->w = fw;
                buf->h = fh;
                buf->px.resize(static_cast<size_t>(fw) * static_cast<size_t>(fh));
                // With 3 columns, frame 4 starts one frame width across and one frame height down.
                int sx = (f % cols) * fw, sy = (f / cols) * fh;
                for (int y = 0; y < fh; ++y)
                    std::memcpy(&buf->px[static_cast<size_t>(y) * fw],
                        &sheet.px[static_cast<size_t>(sy + y) * sheet.w + sx], sizeof(uint32_t) * fw);
                if (flags & MASKEDIMAGE)
                    applyMask(*buf);
                // Hashing the raw pixel bytes only picks candidates; the byte-for-byte comparison
                // below decides whether two frames really match.
                const size_t key = std::hash<std::string_view> {}(
                    std::string_view(reinterpret_cast<const char*>(buf->px.data()), buf->px.size() * sizeof(uint32_t)));
                auto [it, end] = byContent.equal_range(key);
                for (; it != end; ++it)
                    if (img.frames[it->second]->px == buf->px) {
                        // The duplicate takes the earlier frame's shared buffer, so a use count
                        // above one is how LockImage recognises a shared frame.
                        buf = img.frames[it->second];
                        break;
                    }
                // Only the first frame with a given content is registered, and later duplicates
                // point to it.
                if (it == end)
                    byContent.emplace(key, img.frames.size());
                img.frames.push_back(std::move(buf));
            }
            // There is one lock slot per frame, and 0 means no pixmap has been handed out yet.
            img.locks.assign(img.frames.size(), 0);
            Image h = nextImage++;
            images.emplace(h, std::move(img));
            return h;
        }
    } // namespace

    void giveBackFreedMemory()
    {
#if defined(__GLIBC__)
        // A decoded file is freed in the middle of the heap, among the frames cut from it; the
        // allocator keeps such pages unless asked to return them.
        ::malloc_trim(0);
#endif
    }

    // Returns null for an unknown handle, including 0. The pointer stays valid until the image is
    // freed or all images are reset.
    ImageData* image(Image handle)
    {
        auto it = images.find(handle);
        return it == images.end() ? nullptr : &it->second;
    }

    PixelBuf* frameOf(Image handle, int frame)
    {
        ImageData* img = image(handle);
        if (!img || frame < 0 || frame >= static_cast<int>(img->frames.size()))
            return nullptr;
        return img->frames[static_cast<size_t>(frame)].get();
    }

    PixelPtr pixmapPtr(Pixmap handle)
    {
        auto it = pixmaps.find(handle);
        return it == pixmaps.end() ? nullptr : it->second;
    }

    Pixmap addPixmap(PixelPtr buf)
    {
        Pixmap h = nextPixmap++;
        pixmaps.emplace(h, std::move(buf));
        return h;
    }

    // Also clears the cache of scaled pictures and the alpha setting, and restarts both handle
    // counters at 1.
    void resetImages()
    {
        images.clear();
        pixmaps.clear();
        forgetScaledPictures();
        maskKeepsAlpha = false;
        nextImage = 1;
        nextPixmap = 1;
    }

} // namespace core

using namespace core;

// Affects only pictures loaded afterwards, since keeping alpha is decided when a file is cut into
// frames.
void SetMaskKeepsAlpha(bool keep) { maskKeepsAlpha = keep; }

Image LoadImage(const std::string& path, int flags)
{
    Image h = 0;
    const std::string file = ResolvePath(path);
    if (PixelBuf sheet; loadPng(file, sheet))
        h = makeImage(sheet, sheet.w, sheet.h, 0, 1, flags, maskKeepsAlpha && fileHasAlpha(file));
    // Runs whether or not the load succeeded.
    giveBackFreedMemory(); // the decoded file, once cut into frames
    return h;
}

Image LoadAnimImage(const std::string& path, int frameWidth, int frameHeight, int firstFrame, int frameCount, int flags)
{
    Image h = 0;
    const std::string file = ResolvePath(path);
    if (PixelBuf sheet; loadPng(file, sheet))
        h = makeImage(
            sheet, frameWidth, frameHeight, firstFrame, frameCount, flags, maskKeepsAlpha && fileHasAlpha(file));
    giveBackFreedMemory(); // the decoded strip, once cut into frames
    return h;
}

Image LoadImageFromPixmap(Pixmap pixmap, int flags)
{
    PixelPtr p = pixmapPtr(pixmap);
    if (!p || p->w <= 0 || p->h <= 0)
        return 0;
    // The frame gets its own copy of the pixels, so later writes to the pixmap do not reach the
    // image.
    return makeImage(*p, p->w, p->h, 0, 1, flags);
}

void FreeImage(Image handle)
{
    auto it = images.find(handle);
    if (it == images.end())
        return;
    // Lock pixmaps are removed along with the image, so their handles stop working. A buffer
    // already held elsewhere stays alive through its shared pointer.
    for (Pixmap lock : it->second.locks)
        pixmaps.erase(lock);
    images.erase(it);
}

#ifdef QV_TEST_CONTROLS
int test::LiveImages() { return static_cast<int>(images.size()); }
#endif

int ImageWidth(Image handle)
{
    ImageData* img = image(handle);
    return img ? img->w : 0;
}
int ImageHeight(Image handle)
{
    ImageData* img = image(handle);
    return img ? img->h : 0;
}
int ImageFrames(Image handle)
{
    ImageData* img = image(handle);
    return img ? static_cast<int>(img->frames.size()) : 0;
}

void MidHandleImage(Image handle)
{
    if (ImageData* img = image(handle)) {
        // For odd sizes the handle is fractional; a width of 33 puts it at 16.5.
        img->handleX = static_cast<float>(img->w) / 2.0f;
        img->handleY = static_cast<float>(img->h) / 2.0f;
    }
}

void SetImageHandle(Image handle, float x, float y)
{
    if (ImageData* img = image(handle)) {
        img->handleX = x;
        img->handleY = y;
    }
}

Pixmap LockImage(Image handle, int frame)
{
    ImageData* img = image(handle);
    if (!img || frame < 0 || frame >= static_cast<int>(img->frames.size()))
        return 0;
    Pixmap& lock = img->locks[static_cast<size_t>(frame)];
    // Repeated locks return the same pixmap while it exists. If it was freed with FreePixmap, a
    // new one is made over the same frame.
    if (lock == 0 || !pixmapPtr(lock)) {
        PixelPtr& pixels = img->frames[static_cast<size_t>(frame)];
        // A shared frame is copied first, so writes change only this frame and not its duplicates.
        if (pixels.use_count() > 1) // shared with a frame of the same content
            pixels = std::make_shared<PixelBuf>(*pixels);
        lock = addPixmap(pixels);
    }
    return lock;
}

// Writes go straight into the frame's pixels, so unlocking has nothing to copy back.
void UnlockImage(Image, int) { }

Pixmap CreatePixmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    auto buf = std::make_shared<PixelBuf>();
    buf->w = width;
    buf->h = height;
    // A new pixmap starts fully transparent black.
    buf->px.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return addPixmap(std::move(buf));
}

Pixmap GrabPixmap(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const Display& d = display();
    auto buf = std::make_shared<PixelBuf>();
    buf->w = width;
    buf->h = height;
    // Parts outside the display stay opaque black. With x = -10 and width 30 on a 640-wide
    // display, columns 0–19 of the screen land in columns 10–29 of the pixmap.
    buf->px.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    for (int row = 0; row < height; ++row) {
        int sy = y + row;
        if (sy < 0 || sy >= d.h)
            continue;
        int x0 = std::max(0, x), x1 = std::min(d.w, x + width);
        if (x0 >= x1)
            continue;
        std::memcpy(&buf->px[static_cast<size_t>(row) * width + (x0 - x)], &d.back[static_cast<size_t>(sy) * d.w + x0],
            sizeof(uint32_t) * static_cast<size_t>(x1 - x0));
    }
    return addPixmap(std::move(buf));
}

int PixmapWidth(Pixmap pixmap)
{
    PixelPtr p = pixmapPtr(pixmap);
    return p ? p->w : 0;
}
int PixmapHeight(Pixmap pixmap)
{
    PixelPtr p = pixmapPtr(pixmap);
    return p ? p->h : 0;
}

uint32_t ReadPixel(Pixmap pixmap, int x, int y)
{
    PixelPtr p = pixmapPtr(pixmap);
    // Out-of-range reads return 0, the same value as a transparent black pixel.
    if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h)
        return 0;
    return p->px[static_cast<size_t>(y) * p->w + x];
}

void WritePixel(Pixmap pixmap, int x, int y, uint32_t argb)
{
    PixelPtr p = pixmapPtr(pixmap);
    if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h)
        return;
    p->px[static_cast<size_t>(y) * p->w + x] = argb;
    p->touched();
}

bool SavePixmapPNG(Pixmap pixmap, const std::string& path, int compression)
{
    PixelPtr p = pixmapPtr(pixmap);
    if (!p || path.empty() || FileType(path) == 2)
        return false;
    // The screen capture is written at every transition: replaced whole, but not waited for.
    std::string bytes;
    // Fails if encoding fails or the file cannot be written.
    return encodePng(*p, compression, bytes) && WriteFileAtomic(path, bytes, Sync::None);
}

Pixmap LoadPixmapPNG(const std::string& path)
{
    auto buf = std::make_shared<PixelBuf>();
    // The pixels are kept as decoded; no mask or flags are applied.
    if (!loadPng(ResolvePath(path), *buf))
        return 0;
    return addPixmap(std::move(buf));
}

// An unknown handle is ignored. If a lock pixmap is freed here, the next LockImage of that frame
// makes a new one.
void FreePixmap(Pixmap pixmap) { pixmaps.erase(pixmap); }

} // namespace pl
