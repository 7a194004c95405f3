/*
 * Tests WavWriter by writing sounds to a temporary directory and reading the files back, both with
 * the tests' own reader and with Python's. A writer is opened, given samples in one or more
 * writes, and finished. Sounds within the size limit must be plain RIFF files, and longer ones
 * must turn into RF64 without losing a sample. The file is also read between writes, so its header
 * has to be right before finish().
 */
#include "sound_file/wav_writer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/headless.h"
#include "support/wav_file.h"

namespace vmf {
namespace {

using test::read_wav_file;

struct WavWriterTest : ::testing::Test {
    void SetUp() override { dir = test::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(WavWriterTest, AShortSoundIsAPlainPcmWavWithTheFortyFourByteHeader) {
    std::string path = dir + "/a.wav";
    WavWriter wav;
    ASSERT_TRUE(wav.open(path, 44100));
    // Includes both ends of the 16-bit range, so clipping or a wrong sign would show.
    std::vector<int16_t> samples = {0, 1, -1, 32767, -32768};
    wav.write(samples);
    ASSERT_TRUE(wav.finish());
    test::WavFile w = read_wav_file(path);
    EXPECT_EQ(w.riff, "RIFF") << "a short sound stays plain WAV";
    EXPECT_EQ(w.wave, "WAVE");
    ASSERT_TRUE(w.has_fmt);
    EXPECT_EQ(w.format_tag, 1) << "plain PCM, not WAVE_FORMAT_EXTENSIBLE";
    EXPECT_EQ(w.format, 1) << "PCM";
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100u);
    // The byte rate is 44100 samples of 2 bytes each, and the five samples below make 10 bytes of
    // data.
    EXPECT_EQ(w.byte_rate, 88200u);
    EXPECT_EQ(w.block_align, 2);
    EXPECT_EQ(w.bits, 16);
    ASSERT_TRUE(w.has_data);
    EXPECT_EQ(w.data_offset, 44u) << "nothing between the format and the sound";
    EXPECT_EQ(w.data_size, 10u);
    // The RIFF size leaves out its own first 8 bytes, the tag and the size field.
    EXPECT_EQ(w.riff_size + 8u, w.file_size);
    EXPECT_EQ(w.data_offset + 10u, w.file_size);
    EXPECT_EQ(w.samples, samples);
}

// Python's wave module reads plain PCM only: what a reader that knows nothing
// else makes of the file.
TEST_F(WavWriterTest, PythonsWaveModuleOpensIt) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    std::string path = dir + "/a.wav";
    WavWriter wav;
    ASSERT_TRUE(wav.open(path, 44100));
    // Three full blocks and 5 samples over, so a part-filled block is left for the end.
    std::vector<int16_t> samples(3 * WavWriter::kBlock + 5, 100);
    wav.write(samples);
    ASSERT_TRUE(wav.finish());
    std::string command =
        "python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); "
        "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())' '" +
        path + "' 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) said += buffer;
    // pclose gives a wait status, not the exit code itself, so it has to be taken apart with the
    // macros below.
    int status = ::pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_EQ(said, "1 2 44100 " + std::to_string(samples.size()) + "\n");
}

// The limit is lowered here to three blocks: 4 GiB of sound would take too long.
TEST_F(WavWriterTest, ASoundThatOutgrowsThePlainHeaderBecomesRf64WithEverySample) {
    std::string path = dir + "/long.wav";
    // The limit is in bytes, hence three blocks times 2 bytes a sample.
    WavWriter wav(3 * WavWriter::kBlock * 2);
    ASSERT_TRUE(wav.open(path, 44100));
    std::vector<int16_t> samples;
    // Neighbouring samples differ by 7, so a dropped or repeated one would show up in the
    // comparison.
    for (size_t i = 0; i < 5 * WavWriter::kBlock + 7; ++i) samples.push_back(int16_t(i * 7));
    wav.write({samples.data(), 3 * WavWriter::kBlock});
    // The writer is still open here; the data lands exactly on the limit, which must not yet
    // change the format.
    test::WavFile plain = read_wav_file(path);
    EXPECT_EQ(plain.riff, "RIFF") << "up to the limit";
    EXPECT_EQ(plain.samples.size(), 3 * WavWriter::kBlock);
    wav.write({samples.data() + 3 * WavWriter::kBlock, samples.size() - 3 * WavWriter::kBlock});
    test::WavFile grown = read_wav_file(path);
    EXPECT_EQ(grown.riff, "RF64") << "past it, before the end";
    EXPECT_EQ(grown.data_offset + grown.data_size, grown.file_size) << "the header kept up";
    ASSERT_TRUE(wav.finish());
    test::WavFile w = read_wav_file(path);
    EXPECT_EQ(w.riff, "RF64");
    EXPECT_EQ(w.format, 1) << "PCM";
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.data_size, 2 * samples.size());
    EXPECT_EQ(w.samples, samples);
    // Lists the whole directory to show that changing the header left no second file.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"long.wav"}) << "no copy left beside it";
}

}  // namespace
}  // namespace vmf
