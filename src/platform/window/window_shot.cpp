#include "platform/window/window_shot.h"

#include <cstdio>
#include <filesystem>

#include "pc/device.h"
#include "pc/png_file.h"
#include "pc/render.h"
#include "platform/window/window_scaler.h"

namespace platform {
using namespace pc;

std::string FreeScreenshotName(const std::string& directory) {
    for (int n = 1; n < 100000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "glimmox-%03d.png", n);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(directory) / name, error) && !error) return name;
    }
    return "";
}

std::string SaveScreenshot(const TextDevice& device, bool cursorOn, bool blinkOn) {
    std::vector<uint32_t> frame;
    RenderDevice(device, frame, blinkOn, cursorOn);
    const int width = FrameWidth(device.cellWidth);
    const int outWidth = 2 * width, outHeight = outWidth * 3 / 4;
    Scaler scaler;
    PrepareScaler(scaler, width, FRAME_HEIGHT, outWidth, outHeight);
    std::vector<uint32_t> picture(static_cast<std::size_t>(outWidth) * outHeight);
    ScaleRegion(scaler, frame.data(), picture.data(), outWidth, 0, 0, outWidth, outHeight);
    const std::string name = FreeScreenshotName(".");
    if (name.empty() || !WritePng(name, picture.data(), outWidth, outHeight)) return "";
    return name;
}

}  // namespace platform
