// Reading the record back: the picture of a fixed record, the table, an empty
// record, and a record damaged by a crash.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/program_folder.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;
using test::slurp;

// Being a program folder itself, the fixture lends each test its run, file and path members. Tests
// that name their result run must call this->run, because the new variable already hides the
// member in its own initializer.
struct ReportRun : ::testing::Test, test::ProgramFolder {
    ReportRun() : test::ProgramFolder("flashcards-report") {}
};

// These files are read from the source tree by full path, since names without one, such as
// report.png, are looked up in the test's own folder.
std::string fixture(const std::string& name) {
    return std::string(FLASHCARDS_SOURCE_DIR) + "/tests/record/" + name;
}

// Each pixel is an index into the palette, so two pictures can be compared by colour only through
// their own palettes. A width of 0 with no pixels means the file could not be read.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // colour numbers
    std::vector<png_color> palette;
};

Png read_png(const std::string& path) {
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    // The format has to be set between the two read calls, before the size macros are used,
    // because they work from it. With a colour map each pixel takes one byte.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // The macro gives bytes, three for each RGB entry: a map of 16 colours is 48 bytes and so 16
    // elements.
    out.palette.resize(PNG_IMAGE_COLORMAP_SIZE(image) / 3);
    // A row stride of 0 lets libpng pack the rows without gaps, so the pixel at x, y is at y *
    // width + x.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, out.palette.data()))
        return Png{};
    return out;
}

