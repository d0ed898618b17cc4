#include "export/export.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "export/ans_file.h"
#include "export/audio_file.h"
#include "export/bin_file.h"
#include "export/html_page.h"
#include "export/indexed_png.h"
#include "export/issue_content.h"
#include "export/manifest_file.h"
#include "export/screen_pictures.h"
#include "export/text_file.h"
#include "pc/file_io.h"
#include "pc/machine.h"
#include "session/session.h"
#include "shell/credits.h"

namespace exports {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t START_FADE_SPEED = 3;  // as the music question leaves it
const char* const MODULE_PATH = "music/GLIMMOX1.S3M";
const char* const OGG_PATH = "music/glimmox1.ogg";
const char* const FOLDERS[] = {"screens", "art", "text", "music"};

// One file of the export: where it goes and how its bytes are made.
struct Job {
    std::string path;
    std::function<bool(std::string& bytes, std::string& error)> make;
};

int Fail(const std::string& line) {
    std::fprintf(stderr, "glimmox: %s\n", line.c_str());
    return 1;
}

// An empty or new folder, or one that holds an earlier export; anything
// else only with --force.
bool FolderUsable(const std::string& dir, bool force, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (!fs::exists(status)) return true;
    if (!fs::is_directory(status)) {
        error = "cannot export to " + dir + ": it is not a folder";
        return false;
    }
    const bool empty = fs::is_empty(dir, ec);
    if (ec) {
        error = "cannot export to " + dir + ": " + ec.message();
        return false;
    }
    if (empty || force || fs::is_regular_file(fs::path(dir) / MANIFEST_NAME, ec)) return true;
    error = "cannot export to " + dir + ": the folder is not empty and holds no earlier export (no " +
            MANIFEST_NAME + "); --force writes into it all the same";
    return false;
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

bool WriteAll(const std::string& dir, const std::vector<ExportedFile>& files, std::string& error) {
    std::error_code ec;
    for (const char* folder : FOLDERS) {
        const fs::path path = fs::path(dir) / folder;
        if (!fs::create_directories(path, ec) && ec) {
            error = "cannot create " + path.string() + ": " + ec.message();
            return false;
        }
    }
    for (const ExportedFile& f : files) {
        const std::string path = (fs::path(dir) / f.path).string();
        errno = 0;
        if (!pc::WriteFileWhole(path, f.bytes)) {
            error = "cannot write " + path + ": " + std::strerror(errno ? errno : EIO);
            return false;
        }
    }
    return true;
}

}  // namespace

int RunExport(const pc::HostOptions& options) {
    const std::string& dir = options.exportDir;
    std::string error;
    if (!FolderUsable(dir, options.force, error)) return Fail(error);
    pc::HostOptions machineOptions = options;
    machineOptions.display = "headless";
    machineOptions.clock = pc::ClockKind::VIRTUAL;
    pc::InitMachine(machineOptions);
    session::Session().fadeSpeed = START_FADE_SPEED;
    IssueContent content;
    if (!LoadIssueContent(content, error)) return Fail(error);
    const std::vector<ScreenPicture> screens = RenderBuiltInScreens();
    const std::vector<Job> jobs = PlanJobs(content, screens, options);
    Progress progress;
    progress.total = jobs.size() + 1;
    std::vector<ExportedFile> files;
    for (const Job& job : jobs) {
        ExportedFile file{job.path, {}};
        if (!job.make(file.bytes, error)) {
            progress.Clear();
            return Fail(error);
        }
        files.push_back(std::move(file));
        progress.Show(files.size());
    }
    files.push_back({MANIFEST_NAME, ManifestFile(files)});
    const bool written = WriteAll(dir, files, error);
    progress.Show(files.size());
    progress.Clear();
    if (!written) return Fail(error);
    std::size_t bytes = 0;
    for (const ExportedFile& f : files) bytes += f.bytes.size();
    std::printf("glimmox: exported %zu files, %zu bytes, to %s\n", files.size(), bytes, dir.c_str());
    return 0;
}

}  // namespace exports
