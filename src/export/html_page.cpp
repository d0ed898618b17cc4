#include "export/html_page.h"

#include "export/article_html.h"
#include "export/sauce.h"
#include "export/text_file.h"
#include "menus/menu_tables.h"

namespace exports {
namespace {

constexpr int SCREEN_SHOWN_WIDTH = 640;  // the 80 x 25 pictures at 4:3, CSS pixels
constexpr int SCREEN_SHOWN_HEIGHT = 480;

// The text column holds the magazine's 80 columns at 1280 px; on a phone
// the paragraphs reflow and the blocks of columns scroll sideways alone.
const char* const STYLE = R"(
body { background: #000; color: #aaa; margin: 0 auto; max-width: 82ch; padding: 1rem;
  font-family: "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace; font-size: 1rem;
  overflow-wrap: anywhere; }
h1, h2, h3 { font-weight: normal; font-size: 1rem; }
h1 { color: #fff; }
h2 { color: #5ff; margin-top: 3rem; white-space: pre-wrap; }
h3 { color: #fff; }
a { color: #aaa; }
a:hover, a:focus { color: #fff; }
img { display: block; max-width: 100%; height: auto; image-rendering: pixelated; }
figure { margin: 1.5rem 0; }
figcaption { margin-top: .5rem; }
article p { line-height: 1.45; margin: 0 0 1em; }
article p.item { padding-left: 3ch; text-indent: -3ch; }
article p.aside { text-align: right; }
pre { font-family: inherit; font-size: clamp(.75rem, 2.1vw, 1rem); line-height: 1.2; white-space: pre;
  overflow-x: auto; max-width: 100%; margin: 0 0 1em; overflow-wrap: normal; }
ol { list-style: none; padding-left: 0; }
.tall { max-width: 40rem; }
audio { display: block; width: 100%; max-width: 40rem; }
)";

struct Page {
    const PageInput& in;
    std::string html;
};

void ScreenFigure(Page& p, const std::string& name) {
    for (const ScreenPicture& s : *p.in.screens) {
        if (s.name != name) continue;
        p.html += "<figure><img src=\"screens/" + name + "-4x3.png\" width=\"" +
                  std::to_string(SCREEN_SHOWN_WIDTH) + "\" height=\"" + std::to_string(SCREEN_SHOWN_HEIGHT) +
                  "\" alt=\"" + EscapeHtml(s.caption) + "\"><figcaption>" + EscapeHtml(s.caption) +
                  "</figcaption></figure>\n";
    }
}

void GalleryFigure(Page& p, int screen) {
    for (const GalleryPiece& g : p.in.content->gallery) {
        if (g.screen != screen) continue;
        const std::string id = "screen-" + std::to_string(screen);
        p.html += "<figure id=\"" + id + "\" class=\"tall\"><img src=\"screens/" + g.name +
                  ".png\" width=\"640\" height=\"" + std::to_string(g.rows * 16) + "\" alt=\"" +
                  EscapeHtml(g.title) + "\">" + "<figcaption>title (" + EscapeHtml(g.title) +
                  ") written by (" + EscapeHtml(g.credit) + ") &middot; <a href=\"art/" + g.name +
                  ".bin\">.bin</a> <a href=\"art/" + g.name + ".ans\">.ans</a></figcaption></figure>\n";
    }
}

void ArticleBlock(Page& p, const ArticleText& a) {
    p.html += "<article id=\"article-" + std::to_string(a.number) + "\"><h3>" +
              EscapeHtml(Utf8Line(a.title)) + "</h3><p>written by " + EscapeHtml(Utf8Line(a.author)) +
              " &middot; <a href=\"text/" + TextFileName(a) + "\">text</a></p>\n";
    std::vector<std::string> lines;
    for (const std::string& line : a.lines) lines.push_back(Utf8Line(line));
    p.html += ArticleBodyHtml(lines) + "</article>\n";
}

// The item's target on the page: its article, its screen or its section.
std::string ItemLink(const menus::MenuDefinition& menu, int k) {
    const menus::MenuItem& item = menu.items[static_cast<std::size_t>(k)];
    switch (item.action) {
    case menus::ItemAction::READ_ARTICLE:
        return "#article-" + std::to_string(6 * (menu.sectionNumber - 1) + k + 1);
    case menus::ItemAction::SHOW_SCREEN:
        return "#screen-" + std::to_string(item.screen);
    case menus::ItemAction::OPEN_MENU:
        return item.child->sectionNumber == 5 ? "#top-ten-2" : "#section-" + std::to_string(k + 1);
    case menus::ItemAction::PAGE_BACK:
        return "#section-4";
    case menus::ItemAction::LEAVE_MAIN_MENU:
        return "#closing";
    default:
        return "";
    }
}

void ItemList(Page& p, const menus::MenuDefinition& menu) {
    p.html += "<ol>\n";
    for (int k = 0; k < menu.itemCount; ++k) {
        const std::string text = EscapeHtml(menus::ShortText(menu.items[static_cast<std::size_t>(k)]));
        const std::string link = ItemLink(menu, k);
        p.html +=
            link.empty() ? "<li>" + text + "</li>\n" : "<li><a href=\"" + link + "\">" + text + "</a></li>\n";
    }
    p.html += "</ol>\n";
}

void SectionBody(Page& p, const menus::MenuDefinition& menu) {
    for (int k = 0; k < menu.itemCount; ++k) {
        const menus::MenuItem& item = menu.items[static_cast<std::size_t>(k)];
        if (item.action == menus::ItemAction::SHOW_SCREEN) GalleryFigure(p, item.screen);
        if (item.action != menus::ItemAction::READ_ARTICLE) continue;
        for (const ArticleText& a : p.in.content->articles)
            if (a.number == 6 * (menu.sectionNumber - 1) + k + 1) ArticleBlock(p, a);
    }
}

void Sections(Page& p) {
    for (int k = 0; k < 5; ++k) {
        const menus::MenuDefinition& menu = *menus::MAIN_MENU.items[static_cast<std::size_t>(k)].child;
        p.html += "<section id=\"section-" + std::to_string(k + 1) + "\"><h2>" +
                  EscapeHtml(std::string(menu.tickerTitle)) + "</h2>\n";
        ItemList(p, menu);
        if (k == 1) ScreenFigure(p, "reader");
        if (k == 3) {
            ScreenFigure(p, "viewer");
            SectionBody(p, menu);
            p.html += "<h3 id=\"top-ten-2\">the top ten, page 2</h3>\n";
            ItemList(p, menus::TOP_TEN_PAGE_2);
            SectionBody(p, menus::TOP_TEN_PAGE_2);
        } else {
            SectionBody(p, menu);
        }
        p.html += "</section>\n";
    }
}

void MusicPart(Page& p) {
    p.html += "<section id=\"question\"><h2>\"tunez?\" (y/n)</h2>\n";
    ScreenFigure(p, "question");
    p.html += "<p>" + EscapeHtml(p.in.tune.title) + " by " + EscapeHtml(p.in.tune.composer) + ": <a href=\"" +
              p.in.moduleFile + "\">the module</a>, <a href=\"" + p.in.oggFile +
              "\">the tune, once through</a> (Ogg Vorbis, fading out at the end)</p>\n<audio controls "
              "preload=\"none\" src=\"" +
              p.in.oggFile + "\"></audio>\n</section>\n";
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string IndexPage(const PageInput& input) {
    Page p{input, {}};
    const std::string date = IssueDate();
    p.html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>glimmox issue #1</title>\n<style>" +
        std::string(STYLE) + "</style>\n</head>\n<body>\n<header><h1>glimmox issue #1</h1><p>" +
        date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) + "</p></header>\n<main>\n";
    MusicPart(p);
    ScreenFigure(p, "intro");
    p.html += "<section id=\"main-menu\"><h2>" + EscapeHtml(std::string(menus::MAIN_MENU_TITLE)) + "</h2>\n";
    ScreenFigure(p, "menu");
    ItemList(p, menus::MAIN_MENU);
    p.html += "</section>\n";
    Sections(p);
    p.html += "<section id=\"closing\"><h2>the end</h2>\n";
    ScreenFigure(p, "closing");
    p.html += "<p>" + EscapeHtml(input.credits) + "</p>\n</section>\n</main>\n</body>\n</html>\n";
    return p.html;
}

}  // namespace exports
