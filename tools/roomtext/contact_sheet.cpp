#include "contact_sheet.h"
#include "room_text.h"

#include <png.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace roomtext {

namespace {

    struct Picture {
        int w = 0, h = 0;
        std::vector<uint32_t> px; // 0xAARRGGBB
        uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    };

    bool readPng(const fs::path& path, Picture& pic)
    {
        png_image img {};
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&img, path.c_str()))
            return false;
        img.format = PNG_FORMAT_BGRA; // little-endian BGRA bytes are 0xAARRGGBB words
        pic.w = static_cast<int>(img.width);
        pic.h = static_cast<int>(img.height);
        pic.px.assign(static_cast<size_t>(pic.w) * pic.h, 0);
        if (!png_image_finish_read(&img, nullptr, pic.px.data(), 0, nullptr)) {
            png_image_free(&img);
            return false;
        }
        return true;
    }

    bool writePng(const std::string& path, const Picture& pic)
    {
        png_image img {};
        img.version = PNG_IMAGE_VERSION;
        img.width = static_cast<png_uint_32>(pic.w);
        img.height = static_cast<png_uint_32>(pic.h);
        img.format = PNG_FORMAT_BGRA;
        return png_image_write_to_file(&img, path.c_str(), 0, pic.px.data(), 0, nullptr) != 0;
    }

    void blend(uint32_t& dst, uint32_t src)
    {
        uint32_t a = src >> 24;
        if (a == 0)
            return;
        auto mix = [&](int shift) {
            uint32_t s = (src >> shift) & 255, d = (dst >> shift) & 255;
            return ((s * a + d * (255 - a)) / 255) << shift;
        };
        dst = 0xff000000u | mix(16) | mix(8) | mix(0);
    }

    // Flat colours by kind, for a strip that is not there.
    uint32_t flatColour(int plane, int v)
    {
        if (plane == 1)
            return v < 128 ? 0xff5a5a6eu : 0xff1e1e28u;
        if (v == 0)
            return 0;
        if (plane == 2) {
            if (v == 1 || v == 2)
                return 0xff30c0ffu; // teleporter
            if (v == 3 || v == 4 || v == 10 || v == 150)
                return 0xff40ff40u; // exit
            if (v == 5 || v == 6)
                return 0xffff8020u; // weapon item
            if (v == 7 || v == 8)
                return 0xffffff30u; // chip
            if (v == 9)
                return 0xffff30ffu; // checkpoint
            if (v >= 256 && v <= 290)
                return 0xffc0a060u; // one-way platform
            return 0xffa06040u; // blocks and the rest
        }
        if (plane == 3)
            return 0xc0e0e0e0u;
        return 0x80ffffffu;
    }

    void drawCell(Picture& out, int ox, int oy, const Picture* strip, int plane, int v)
    {
        const int size = 48;
        if (strip && strip->w >= size) {
            int cols = strip->w / size;
            int frames = cols * (strip->h / size);
            if (v < 0 || v >= frames)
                return;
            int sx = (v % cols) * size, sy = (v / cols) * size;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    uint32_t s = strip->at(sx + x, sy + y);
                    uint32_t& d = out.px[static_cast<size_t>(oy + y) * out.w + ox + x];
                    if (plane == 1)
                        d = s | 0xff000000u;
                    else
                        blend(d, s);
                }
            return;
        }
        uint32_t c = flatColour(plane, v);
        int inset = plane == 1 ? 0 : plane == 2 ? 8 : plane == 3 ? 14 : 20;
        for (int y = inset; y < size - inset; ++y)
            for (int x = inset; x < size - inset; ++x)
                blend(out.px[static_cast<size_t>(oy + y) * out.w + ox + x], c);
    }

} // namespace

bool writeContactSheet(
    const std::string& levelDir, const std::string& pictureDir, const std::string& outPng, std::string& error)
{
    struct Found {
        int x, y;
        Room room;
    };
    std::vector<Found> found;
    static const std::regex name("x(-?[0-9]+)y(-?[0-9]+)\\.txt");
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(levelDir, ec)) {
        std::smatch m;
        std::string n = f.path().filename().string();
        if (!f.is_regular_file() || !std::regex_match(n, m, name))
            continue;
        std::string text;
        if (!readFile(f.path().string(), text)) {
            error = "cannot read " + f.path().string();
            return false;
        }
        found.push_back({ std::stoi(m[1]), std::stoi(m[2]), parseRoomFile(text) });
    }
    if (ec || found.empty()) {
        error = "no room files in " + levelDir;
        return false;
    }
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const auto& f : found) {
        minX = std::min(minX, f.x);
        maxX = std::max(maxX, f.x);
        minY = std::min(minY, f.y);
        maxY = std::max(maxY, f.y);
    }
    if (maxX - minX > 40 || maxY - minY > 40) {
        error = "the rooms of " + levelDir + " spread over more than 40 rooms";
        return false;
    }

    Picture strips[5];
    bool have[5] = {};
    for (int p = 1; p <= 4; ++p)
        have[p] = readPng(fs::path(pictureDir) / ("PLAN" + std::to_string(p) + ".png"), strips[p]);

    const int roomW = kColumns * 48, roomH = kRows * 48, gap = 16;
    Picture full;
    full.w = (maxX - minX + 1) * (roomW + gap) + gap;
    full.h = (maxY - minY + 1) * (roomH + gap) + gap;
    full.px.assign(static_cast<size_t>(full.w) * full.h, 0xff404040u);
    for (const auto& f : found) {
        int rx = gap + (f.x - minX) * (roomW + gap), ry = gap + (f.y - minY) * (roomH + gap);
        static const int blockOf[5] = { 0, Plane1, Plane2, Plane3, Plane4 };
        for (int p = 1; p <= 4; ++p)
            for (int k = 1; k <= kCells; ++k)
                drawCell(full, rx + ((k - 1) % kColumns) * 48, ry + ((k - 1) / kColumns) * 48,
                    have[p] ? &strips[p] : nullptr, p, f.room.at(blockOf[p], k));
    }

    // Half size: each output pixel is the mean of a 2 by 2 block.
    Picture half;
    half.w = full.w / 2;
    half.h = full.h / 2;
    half.px.resize(static_cast<size_t>(half.w) * half.h);
    for (int y = 0; y < half.h; ++y)
        for (int x = 0; x < half.w; ++x) {
            uint32_t sum[3] = {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    uint32_t c = full.at(2 * x + dx, 2 * y + dy);
                    sum[0] += (c >> 16) & 255;
                    sum[1] += (c >> 8) & 255;
                    sum[2] += c & 255;
                }
            half.px[static_cast<size_t>(y) * half.w + x]
                = 0xff000000u | (sum[0] / 4) << 16 | (sum[1] / 4) << 8 | sum[2] / 4;
        }
    if (!writePng(outPng, half)) {
        error = "cannot write " + outPng;
        return false;
    }
    return true;
}

} // namespace roomtext
