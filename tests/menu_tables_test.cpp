// The menu texts: the exact widths the list area relies on, and the top
// ten's captions as the gallery sources name them.
#include "menus/menu_tables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pictures/picture.h"
#include "support/run_glimmox.h"

using namespace menus;

namespace {

// A list is written over the one before it without clearing the rows first, so each text carries
// enough blanks to cover what may stand there.
TEST(MenuTables, ListTextsCoverWhatAnyOtherListLeaves) {
    for (const MenuDefinition* menu : {&MAIN_MENU, &INTRODUCTION_MENU, &ARTICLES_MENU, &REVIEWS_MENU,
                                       &TOP_TEN_PAGE_1, &TOP_TEN_PAGE_2, &CONFIGURE_MENU}) {
        for (int k = 1; k <= menu->itemCount; ++k) {
            const MenuItem& item = menu->items[k - 1];
            // This item's text contains the current speed and has no fixed form to compare.
            if (item.action == ItemAction::STEP_FADE_SPEED) continue;
            const std::string list = ListText(item), shortText = ShortText(item);
            SCOPED_TRACE(shortText);
            EXPECT_EQ(list.rfind(shortText, 0), 0u) << "the list text starts with the short text";
            // From the end of the short text on, nothing but blanks may follow.
            EXPECT_EQ(list.find_first_not_of(' ', shortText.size()), std::string::npos);
            // Most rows need 13, the length of "text mode art". The first main menu row needs 14
            // to cover "turn music off" on the way back from the configure menu, and that item
            // itself carries one blank more.
            const std::size_t width = menu == &MAIN_MENU && k == 1        ? 14
                                      : menu == &CONFIGURE_MENU && k == 1 ? 15
                                                                          : 13;
            EXPECT_EQ(list.size(), width);
        }
    }
}

TEST(MenuTables, TitlesHaveTheirFixedLengths) {
    const std::size_t articles[] = {13, 8, 12, 11, 13}, reviews[] = {3, 5, 6, 7, 8};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(ShortText(ARTICLES_MENU.items[k - 1]).size(), articles[k - 1]);
        EXPECT_EQ(ShortText(REVIEWS_MENU.items[k - 1]).size(), reviews[k - 1]);
    }
    // 26 characters fill columns 55 to 80, so a new title replaces the old one completely.
    for (int section : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(SectionTitle(section).size(), 26u);
    EXPECT_EQ(INTRODUCTION_MENU.items[1].credit.size(), 9u);
}

TEST(MenuTables, TopTenMatchesTheGallerySources) {
    const std::size_t names[] = {11, 12, 11, 11, 12, 10, 12, 10, 12, 11};
    const std::size_t credits[] = {17, 15, 17, 15, 19, 15, 16, 17, 14, 20};
    std::map<int, pictures::Picture> sources;
    for (const auto& entry :
         std::filesystem::directory_iterator(testing_support::SourceDir() + "/content/gallery")) {
        if (entry.path().extension() != ".pic") continue;
        pictures::Picture picture;
        std::string error;
        ASSERT_TRUE(pictures::LoadPicture(entry.path().string(), picture, error)) << error;
        // The first two characters of the file name are the entry number, so a name starting with
        // 07 is stored under 7. std::stoi throws when a name does not begin with a number.
        sources[std::stoi(entry.path().filename().string().substr(0, 2))] = picture;
    }
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("entry " + std::to_string(n));
        // Five entries to a page: entry 7 is on page 2 at index (7 - 1) % 5 = 1.
        const MenuItem& item = (n <= 5 ? TOP_TEN_PAGE_1 : TOP_TEN_PAGE_2).items[(n - 1) % 5];
        EXPECT_EQ(item.action, ItemAction::SHOW_SCREEN);
        EXPECT_EQ(item.screen, n);
        EXPECT_EQ(item.shortText.size(), names[n - 1]);
        EXPECT_EQ(item.title, std::string(item.shortText) + " top ten");
        EXPECT_EQ(item.credit.size(), credits[n - 1]);
        // operator[] adds an empty picture for a missing number, so a lost source file shows up as
        // a caption mismatch.
        EXPECT_EQ(item.shortText, sources[n].caption);
        EXPECT_EQ(item.credit, sources[n].credit);
    }
    // Source 11 is not in the top ten; it belongs to the second introduction entry.
    EXPECT_EQ(INTRODUCTION_MENU.items[1].title, sources[11].caption);
    EXPECT_EQ(INTRODUCTION_MENU.items[1].credit, sources[11].credit);
}

}  // namespace
