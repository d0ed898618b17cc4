// An article's lines on the export's page: what reflows as paragraphs and
// what stays as it is, on a small article with one block of each kind.
#include <gtest/gtest.h>

#include "export/article_html.h"

namespace {

TEST(ExportArticleHtml, RunningTextReflowsAndColumnsStayAsTheyAre) {
    // Each block is there to trigger one rule, and empty lines part most of them. Two places have
    // no such gap: the text under the underlined heading follows directly, and the second speaker
    // comes right after the first, so the split there must come from the lines themselves. The
    // shades and the double blank after a full stop are near misses, which must not turn prose
    // into a drawing or a table.
    const std::vector<std::string> lines = {
        "      █▀▄ ▄▀▄ █   logo",                                                 // a drawing
        "      █▀  █▀█ █",                                                        //
        "",                                                                       //
        "  the running text of the article, wrapped at the width of the reader",  // prose
        "  and going on for a second line.  two blanks after a <sentence>.",      //
        "",                                                                       //
        "  the shades ░ and ▒ in running text are still running text, as long",   // prose
        "  as they are only a few.",                                              //
        "",                                                                       //
        "     3c8h   write index",                                                // a table
        "     3c9h   data",                                                       //
        "",                                                                       //
        "  nyx ........ editor",                                                  // a leader
        "",                                                                       //
        "   - one item that goes on",                                             // a list
        "     under its first word",                                              //
        "   - another item",                                                      //
        "",                                                                       //
        "  a heading",                                                            // an underline
        "  ─────────",                                                            //
        "  text right under its heading.",                                        //
        "",                                                                       //
        "  fennel: a question?",                                                  // speakers
        "  kwazi: an answer that goes",                                           //
        "         on under the name.",                                            //
        "",                                                                       //
        " ■ a square bullet",                                                     //
        "",                                                                       //
        "                                             nyx/gmx, editor",           // a signature
    };
    const std::string html = exports::ArticleBodyHtml(lines);
    // Preformatted blocks lose two columns of margin: the logo's indent goes from 6 to 4, the
    // table's from 5 to 3. The table and the leader line are neighbours of the same kind and share
    // one block, with the empty line kept between them. In reflowed text a wrapped line joins the
    // one before it with a single blank, as in "goes on under its first word", and angle brackets
    // are escaped. A new dash or speaker name starts its own item, and the far-right signature
    // becomes an aside.
    const std::string expected =
        "<pre>    █▀▄ ▄▀▄ █   logo\n    █▀  █▀█ █\n</pre>\n"
        "<p>the running text of the article, wrapped at the width of the reader and going on for a second "
        "line.  two blanks after a &lt;sentence&gt;.</p>\n"
        "<p>the shades ░ and ▒ in running text are still running text, as long as they are only a few.</p>\n"
        "<pre>   3c8h   write index\n   3c9h   data\n\nnyx ........ editor\n</pre>\n"
        "<p class=\"item\">- one item that goes on under its first word</p>\n"
        "<p class=\"item\">- another item</p>\n"
        "<pre>a heading\n─────────\n</pre>\n"
        "<p>text right under its heading.</p>\n"
        "<p class=\"item\">fennel: a question?</p>\n"
        "<p class=\"item\">kwazi: an answer that goes on under the name.</p>\n"
        "<p class=\"item\">■ a square bullet</p>\n"
        "<p class=\"aside\">nyx/gmx, editor</p>\n";
    // Compares the whole string, so the order of the blocks and the line break after each one are
    // part of what is checked.
    EXPECT_EQ(html, expected);
}

}  // namespace
