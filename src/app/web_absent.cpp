// What the browser edition leaves out, and says so when asked: PNG files
// (the page saves its screenshots from the canvas, F12) and --export, whose
// encoders are not built for WebAssembly.
#include "export/export.h"
#include "pc/message_text.h"
#include "pc/png_file.h"

namespace pc {

bool WritePng(const std::string& path, const uint32_t*, int, int, int, int, std::string* error) {
    if (error)
        *error = "cannot write " + path + ": the browser edition has no PNG output (F12 saves the page's)";
    return false;
}

}  // namespace pc

namespace exports {

int RunExport(const pc::HostOptions&) {
    pc::PrintMessage("--export is not in the browser edition");
    return 2;
}

}  // namespace exports
