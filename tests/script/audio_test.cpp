/*
 * Checks the sound file that a scripted run writes, first by driving ScriptHost directly and then
 * through whole headless runs. The sound follows the program's clock, so the length of the file
 * can be predicted exactly from the time slept. The fixture gives each test its own temporary
 * directory, removed afterwards. The file is read back only once its writer has finished.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "host/square_wave.h"
#include "script/script_host.h"
#include "support/headless.h"
#include "support/wav_file.h"

namespace vmf {
namespace {

// Sign changes, not counting silent samples.
int zero_crossings(const std::vector<int16_t>& samples) {
    int crossings = 0;
    int last = 0;
    for (int16_t s : samples) {
        int sign = (s > 0) - (s < 0);
        if (sign == 0) continue;
        // A silent sample leaves last alone, so a run of +, 0, - counts as one crossing.
        if (last != 0 && sign != last) ++crossings;
        last = sign;
    }
    return crossings;
}

using test::read_wav_file;

struct AudioFile : ::testing::Test {
    void SetUp() override { dir = test::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(AudioFile, TheScriptHostRecordsTheSpeakerOnItsClock) {
    std::string path = dir + "/tone.wav";
    ScriptHostOptions options;
    options.audio_out = path;
    {
        // The script lasts longer than the two seconds slept below, as a sleep stops at the
        // script's end.
        ScriptHost host(parse_script("wait 3").script, options);
        std::string error;
        ASSERT_TRUE(host.open_outputs(error)) << error;
        host.sleep(0.5);
        host.speaker_on(440);
        host.sleep(1.0);
        host.speaker_off();
        host.sleep(0.5);
        ASSERT_TRUE(host.finish(error)) << error;
    }
    test::WavFile w = read_wav_file(path);
    ASSERT_EQ(w.samples.size(), 2u * 44100) << "two seconds of program time";
    EXPECT_EQ(w.data_size, 2u * 2 * 44100);
    std::vector<int16_t> before(w.samples.begin(), w.samples.begin() + 22050);
    // At 44100 samples a second the tone runs from 0.5 s (22050) to 1.5 s (66150).
    std::vector<int16_t> tone(w.samples.begin() + 22050, w.samples.begin() + 66150);
    // Skips the 441 samples, 10 ms, right after the switch-off.
    std::vector<int16_t> after(w.samples.begin() + 66150 + 441, w.samples.end());
    EXPECT_EQ(zero_crossings(before), 0);
    // A 440 Hz square wave changes sign twice a cycle, so 880 times in one second, give or take
    // one at the cut edges.
    EXPECT_NEAR(zero_crossings(tone), 880, 1);
    EXPECT_EQ(zero_crossings(after), 0);
}

TEST_F(AudioFile, AWholeRunWritesSoundForAllOfItsTime) {
    std::string path = dir + "/run.wav";
    test::HeadlessRun run = test::run_headless("wait 2", {"--audio-out", path});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    test::WavFile w = read_wav_file(path);
    EXPECT_TRUE(w.has_data);
    EXPECT_EQ(w.data_size, w.samples.size() * 2);
    EXPECT_EQ(w.samples.size(), 2u * 44100);
}

TEST_F(AudioFile, AnUnwritableSoundFileStopsTheRunBeforeItStarts) {
    test::HeadlessRun run = test::run_headless("wait 1", {"--audio-out", dir + "/no/such/a.wav"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.errors.find("a.wav"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.trace.empty()) << "nothing ran";
}

}  // namespace
}  // namespace vmf
