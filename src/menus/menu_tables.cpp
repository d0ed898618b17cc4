/*
 * Holds the whole menu tree as constant data and finds a menu by its section number. Items that
 * open a menu point down to it, and parentMenu points back up, which is the way ReturnToParent
 * follows. The tables use each other only by address, so they can refer to menus defined further
 * down.
 */
#include "menus/menu_tables.h"

#include "menus/menu_engine.h"

namespace menus {
namespace {

using A = ItemAction;

// This and the next three helpers fill a MenuItem by position and leave the fields its action does
// not use null, zero or empty. A change to the order of MenuItem's fields must be made in all
// four.
constexpr MenuItem Article(std::string_view list, std::string_view shortText) {
    return {list, shortText, A::READ_ARTICLE, nullptr, 0, {}, {}};
}

constexpr MenuItem Screen(std::string_view list, std::string_view shortText, uint8_t screen,
                          std::string_view title, std::string_view credit) {
    return {list, shortText, A::SHOW_SCREEN, nullptr, screen, title, credit};
}

constexpr MenuItem Open(std::string_view list, std::string_view shortText, const MenuDefinition* child) {
    return {list, shortText, A::OPEN_MENU, child, 0, {}, {}};
}

constexpr MenuItem Plain(std::string_view list, std::string_view shortText, ItemAction action) {
    return {list, shortText, action, nullptr, 0, {}, {}};
}

}  // namespace

// After the items come the item count, section number, ticker title, parent and parent item. The
// count is written by hand and must match the entries, since DrawItemList blanks the rows beyond
// it. The first text is 14 characters long, one more than the others, which is enough to cover
// "turn music off" when this list replaces the configure menu.
const MenuDefinition MAIN_MENU = {
    {{Open("introduction  ", "introduction", &INTRODUCTION_MENU),
      Open("articles     ", "articles", &ARTICLES_MENU), Open("reviews      ", "reviews", &REVIEWS_MENU),
      Open("the top ten  ", "the top ten", &TOP_TEN_PAGE_1),
      Open("configure    ", "configure", &CONFIGURE_MENU),
      Plain("exit glimmox ", "exit glimmox", A::LEAVE_MAIN_MENU)}},
    6,
    0,
    {},
    nullptr,
    0};

// The ticker titles in these tables are 26 characters long with their blanks. SectionTicker leaves
// them in columns 55 to 80, so a new title covers the old one completely.
const MenuDefinition INTRODUCTION_MENU = {
    {{Article("introduction ", "introduction"),
      Screen("member list  ", "member list", 11, "glimmox memberlist", "tilde/gmx"),
      Article("coders notes ", "coders notes")}},
    3,
    1,
    "i n t r o d u c t i o n   ",
    &MAIN_MENU,
    0};

// With five items, the sixth row is drawn blank.
const MenuDefinition ARTICLES_MENU = {
    {{Article("text mode art", "text mode art"), Article("trackers     ", "trackers"),
      Article("vga palettes ", "vga palettes"), Article("crunch time  ", "crunch time"),
      Article("parties & bbs", "parties & bbs")}},
    5,
    2,
    "    a r t i c l e s       ",
    &MAIN_MENU,
    0};

const MenuDefinition REVIEWS_MENU = {
    {{Article("arc          ", "arc"), Article("drift        ", "drift"), Article("tinsel       ", "tinsel"),
      Article("inkwell      ", "inkwell"), Article("glyphpad     ", "glyphpad")}},
    5,
    3,
    "     r e v i e w s        ",
    &MAIN_MENU,
    0};

// The top ten: each art piece's file name, its caption ("... top ten")
// and its artist's credit.
const MenuDefinition TOP_TEN_PAGE_1 = {
    {{Screen("neonsky.bin  ", "neonsky.bin", 1, "neonsky.bin top ten", "murkwave [drevna]"),
      Screen("wyrmfire.ans ", "wyrmfire.ans", 2, "wyrmfire.ans top ten", "skarn [oxbloom]"),
      Screen("orbital.bin  ", "orbital.bin", 3, "orbital.bin top ten", "quasarine [skelf]"),
      Screen("abyssal.ans  ", "abyssal.ans", 4, "abyssal.ans top ten", "krill [abyssia]"),
      Screen("archmage.bin ", "archmage.bin", 5, "archmage.bin top ten", "quillon [runeshard]"),
      Open("more ...     ", "more ...", &TOP_TEN_PAGE_2)}},
    6,
    4,
    " t h e   t o p   t e n    ",
    &MAIN_MENU,
    0};

// The second page has no title of its own, so opening it plays no animation. Its parent item is 1,
// so going back selects the first entry of page one and not "more ...", which opened it.
const MenuDefinition TOP_TEN_PAGE_2 = {
    {{Screen("spires.ans   ", "spires.ans", 6, "spires.ans top ten", "oriel [duskfen]"),
      Screen("biomorph.ans ", "biomorph.ans", 7, "biomorph.ans top ten", "ghoulie [marrow]"),
      Screen("sphinx.ans   ", "sphinx.ans", 8, "sphinx.ans top ten", "kestrel [ankhtek]"),
      Screen("mechwalk.bin ", "mechwalk.bin", 9, "mechwalk.bin top ten", "rivet [gearbx]"),
      Screen("joyride.ans  ", "joyride.ans", 10, "joyride.ans top ten", "pixelgrub [hexdrive]"),
      Plain("less ...     ", "less ...", A::PAGE_BACK)}},
    6,
    5,
    {},
    &TOP_TEN_PAGE_1,
    1};

// The fade speed item has no list text because ListText builds it from the short text. That text
// ends in a blank for the number to follow: a speed of 5 shows as "fade speed 5".
const MenuDefinition CONFIGURE_MENU = {{{Plain("turn music off ", "turn music off", A::STOP_MUSIC),
                                         Plain("", "fade speed ", A::STEP_FADE_SPEED)}},
                                       2,
                                       6,
                                       "   c o n f i g u r e      ",
                                       &MAIN_MENU,
                                       0};

// The cases must agree with the section numbers in the tables above. Section 0, the main menu, is
// not found here and gives null like an unknown number.
const MenuDefinition* MenuOfSection(int section) {
    switch (section) {
    case 1:
        return &INTRODUCTION_MENU;
    case 2:
        return &ARTICLES_MENU;
    case 3:
        return &REVIEWS_MENU;
    case 4:
        return &TOP_TEN_PAGE_1;
    case 5:
        return &TOP_TEN_PAGE_2;
    case 6:
        return &CONFIGURE_MENU;
    default:
        return nullptr;
    }
}

// Draws nothing for a section without a menu, including 0.
void DrawSectionList(int section) {
    if (const MenuDefinition* menu = MenuOfSection(section)) DrawItemList(*menu);
}

// Section 5 is the second page of the top ten and borrows the title of section 4. A section
// without a menu gives an empty title.
std::string_view SectionTitle(int section) {
    const MenuDefinition* menu = MenuOfSection(section == 5 ? 4 : section);
    return menu ? menu->tickerTitle : std::string_view();
}

}  // namespace menus
