// Stand-in until the article reader lands.
#include "viewers/article_reader.h"

#include "shell/session.h"

namespace viewers {

void ShowArticle() {
    shell::Session().lastKey = 0;
}

}  // namespace viewers
