#include "app/run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/dump.h"
#include "app/options.h"
#include "app/report_targets.h"
#include "export/export.h"
#include "pc/data_files.h"
#include "pc/file_io.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/message_text.h"
#include "pc/sound_device.h"

namespace app {
using namespace pc;
namespace {

void WriteReports(const Machine& m, bool keysUsedUp, int exitCode) {
    std::string error;
    if (!m.options.dumpPath.empty() &&
        !WriteFileWhole(m.options.dumpPath, DumpJson(m, keysUsedUp, exitCode), &error))
        ReportFailure(error);
    if (!m.options.screenshotPath.empty() && !WriteScreenshot(m, m.options.screenshotPath, 1, &error))
        ReportFailure(error);
}

// The version, and where the data is looked for, first place first.
std::string VersionText() {
    std::string text = std::string("glimmox ") + GLIMMOX_VERSION + " (issue #1)\n";
    text += std::string("data files (GLIMMOX1.DAT, GLIMMOX1.S3M") +
            (GalleryStoreIsSeparate() ? ", GLIMMOX1.GAL" : "") + ") are looked for in:\n";
    for (const std::string& place : DataDirectories())
        text += "  " + (place == "." ? std::string("the current directory") : place) + "\n";
    if (!GalleryStoreIsSeparate()) text += "the gallery is kept at the end of " + ProgramFilePath() + "\n";
    return text;
}

// What went to the standard output must have arrived: a full disk or a
// closed descriptor is an error, as in the standard tools.
int Finished(int status) {
    if (FlushStandardOutput()) return status;
    PrintMessage(StandardOutputFailure());
    return status == 0 ? 1 : status;
}

}  // namespace

int Run(int argc, char** argv, Platforms platforms, void (*magazine)()) {
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, platforms, options, error)) {
        PrintMessage(error);
        return 2;
    }
    if (options.help || options.version) {
        std::fputs((options.help ? HelpText(platforms) : VersionText()).c_str(), stdout);
        return Finished(0);
    }
    if (!options.exportDir.empty()) return Finished(exports::RunExport(options));
    CatchEndSignals();
    if (!CheckReportTargets(options, error)) {
        PrintMessage(error);
        return 2;
    }
    const Platform* platform = ChoosePlatform(platforms, options.display, error);
    if (!platform) {
        PrintMessage(error);
        return 2;
    }
    const Presenter* presenter = platform->presenter;
    if (platform->soundCard) UseSoundCard(*platform->soundCard);
    if (options.clock == ClockKind::DEFAULT) options.clock = presenter ? ClockKind::REAL : ClockKind::VIRTUAL;
    InitMachine(options);
    Machine& m = TheMachine();
    m.writeReports = WriteReports;
    if (!options.tracePath.empty() && !OpenTrace(m.trace, options.tracePath)) {
        if (PendingSignal()) return 128 + PendingSignal();
        PrintMessage(OutputFailure(m.trace.out));
        return 2;
    }
    if (presenter) {
        if (!presenter->open(m, error)) {
            PrintMessage(error);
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
