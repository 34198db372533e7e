// PNG reading and writing through libpng. Pictures come in as ARGB whatever their colour type,
// without gamma changes, so the mask colour matches the file's pixel values exactly.
#include "platform/core.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace pl::core {

namespace {
    struct File {
        FILE* f;
        explicit File(FILE* file)
            : f(file)
        {
        }
        ~File()
        {
            if (f)
                std::fclose(f);
        }
    };

    // A broken picture is reported by the load returning false, not on the console.
    void quietWarning(png_structp, png_const_charp) { }
    [[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

    void appendBytes(png_structp png, png_bytep data, png_size_t size)
    {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
    }
} // namespace

bool acceptedSize(uint32_t w, uint32_t h)
{
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && static_cast<uint64_t>(w) * h <= kMaxPixels;
}

bool loadPng(const std::string& path, PixelBuf& out)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file.f)
        return false;
    unsigned char sig[8];
    if (std::fread(sig, 1, 8, file.f) != 8 || png_sig_cmp(sig, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Kept outside the setjmp frame so nothing of it is lost on a longjmp.
    std::vector<uint32_t>& pixels = out.px;
    std::vector<png_bytep> rows;
    pixels.clear();
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        pixels.clear();
        pixels.shrink_to_fit();
        return false;
    }
    png_init_io(png, file.f);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (!acceptedSize(w, h)) {
        std::fprintf(stderr, "picture %s declares %u by %u pixels: larger than any picture used, not loaded\n",
            path.c_str(), static_cast<unsigned>(w), static_cast<unsigned>(h));
        png_error(png, "size");
    }
    if (depth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png); // bytes B G R A: on a little-endian machine one uint32 0xAARRGGBB
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != w * 4)
        png_error(png, "layout");
    if (passes == 1) {
        // Row by row, so the pixels held never outgrow the data the file really has. Room for
        // up to a million pixels (more than the largest plane strip) is reserved at once, so
        // the rows of the pictures used are not copied again and again as they come in; a
        // larger picture grows as its rows really arrive.
        constexpr size_t kReservedPixels = size_t { 1 } << 20;
        pixels.reserve(std::min(static_cast<size_t>(w) * h, kReservedPixels));
        for (png_uint_32 y = 0; y < h; ++y) {
            pixels.resize(pixels.size() + w);
            png_read_row(png, reinterpret_cast<png_bytep>(&pixels[static_cast<size_t>(y) * w]), nullptr);
        }
    } else {
        // Interlaced: every pass writes into the whole picture.
        pixels.assign(static_cast<size_t>(w) * h, 0);
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = reinterpret_cast<png_bytep>(&pixels[static_cast<size_t>(y) * w]);
        png_read_image(png, rows.data());
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.w = static_cast<int>(w);
    out.h = static_cast<int>(h);
    out.touched();
    return true;
}

bool encodePng(const PixelBuf& buf, int compression, std::string& bytes)
{
    bytes.clear();
    if (buf.w <= 0 || buf.h <= 0)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_const_bytep> rows(static_cast<size_t>(buf.h));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        bytes.clear();
        return false;
    }
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    png_set_compression_level(png, compression < 0 ? 0 : compression > 9 ? 9 : compression);
    png_set_IHDR(png, info, static_cast<png_uint_32>(buf.w), static_cast<png_uint_32>(buf.h), 8,
        PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < buf.h; ++y)
        rows[static_cast<size_t>(y)] = reinterpret_cast<png_const_bytep>(&buf.px[static_cast<size_t>(y) * buf.w]);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace pl::core
