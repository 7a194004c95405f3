// Not a check: pictures of every note shape, both clefs and the fullest key
// signatures, for looking at. Run with --gtest_also_run_disabled_tests and
// FLASHCARDS_SHOTS naming a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "staff/card_page.h"
#include "staff/keyboard.h"

namespace vmf {
namespace {

std::string shots_folder() {
    const char* dir = std::getenv("FLASHCARDS_SHOTS");
    return dir ? dir : "/tmp";
}

TEST(StaffGallery, DISABLED_WriteShots) {
    std::string dir = shots_folder();
    testing::CardPage page;
    for (int clef : {treble_clef, bass_clef}) {
        std::string clef_name = clef == treble_clef ? "treble" : "bass";
        for (int kind : {sharp_key, flat_key}) {
            page.draw_card({clef, 9, kind, 7, 3, 0});
            std::string name =
                dir + "/key_" + clef_name + (kind == sharp_key ? "_7sharps" : "_7flats");
            ASSERT_TRUE(testing::write_shot(page.display(), name + ".png", 3));
        }
        for (int value = 0; value <= 5; ++value) {
            // Every step of one value on one page, so steps can be compared.
            page.clear_page();
            for (int step = 0; step <= 18; ++step) {
                page.draw_card({clef, step, c_key, 0, value, 3});
                std::string name = dir + "/note_" + clef_name + "_v" + std::to_string(value) +
                                   "_s" + std::to_string(step);
                ASSERT_TRUE(testing::write_shot(page.display(), name + ".png", 3));
            }
        }
    }
    for (int shift : {0, -1}) {
        page.clear_page();
        draw_keyboard(page.display(), testing::black_keys(), shift, testing::kInk);
        draw_hand(page.display(), key_anchor(16, " "));
        draw_hand(page.display(), key_anchor(1, "#"));
        draw_hand(page.display(), key_anchor(31, "b"));
        ASSERT_TRUE(testing::write_shot(
            page.display(), dir + "/keyboard_shift" + std::to_string(-shift) + ".png", 3));
    }
}

}  // namespace
}  // namespace vmf
