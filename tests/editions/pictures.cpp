// Every edition of the build's list has a picture of its main menu, and draws exactly that: a
// new edition's table is held to how its operator is to see it, and an edition added to the
// list without one fails here by name.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/editions/cases.hpp"
#include "tests/support/pictures/classic.hpp"
#include "tests/support/pictures/menus.hpp"
#include "tests/support/pictures/pyrdex.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

using tables::allEditions;
using tables::EditionCase;

struct MenuPicture {
    const char* edition;  // its name in the build's list
    const char* picture;
};

const MenuPicture menuPictures[] = {
    {"keltro", keltroMenu},
    {"tolmera", tolmeraMenu},
    {"varnisk", varniskMenu},
    {"pyrdex", pyrdexMenu},
    {"keltro-classic-a35", classicA35Menu},
    {"keltro-classic-a525", classicA525Menu},
};

class EditionPictures : public ::testing::TestWithParam<EditionCase> {};

TEST_P(EditionPictures, MainMenuIsItsPicture) {
    const EditionCase& c = GetParam();
    const char* picture = nullptr;
    for (const MenuPicture& p : menuPictures)
        if (std::strcmp(p.edition, c.name) == 0) picture = p.picture;
    ASSERT_NE(picture, nullptr) << c.name << " has no picture of its main menu in menuPictures";
    // The menu is the screen of the first key read, or of the second behind an opening notice,
    // which any key takes away.
    const int menuRead = c.edition->openingNotice ? 2 : 1;
    ScreenRig rig;
    if (c.edition->openingNotice) rig.key('x');
    rig.runEdition(*c.edition);
    ASSERT_GE(rig.reads(), menuRead);
    EXPECT_SCREEN(rig.screenAtRead(menuRead), picture);
}

// The colours of a product menu: entries, frame and shadow where the picture puts them.
TEST(MenuColours, TolmerasMenuIsInItsColours) {
    ScreenRig rig;
    rig.key(con::keyEsc);
    rig.runEdition(editions::tolmera);
    EXPECT_COLOURS(rig.screenAtRead(1), legend, menuColours);
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionPictures, ::testing::ValuesIn(allEditions), tables::EditionLabel());

}  // namespace
}  // namespace screentest
