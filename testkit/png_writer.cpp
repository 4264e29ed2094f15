/*
 * Converts a 16-bit frame to 8-bit RGB and writes it row by row with libpng. The size checks come
 * before the file is opened, so a rejected frame leaves an existing file untouched.
 */
#include "testkit/png_writer.h"

#include <cstdio>
#include <png.h>
#include <vector>

namespace testkit {

namespace {

// Each channel is shifted up with its low bits left at zero, so full white in 565 becomes 248,
// 252, 248 and not 255. In the other layout the top bit is ignored.
void ToRgb(uint16_t pixel, platform::PixelLayout layout, uint8_t* rgb) {
    if (layout == platform::PixelLayout::Rgb565) {
        rgb[0] = static_cast<uint8_t>(((pixel >> 11) & 0x1F) << 3);
        rgb[1] = static_cast<uint8_t>(((pixel >> 5) & 0x3F) << 2);
    } else {
        rgb[0] = static_cast<uint8_t>(((pixel >> 10) & 0x1F) << 3);
        rgb[1] = static_cast<uint8_t>(((pixel >> 5) & 0x1F) << 3);
    }
    rgb[2] = static_cast<uint8_t>((pixel & 0x1F) << 3);
}

} // namespace

bool WriteFramePng(const std::string& path, std::span<const uint16_t> pixels, int width, int height,
                   platform::PixelLayout layout) {
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // The null test must come first, because png_jmpbuf() needs a valid png. libpng reports later
    // errors by jumping back to this point.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are packed without gaps, so width is also the distance between them.
            ToRgb(pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)],
                  layout, &row[static_cast<size_t>(x) * 3]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

} // namespace testkit
