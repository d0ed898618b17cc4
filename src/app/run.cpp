#include "app/run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/dump.h"
#include "app/options.h"
#include "export/export.h"
#include "pc/data_files.h"
#include "pc/file_io.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace app {
using namespace pc;
namespace {

// Reports are written at the end; find out now whether they can be. A path
// written in place (a pipe, a terminal) is not opened twice.
bool CheckWritable(const std::string& path, std::string& error) {
    if (path.empty()) return true;
    if (std::filesystem::is_directory(path)) {
        error = "glimmox: cannot write " + path + ": " + std::strerror(EISDIR);
        return false;
    }
    if (WrittenInPlace(path)) return true;
    OutputFile probe;
    const bool ok = OpenOutput(probe, path);
    if (!ok) error = "glimmox: " + OutputFailure(probe);
    AbandonOutput(probe);
    return ok;
}

bool ChoosePresenter(const HostOptions& options, const Presenter*& chosen, std::string& error) {
    chosen = nullptr;
    switch (options.display) {
    case DisplayKind::HEADLESS:
        return true;
    case DisplayKind::WINDOW:
    case DisplayKind::TERMINAL: {
        const char* name = options.display == DisplayKind::WINDOW ? "window" : "terminal";
        chosen = FindPresenter(name);
        if (!chosen) error = std::string("glimmox: this build has no ") + name + " presenter";
        return chosen != nullptr;
    }
    case DisplayKind::AUTOMATIC:
        for (const char* name : {"window", "terminal", "web"}) {  // a build has the ones it has
            const Presenter* p = FindPresenter(name);
            if (p && p->available && p->available()) {
                chosen = p;
                return true;
            }
        }
        error =
            "glimmox: nowhere to show the magazine (no window system answers and this is not a "
            "terminal); to run it without a screen use --display=headless";
        return false;
    }
    return false;
}

void WriteReports(const Machine& m, bool keysUsedUp, int exitCode) {
    std::string error;
    if (!m.options.dumpPath.empty() &&
        !WriteFileWhole(m.options.dumpPath, DumpJson(m, keysUsedUp, exitCode), &error))
        ReportFailure(error);
    if (!m.options.screenshotPath.empty() && !WriteScreenshot(m, m.options.screenshotPath, 1, &error))
        ReportFailure(error);
}

// The version, and where the data is looked for, first place first.
void PrintVersion() {
    std::printf("glimmox %s (issue #1)\n", GLIMMOX_VERSION);
    std::printf("data files (GLIMMOX1.DAT, GLIMMOX1.S3M%s) are looked for in:\n",
                GalleryStoreIsSeparate() ? ", GLIMMOX1.GAL" : "");
    for (const std::string& place : DataDirectories())
        std::printf("  %s\n", place == "." ? "the current directory" : place.c_str());
    if (!GalleryStoreIsSeparate())
        std::printf("the gallery is kept at the end of %s\n", ProgramFilePath().c_str());
}

}  // namespace

int Run(int argc, char** argv, void (*magazine)()) {
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        PrintVersion();
        return 0;
    }
    if (!options.exportDir.empty()) return exports::RunExport(options);
    const Presenter* presenter = nullptr;
    for (const std::string* path :
         {&options.dumpPath, &options.screenshotPath, &options.tracePath, &options.audioPath})
        if (!CheckWritable(*path, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    if (!ChoosePresenter(options, presenter, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options.clock == ClockKind::DEFAULT) options.clock = presenter ? ClockKind::REAL : ClockKind::VIRTUAL;
    InitMachine(options);
    Machine& m = TheMachine();
    m.writeReports = WriteReports;
    if (!options.tracePath.empty() && !OpenTrace(m.trace, options.tracePath)) {
        std::fprintf(stderr, "glimmox: %s\n", OutputFailure(m.trace.out).c_str());
        return 2;
    }
    CatchEndSignals();  // before the presenter opens: its opening may wait for the terminal's answers
    if (presenter) {
        if (!presenter->open(m, error)) {
            std::fprintf(stderr, "glimmox: %s\n", error.c_str());
            std::string ignored;
            CloseTrace(m.trace, ignored);
            return 2;
        }
        m.presenter = presenter;
        m.moreKeysMayCome = true;
        // The window's or the terminal's opening is not the magazine's time:
        // the first waits must not be shortened to make up for it.
        ResyncClock(m.clock);
    }
    magazine();
    EndRun(false, 0);
}

}  // namespace app