// Only the line feed is cut off, so rows of the table keep the carriage return that ends them. A
// line feed at the very end adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A fixed record of four weeks and a slow day before them, drawn as on its
// last day over 35 days (so the month turns): compared pixel
// for pixel with the picture checked in beside it.
TEST_F(ReportRun, TheReportOfAFixedRecordIsThePictureCheckedIn) {
    // The date is given so that the 35 days covered, and with them the picture, stay the same
    // whenever the test runs.
    const auto run = this->run("--report report.png --date 2026-12-30 --days 35 --record " +
                               fixture("fixed_record.jsonl"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Png made = read_png(path("report.png").string());
    const Png expected = read_png(fixture("fixed_report.png"));
    // The sizes are settled before the loop, which uses one index for both pictures. An unreadable
    // file has width 0 and stops the test here.
    ASSERT_EQ(made.width, 640);
    ASSERT_EQ(made.height, 758);
    ASSERT_EQ(expected.width, made.width);
    ASSERT_EQ(expected.height, made.height);
    size_t differing = 0;
    for (size_t i = 0; i < made.pixels.size(); ++i) {
        // Colours are compared rather than their numbers, as two files may list the same colours
        // in a different order.
        const png_color& a = made.palette[made.pixels[i]];
        const png_color& b = expected.palette[expected.pixels[i]];
        if (a.red != b.red || a.green != b.green || a.blue != b.blue) ++differing;
    }
    EXPECT_EQ(differing, 0u) << "see " << path("report.png");
    // A picture that differs is copied to a fixed place where it can be looked at, replacing the
    // one from an earlier failure.
    if (differing != 0 || HasFailure())
        fs::copy_file(path("report.png"), "/tmp/flashcards-fixed_report.png",
                      fs::copy_options::overwrite_existing);
}

TEST_F(ReportRun, AnEmptyOrMissingRecordGivesAPictureThatSaysSo) {
    file("empty.jsonl", "");
    for (const char* record : {"empty.jsonl", "missing.jsonl"}) {
        const auto run = this->run(std::string("--report none.png --record ") + record);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const Png picture = read_png(path("none.png").string());
        EXPECT_EQ(picture.width, 640) << record;
        // One page of 350 rows is all there is without answers; the fixed record's picture has 758
        // because a second page follows.
        EXPECT_EQ(picture.height, 350) << record;
        // Without this the second round could pass on the picture left by the first.
        fs::remove(path("none.png"));
    }
    // Asking for a report must not create the record it failed to find.
    EXPECT_FALSE(fs::exists(path("missing.jsonl")));
}

// One good answer; one that carries a field this version does not know; a
// line of garbage; a line a crash cut short.
constexpr const char* kDamagedRecord =
    R"({"time":"2026-12-20T10:00:00+01:00","player":"ann","clef":"bass","position":20,"step":7,"key_kind":"flat","sharps":0,"flats":3,"key_name":"Eb","letter":"A","accidental":"b","answer_letter":"A","answer_accidental":"","right":false,"answer_ms":2500,"by":"mouse","selection_index":7,"key_family":"flat","clef_mode":"bass","accidental_choices":8,"note_range":[13,31]}
{"time":"2026-12-20T10:00:05+01:00","player":"ann","clef":"treble","position":16,"step":15,"key_kind":"c","sharps":0,"flats":0,"key_name":"C","letter":"C","accidental":"","answer_letter":"C","answer_accidental":"","right":true,"answer_ms":1200,"by":"midi","mood":"sunny","selection_index":1,"key_family":"c","clef_mode":"treble","accidental_choices":8,"note_range":[1,19]}
this is not an answer
{"time":"2026-12-20T10:00:09+01:00","player":"ann","clef":"tre)";

TEST_F(ReportRun, ADamagedRecordIsReadWithOneWarningAndTheTableHasOneRowPerAnswer) {
    file("damaged.jsonl", kDamagedRecord);
    const auto run = this->run("--report table.csv --record damaged.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "flashcards: damaged.jsonl: 2 lines are not answers and were skipped (the first "
              "is line 3)\n");
    const auto rows = lines_of(slurp(path("table.csv")));
    // The heading and the two readable answers.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0],
              "time,player,clef,position,step,key_kind,sharps,flats,key_name,letter,accidental,"
              "answer_letter,answer_accidental,right,answer_ms,by,selection_index,key_family,"
              "clef_mode,accidental_choices,range_top,range_bottom\r");
    // The range [13,31] is spread over the last two columns, and the missing answer accidental
    // leaves an empty one between A and false.
    EXPECT_EQ(rows[1],
              "2026-12-20T10:00:00+01:00,ann,bass,20,7,flat,0,3,Eb,A,b,A,,false,2500,mouse,7,flat,"
              "bass,8,13,31\r");
    EXPECT_EQ(rows[2],
              "2026-12-20T10:00:05+01:00,ann,treble,16,15,c,0,0,C,C,,C,,true,1200,midi,1,c,"
              "treble,8,1,19\r");

    // The picture reads the same lines with the same one warning.
    const auto picture = this->run("--report p.png --record damaged.jsonl --date 2026-12-20");
    EXPECT_EQ(picture.status, 0);
    EXPECT_EQ(picture.err, run.err);
}

TEST_F(ReportRun, TheReportReadsThePlayersOwnRecordAndFailsOnlyWhenItCannotBeRead) {
    fs::create_directories(path("state/flashcards"));
    file("state/flashcards/ann.jsonl", kDamagedRecord);
    // The shell that runs the program expands $PWD, so both variables point into the test's own
    // folder.
    const std::string env = "HOME=\"$PWD\" XDG_STATE_HOME=\"$PWD/state\"";
    const auto run = this->run("--report t.csv --player ann", env);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines_of(slurp(path("t.csv"))).size(), 3u);

    // A folder where the record should be is there but cannot be read as one, which gives status
    // 2; a record that is merely missing gives status 0 and an empty picture.
    fs::create_directories(path("state/flashcards/bob.jsonl"));
    const auto folder = this->run("--report t.png --player bob", env);
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("bob.jsonl: it is a folder"), std::string::npos) << folder.err;
    // Here the record is readable and the place for the report is at fault: the folders leading to
    // it are not created.
    const auto unwritable = this->run("--report no/such/folder/t.png --player ann", env);
    EXPECT_EQ(unwritable.status, 2);
    // The failure alone: the warning about the skipped lines is for a report made.
    EXPECT_EQ(std::count(unwritable.err.begin(), unwritable.err.end(), '\n'), 1) << unwritable.err;
    EXPECT_NE(unwritable.err.find("cannot write no/such/folder/t.png: No such file or directory"),
              std::string::npos)
        << unwritable.err;
}

// What xdg-open was handed, once the stand-in put on PATH has run.
std::string opened_by_stand_in(const ReportRun& folder) {
    // The program may end before the opener it started has run, so the file is waited for, at most
    // 200 times 10 ms, or about two seconds.
    for (int i = 0; i < 200 && !fs::exists(folder.path("opened")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return slurp(folder.path("opened"));
}

TEST_F(ReportRun, TheDesktopActionPutsThePictureInThePicturesOrCacheFolderAndOpensIt) {
    const std::string entry =
        slurp(std::string(FLASHCARDS_SOURCE_DIR) + "/data/flashcards.desktop");
    const size_t actions = entry.find("\nActions=");
    ASSERT_NE(actions, std::string::npos);
    // The search for the end of the line starts one past the match, because the match itself
    // begins with a line end and would otherwise give an empty piece.
    const std::string listed = entry.substr(actions, entry.find('\n', actions + 1) - actions);
    // The added semicolon lets the match work whether or not the list ends in one. With the equals
    // sign before it, report has to be the first action listed.
    EXPECT_NE((listed + ";").find("=report;"), std::string::npos) << listed;
    const size_t action = entry.find("\n[Desktop Action report]\n");
    ASSERT_NE(action, std::string::npos);
    // Starting at the action's own heading keeps the Name and Exec of the main entry above it from
    // matching.
    EXPECT_NE(entry.find("\nName=Progress report\n", action), std::string::npos);
    EXPECT_NE(entry.find("\nExec=flashcards --open-report\n", action), std::string::npos);

    fs::create_directories(path("bin"));
    file("bin/xdg-open",
         "#!/bin/sh\nprintf '%s' \"$1\" > \"$HOME/opened.part\"\n"
         "mv \"$HOME/opened.part\" \"$HOME/opened\"\n");
    fs::permissions(path("bin/xdg-open"), fs::perms::owner_all);
    fs::create_directories(path("state/flashcards"));
    file("state/flashcards/ann.jsonl", kDamagedRecord);
    const std::string env =
        "HOME=\"$PWD\" XDG_STATE_HOME=\"$PWD/state\" PATH=\"$PWD/bin:$PATH\" "
        "XDG_CONFIG_HOME= XDG_CACHE_HOME=";

    // No pictures folder: the cache folder.
    const auto cached = this->run("--open-report --player ann", env);
    ASSERT_EQ(cached.status, 0) << cached.err;
    const fs::path in_cache = fs::path(dir) / ".cache/flashcards/flashcards-progress-ann.png";
    EXPECT_EQ(opened_by_stand_in(*this), in_cache.string());
    EXPECT_EQ(read_png(in_cache.string()).width, 640);
    // Otherwise the next wait would end at once and read the path of the first picture.
    fs::remove(path("opened"));

    // The pictures folder the desktop names.
    fs::create_directories(path("Bilder"));
    fs::create_directories(path(".config"));
    // The folder name is deliberately not the English one: the path can only come from this file,
    // with $HOME in it expanded.
    file(".config/user-dirs.dirs",
         "# written by xdg-user-dirs-update\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const auto pictured = this->run("--open-report --player ann", env);
    ASSERT_EQ(pictured.status, 0) << pictured.err;
    const fs::path in_pictures = fs::path(dir) / "Bilder/flashcards-progress-ann.png";
    EXPECT_EQ(opened_by_stand_in(*this), in_pictures.string());
    EXPECT_EQ(read_png(in_pictures.string()).height, 758);
}

// Another system of names renames the notes missed most, and nothing else of
// the picture; the table keeps its columns and adds the names at the end.
// With the letters asked for, both are as without the option.
TEST_F(ReportRun, NamesOtherThanTheLettersRenameTheNotesMissedMostAndAddColumns) {
    // The leading space matters, as this is appended directly to the file name or to the option
    // before it.
    const std::string common =
        " --player ann --date 2026-12-30 --record " + fixture("fixed_record.jsonl");
    for (const char* made :
         {"plain.png", "letters.png --names letters", "solfege.png --names solfege", "plain.csv",
          "letters.csv --names letters", "german.csv --names german"}) {
        const auto run = this->run(std::string("--report ") + made + common);
        ASSERT_EQ(run.status, 0) << made << ": " << run.err;
    }
    // Asking for the letters must change nothing at all, so the files are compared byte for byte.
    EXPECT_EQ(slurp(path("letters.png")), slurp(path("plain.png")));
    EXPECT_EQ(slurp(path("letters.csv")), slurp(path("plain.csv")));

    const Png plain = read_png(path("plain.png").string());
    const Png solfege = read_png(path("solfege.png").string());
    ASSERT_EQ(solfege.pixels.size(), plain.pixels.size());
    // The second page's list of the notes missed most starts 14 rows below
    // its heading at 262.
    const size_t list_top = size_t(350 + 262 + 14) * size_t(plain.width);
    size_t above = 0, in_list = 0;
    for (size_t i = 0; i < plain.pixels.size(); ++i)
        (i < list_top ? above : in_list) += solfege.pixels[i] != plain.pixels[i];
    EXPECT_EQ(above, 0u);
    EXPECT_GT(in_list, 0u);

    const auto rows = lines_of(slurp(path("german.csv")));
    const auto plain_rows = lines_of(slurp(path("plain.csv")));
    // Checked first because the rows are then compared by index: the names add columns, never
    // rows.
    ASSERT_EQ(rows.size(), plain_rows.size());
    // The last character of the plain row is its carriage return. It is taken off so that the new
    // columns can follow, and comes again at the end.
    EXPECT_EQ(rows[0], plain_rows[0].substr(0, plain_rows[0].size() - 1) +
                           ",note_german,key_german,answer_german\r");
    // C in C answered C; D flat in A flat answered D flat.
    EXPECT_EQ(rows[1], plain_rows[1].substr(0, plain_rows[1].size() - 1) + ",C,C,C\r");
    // The three added values are the note, the key and the answer, in the order of the headings:
    // Des is D flat and As is A flat.
    EXPECT_EQ(rows[2], plain_rows[2].substr(0, plain_rows[2].size() - 1) + ",Des,As,Des\r");
}

}  // namespace
}  // namespace vmf
