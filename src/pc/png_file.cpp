#include "pc/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "pc/file_io.h"

namespace pc {
namespace {

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// libpng's own handlers print a line of their own ("libpng error: Write
// Error"); the caller's one line says what failed.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool WriteRows(std::FILE* file, const uint32_t* pixels, int width, int height, int scaleX, int scaleY) {
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!writer.png) return false;
    writer.info = png_create_info_struct(writer.png);
    if (!writer.info) return false;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * scaleX * 3);
    if (setjmp(png_jmpbuf(writer.png))) return false;
    png_init_io(writer.png, file);
    png_set_IHDR(writer.png, writer.info, width * scaleX, height * scaleY, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    for (int y = 0; y < height; ++y) {
        png_byte* out = row.data();
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            for (int s = 0; s < scaleX; ++s) {
                *out++ = static_cast<png_byte>(p >> 16);
                *out++ = static_cast<png_byte>(p >> 8);
                *out++ = static_cast<png_byte>(p);
            }
        }
        for (int s = 0; s < scaleY; ++s) png_write_row(writer.png, row.data());
    }
    png_write_end(writer.png, nullptr);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int scaleX, int scaleY,
              std::string* error) {
    OutputFile out;
    bool ok = OpenOutput(out, path);
    if (ok && !WriteRows(out.file, pixels, width, height, scaleX, scaleY)) {
        out.error = errno ? errno : EIO;
        ok = false;
    }
    ok = ok && FinishOutput(out);
    if (!ok) {
        AbandonOutput(out);
        if (error) *error = OutputFailure(out);
    }
    return ok;
}

}  // namespace pc
