// index.html: the whole issue on one static page, in the magazine's order
// and colours, pictures beside it in screens/.
#pragma once

#include <string>
#include <vector>

#include "export/audio_file.h"
#include "export/issue_content.h"
#include "export/screen_pictures.h"

namespace exports {

struct PageInput {
    const IssueContent* content = nullptr;
    const std::vector<ScreenPicture>* screens = nullptr;
    TuneTags tune;
    std::string credits;
    std::string moduleFile;  // relative paths of the music files
    std::string oggFile;
};

std::string IndexPage(const PageInput& input);

// Text for HTML: & < > and " as references.
std::string EscapeHtml(const std::string& text);

}  // namespace exports
