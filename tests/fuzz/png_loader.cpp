// Fuzz target: a picture file of any content, loaded as the programs load their pictures: as a
// picture, as a strip of 48 by 48 frames, and as a pixmap. A load gives nothing or a picture
// of the size the file declares, each pixel readable.
#include "fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::work_dir(), pl::CreateDir("sprites"));
    (void)ready;
    // A fresh layer for every input drops the pictures of the one before.
    pl::Init(pl::Backend::Headless);
    fuzz::write_file("sprites/pic.png", fuzz::bytes(data, size));

    pl::SetMaskColor(255, 0, 255);
    if (pl::Image image = pl::LoadImage("sprites\\PIC.png")) {
        if (pl::ImageWidth(image) <= 0 || pl::ImageHeight(image) <= 0 || pl::ImageFrames(image) != 1)
            fuzz::fail("a picture loaded with no size");
        pl::Graphics(64, 64);
        pl::MidHandleImage(image);
        pl::DrawImage(image, 32, 32);
    }
    if (pl::Image strip = pl::LoadAnimImage("sprites\\pic.png", 48, 48, 0, 2)) {
        if (pl::ImageWidth(strip) != 48 || pl::ImageHeight(strip) != 48 || pl::ImageFrames(strip) != 2)
            fuzz::fail("a strip loaded with other frames than asked");
        pl::ReadPixel(pl::LockImage(strip, 1), 47, 47);
    }
    if (pl::Pixmap pixmap = pl::LoadPixmapPNG("sprites\\pic.png")) {
        const int w = pl::PixmapWidth(pixmap), h = pl::PixmapHeight(pixmap);
        if (w <= 0 || h <= 0)
            fuzz::fail("a pixmap loaded with no size");
        pl::ReadPixel(pixmap, w - 1, h - 1);
        pl::FreePixmap(pixmap);
    }
    return 0;
}
