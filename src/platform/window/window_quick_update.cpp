#include "platform/window/window_quick_update.h"

#include <SDL_syswm.h>

#include "platform/window/window_state.h"

namespace platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct Quick {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    int depth = 0;
    Visual* visual = nullptr;
};

Quick quick;

// The surface's 0x00RRGGBB words are the window's pixels as they are.
bool TakesSurfacePixels(const XWindowAttributes& a) {
    return a.depth == 24 && a.visual && a.visual->red_mask == 0xFF0000 && a.visual->green_mask == 0x00FF00 &&
           a.visual->blue_mask == 0x0000FF;
}
#endif

}  // namespace

void StartQuickUpdates([[maybe_unused]] WindowState& s) {
#if defined(SDL_VIDEO_DRIVER_X11)
    StopQuickUpdates(s);
    if (!s.xDisplay) return;  // not on X
    Quick q;
    q.display = static_cast<Display*>(s.xDisplay);
    q.window = s.xWindow;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(q.display, q.window, &attributes) || !TakesSurfacePixels(attributes)) return;
    q.depth = attributes.depth;
    q.visual = attributes.visual;
    q.gc = XCreateGC(q.display, q.window, 0, nullptr);
    if (q.gc) quick = q;
#endif
}

void StopQuickUpdates([[maybe_unused]] WindowState& s) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (quick.gc) XFreeGC(quick.display, quick.gc);
    quick = Quick{};
#endif
}

bool QuickUpdate([[maybe_unused]] const WindowState& s, [[maybe_unused]] const SDL_Rect& rect) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const SDL_Surface* surface = s.surface;
    if (!quick.gc || s.canvas || !surface || surface->format->BytesPerPixel != 4) return false;
    XImage image{};
    image.width = surface->w;
    image.height = surface->h;
    image.format = ZPixmap;
    image.data = static_cast<char*>(surface->pixels);
    image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = quick.depth;
    image.bytes_per_line = surface->pitch;
    image.bits_per_pixel = 32;
    image.red_mask = quick.visual->red_mask;
    image.green_mask = quick.visual->green_mask;
    image.blue_mask = quick.visual->blue_mask;
    if (!XInitImage(&image)) return false;
    XPutImage(quick.display, quick.window, quick.gc, &image, rect.x, rect.y, rect.x, rect.y,
              static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
    XFlush(quick.display);
    return true;
#else
    return false;
#endif
}

}  // namespace platform
