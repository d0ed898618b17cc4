#include "platform/window/window_quick_update.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include "platform/window/window_state.h"

namespace platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib is in the process already (SDL's video driver uses it); its calls
// are looked up there rather than linked.
struct Xlib {
    decltype(&::XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&::XCreateGC) createGC = nullptr;
    decltype(&::XFreeGC) freeGC = nullptr;
    decltype(&::XInitImage) initImage = nullptr;
    decltype(&::XPutImage) putImage = nullptr;
    decltype(&::XFlush) flush = nullptr;
};

struct Quick {
    Xlib x;
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    int depth = 0;
    Visual* visual = nullptr;
};

Quick quick;

template <typename F>
bool Find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

bool FindXlib(Xlib& x) {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return false;
    const bool found = Find(library, "XGetWindowAttributes", x.getWindowAttributes) &&
                       Find(library, "XCreateGC", x.createGC) && Find(library, "XFreeGC", x.freeGC) &&
                       Find(library, "XInitImage", x.initImage) && Find(library, "XPutImage", x.putImage) &&
                       Find(library, "XFlush", x.flush);
    dlclose(library);  // still loaded: SDL holds it
    return found;
}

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
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!s.xDisplay || !SDL_GetWindowWMInfo(s.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Quick q;
    if (!FindXlib(q.x)) return;
    q.display = info.info.x11.display;
    q.window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!q.x.getWindowAttributes(q.display, q.window, &attributes) || !TakesSurfacePixels(attributes)) return;
    q.depth = attributes.depth;
    q.visual = attributes.visual;
    q.gc = q.x.createGC(q.display, q.window, 0, nullptr);
    if (q.gc) quick = q;
#endif
}

void StopQuickUpdates([[maybe_unused]] WindowState& s) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (quick.gc) quick.x.freeGC(quick.display, quick.gc);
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
    if (!quick.x.initImage(&image)) return false;
    quick.x.putImage(quick.display, quick.window, quick.gc, &image, rect.x, rect.y, rect.x, rect.y,
                     static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
    quick.x.flush(quick.display);
    return true;
#else
    return false;
#endif
}

}  // namespace platform
