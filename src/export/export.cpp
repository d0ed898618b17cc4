#include "export/export.h"

#include <unistd.h>

#include <cstdio>
#include <functional>

#include "export/ans_file.h"
#include "export/audio_file.h"
#include "export/bin_file.h"
#include "export/export_folder.h"
#include "export/export_signals.h"
#include "export/html_page.h"
#include "export/indexed_png.h"
#include "export/issue_content.h"
#include "export/manifest_file.h"
#include "export/screen_pictures.h"
#include "export/staged_export.h"
#include "export/text_file.h"
#include "pc/machine.h"
#include "pc/message_text.h"
#include "session/session.h"
#include "shell/credits.h"

namespace exports {
namespace {

constexpr uint8_t START_FADE_SPEED = 3;  // as the music question leaves it
const char* const MODULE_PATH = "music/GLIMMOX1.S3M";
const char* const OGG_PATH = "music/glimmox1.ogg";

// One file of the export: where it goes and how its bytes are made.
struct Job {
    std::string path;
    std::function<bool(std::string& bytes, std::string& error)> make;
};

int Fail(const std::string& line) {
    pc::PrintMessage(line);
    return 1;
}

std::function<bool(std::string&, std::string&)> Bytes(std::function<std::string()> make) {
    return [make](std::string& bytes, std::string&) {
        bytes = make();
        return true;
    };
}

std::vector<Job> PlanJobs(const IssueContent& content, const std::vector<ScreenPicture>& screens,
                          const pc::HostOptions& options) {
    std::vector<Job> jobs;
    for (const ScreenPicture& s : screens) {
        jobs.push_back({"screens/" + s.name + ".png", Bytes([&s] { return EncodePng(s.picture); })});
        jobs.push_back({"screens/" + s.name + "-4x3.png",
                        Bytes([&s] { return EncodePng(FourThreeDouble(s.picture)); })});
    }
    for (const GalleryPiece& g : content.gallery) {
        jobs.push_back(
            {"screens/" + g.name + ".png", Bytes([&g] { return EncodePng(RenderGalleryScreen(g)); })});
        jobs.push_back({"art/" + g.name + ".bin", Bytes([&g] { return BinFile(g); })});
        jobs.push_back({"art/" + g.name + ".ans", Bytes([&g] { return AnsFile(g); })});
    }
    for (const ArticleText& a : content.articles)
        jobs.push_back({"text/" + TextFileName(a), Bytes([&a] { return TextFile(a); })});
    jobs.push_back({MODULE_PATH, Bytes([&content] { return content.module; })});
    jobs.push_back({OGG_PATH, [&content, &options](std::string& bytes, std::string& error) {
                        if (TuneOgg(content.module, options, bytes, error)) return true;
                        error = "cannot render " + std::string(MODULE_PATH) + ": " + error;
                        return false;
                    }});
    jobs.push_back({"index.html", Bytes([&content, &screens] {
                        PageInput page;
                        page.content = &content;
                        page.screens = &screens;
                        page.tune = TagsOfModule(content.module);
                        page.credits = shell::BuildCreditsText();
                        page.moduleFile = MODULE_PATH;
                        page.oggFile = OGG_PATH;
                        return IndexPage(page);
                    })});
    return jobs;
}

struct Progress {
    bool shown = isatty(STDERR_FILENO) == 1;
    std::size_t total = 0;
    void Show(std::size_t done) const {
        if (shown) std::fprintf(stderr, "\rglimmox: exporting, %zu / %zu files", done, total);
    }
    void Clear() const {
        if (shown) std::fprintf(stderr, "\r%60s\r", "");
    }
};

// Every file of the export, in memory; false on a failure or a caught signal.
bool MakeFiles(const pc::HostOptions& options, std::vector<ExportedFile>& files, std::string& error) {
    pc::HostOptions machineOptions = options;
    machineOptions.display = "headless";
    machineOptions.clock = pc::ClockKind::VIRTUAL;
    pc::InitMachine(machineOptions);
    session::Session().fadeSpeed = START_FADE_SPEED;
    IssueContent content;
    if (!LoadIssueContent(content, error)) return false;
    const std::vector<ScreenPicture> screens = RenderBuiltInScreens();
    const std::vector<Job> jobs = PlanJobs(content, screens, options);
    Progress progress;
    progress.total = jobs.size() + 1;
    for (const Job& job : jobs) {
        ExportedFile file{job.path, {}};
        if (CaughtSignal() || !job.make(file.bytes, error)) {
            progress.Clear();
            return false;
        }
        files.push_back(std::move(file));
        progress.Show(files.size());
    }
    files.push_back({MANIFEST_NAME, ManifestFile(files)});
    progress.Show(files.size());
    progress.Clear();
    return true;
}

// After a failure or a caught signal: nothing of the export is left.
int Abandoned(ExportFolder& folder, const std::string& error) {
    CloseFolder(folder, true);
    return CaughtSignal() ? 128 + CaughtSignal() : Fail(error);
}

}  // namespace

int RunExport(const pc::HostOptions& options) {
    const ExportSignals signals;
    ExportFolder folder;
    folder.dir = options.exportDir;
    folder.force = options.force;
    std::string error;
    std::vector<ExportedFile> files;
    if (!InspectFolder(folder, error) || !MakeFiles(options, files, error)) return Abandoned(folder, error);
    Staging staging{folder.dir, {}, {}};
    if (!OpenFolder(folder, error) || !StageFiles(staging, files, error) ||
        !CommitStaged(staging, files, folder.earlierFiles, error))
        return Abandoned(folder, error);
    CloseFolder(folder, false);
    std::size_t bytes = 0;
    for (const ExportedFile& f : files) bytes += f.bytes.size();
    std::printf("glimmox: exported %zu files, %zu bytes, to %s\n", files.size(), bytes,
                pc::EscapedForMessage(folder.dir).c_str());
    return CaughtSignal() ? 128 + CaughtSignal() : 0;
}

}  // namespace exports
