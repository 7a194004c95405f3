/*
 * These tests check sound from the generated samples to the file on disk. SquareWave is rendered
 * straight into buffers, WavWriter is given known samples, and ScriptHost and a whole headless run
 * write files of their own. Files are read back by read_wav, which parses the bytes independently
 * of the writer, and tones are recognised by counting sign changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "host/script_host.h"
#include "host/square_wave.h"
#include "host/wav_writer.h"
#include "support/headless.h"

namespace vmf {
namespace {

// Sign changes, not counting silent samples.
int zero_crossings(const std::vector<int16_t>& samples) {
    int crossings = 0;
    // Holds the sign of the last sample that was not zero. The run 5, 0, -5 therefore counts as
    // one crossing, and the first sound after silence counts as none.
    int last = 0;
    for (int16_t s : samples) {
        int sign = (s > 0) - (s < 0);
        if (sign == 0) continue;
        if (last != 0 && sign != last) ++crossings;
        last = sign;
    }
    return crossings;
}

struct Wav {
    std::string riff, wave, fmt, data_id;
    uint32_t riff_size = 0, fmt_size = 0, rate = 0, byte_rate = 0, data_size = 0;
    uint16_t format = 0, channels = 0, block_align = 0, bits = 0;
    std::vector<int16_t> samples;
    size_t file_size = 0;
};

Wav read_wav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so the result keeps its zero and empty
    // defaults and the checks on it fail.
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    Wav w;
    w.file_size = b.size();
    // The fields are read at fixed offsets of a plain 44 byte header, so a shorter file is not
    // parsed at all.
    if (b.size() < 44) return w;
    auto u16 = [&](size_t i) { return uint16_t(b[i] | b[i + 1] << 8); };
    // Bytes are joined low byte first. The upper half is widened to 32 bits before the shift, so a
    // set top bit cannot overflow an int.
    auto u32 = [&](size_t i) { return uint32_t(u16(i) | uint32_t(u16(i + 2)) << 16); };
    auto id = [&](size_t i) { return std::string(b.begin() + i, b.begin() + i + 4); };
    w.riff = id(0);
    w.riff_size = u32(4);
    w.wave = id(8);
    w.fmt = id(12);
    w.fmt_size = u32(16);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.byte_rate = u32(28);
    w.block_align = u16(32);
    w.bits = u16(34);
    w.data_id = id(36);
    w.data_size = u32(40);
    // Samples run to the end of the file whatever data_size says, which lets tests compare the
    // two. An odd last byte is ignored.
    for (size_t i = 44; i + 1 < b.size(); i += 2) w.samples.push_back(int16_t(u16(i)));
    return w;
}

TEST(SquareWave, A440HzToneCrosses880TimesASecond) {
    SquareWave wave(44100);
    wave.start(440);
    std::vector<int16_t> samples(44100);
    wave.render(samples.data(), samples.size());
    // Each cycle changes sign twice, so 440 cycles give 880; the margin of one covers a change
    // falling at either end of the buffer.
    EXPECT_NEAR(zero_crossings(samples), 880, 1);
}

TEST(SquareWave, TheToneRisesAndFallsWithoutAClick) {
    SquareWave wave(44100);
    EXPECT_TRUE(wave.silent());
    const int ramp = static_cast<int>(44100 * SquareWave::kRampSeconds);
    // The loudest level allowed at sample i of a straight ramp; the extra 1 leaves room for
    // rounding.
    auto envelope = [&](int i) { return SquareWave::kAmplitude * (i + 1) / ramp + 1; };
    wave.start(200);
    std::vector<int16_t> rise(400);
    wave.render(rise.data(), rise.size());
    for (int i = 0; i < ramp; ++i) ASSERT_LE(std::abs(rise[i]), envelope(i)) << "sample " << i;
    EXPECT_EQ(std::abs(rise[300]), SquareWave::kAmplitude) << "full level after the ramp";
    wave.stop();
    std::vector<int16_t> fall(400);
    wave.render(fall.data(), fall.size());
    EXPECT_GT(std::abs(fall[0]), SquareWave::kAmplitude / 2) << "fades rather than cuts";
    // The fall is held to the same ramp read backwards, so its last sample may be no louder than
    // the first of the rise.
    for (int i = 0; i < ramp; ++i)
        ASSERT_LE(std::abs(fall[i]), envelope(ramp - 1 - i)) << "sample " << i;
    EXPECT_EQ(fall[ramp], 0);
    EXPECT_TRUE(wave.silent());
}

TEST(SquareWave, ToneAboveHalfTheSampleRateIsSilentNotAliased) {
    SquareWave wave(44100);
    wave.start(66288);  // the highest the timer makes (divisor 18)
    std::vector<int16_t> samples(4410);
    wave.render(samples.data(), samples.size());
    int loudest = 0;
    for (int16_t s : samples) loudest = std::max(loudest, std::abs(int(s)));
    EXPECT_LT(loudest, SquareWave::kAmplitude / 2);
}

// Gives each test a temporary folder and removes it with its contents afterwards.
struct AudioFile : ::testing::Test {
    void SetUp() override { dir = test::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(AudioFile, TheHeaderDescribes16BitMonoAndItsLength) {
    std::string path = dir + "/a.wav";
    WavWriter wav;
    ASSERT_TRUE(wav.open(path, 44100));
    // Includes both ends of the 16 bit range, so clipping or a lost sign would show when the
    // samples are compared.
    std::vector<int16_t> samples = {0, 1, -1, 32767, -32768};
    wav.write(samples);
    ASSERT_TRUE(wav.finish());
    Wav w = read_wav(path);
    EXPECT_EQ(w.riff, "RIFF");
    EXPECT_EQ(w.wave, "WAVE");
    EXPECT_EQ(w.fmt, "fmt ");
    EXPECT_EQ(w.fmt_size, 16u);
    EXPECT_EQ(w.format, 1) << "PCM";
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.byte_rate, 88200u);
    EXPECT_EQ(w.block_align, 2);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.data_id, "data");
    // Five samples of two bytes make 10. The RIFF size leaves out its own first 8 bytes, hence 36
    // + 10, and the file is 44 + 10 = 54 bytes.
    EXPECT_EQ(w.data_size, 10u);
    EXPECT_EQ(w.riff_size, 36u + 10u);
    EXPECT_EQ(w.file_size, 54u);
    EXPECT_EQ(w.samples, samples);
}

TEST_F(AudioFile, TheScriptHostRecordsTheSpeakerOnItsClock) {
    std::string path = dir + "/tone.wav";
    ScriptHostOptions options;
    options.audio_out = path;
    {
        // The script is not what moves time here: the sleep calls below do, 0.5 + 1.0 + 0.5 s in
        // all.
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
    Wav w = read_wav(path);
    ASSERT_EQ(w.samples.size(), 2u * 44100) << "two seconds of program time";
    EXPECT_EQ(w.data_size, 2u * 2 * 44100);
    // Half a second is 22050 samples, so the tone covers samples 22050 to 66149.
    std::vector<int16_t> before(w.samples.begin(), w.samples.begin() + 22050);
    std::vector<int16_t> tone(w.samples.begin() + 22050, w.samples.begin() + 66150);
    // Skips 441 samples, 10 ms, to let the tone fade out before silence is expected.
    std::vector<int16_t> after(w.samples.begin() + 66150 + 441, w.samples.end());
    EXPECT_EQ(zero_crossings(before), 0);
    EXPECT_NEAR(zero_crossings(tone), 880, 1);
    EXPECT_EQ(zero_crossings(after), 0);
}

TEST_F(AudioFile, AWholeRunWritesSoundForAllOfItsTime) {
    std::string path = dir + "/run.wav";
    test::HeadlessRun run = test::run_headless("wait 2", {"--audio-out", path});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    Wav w = read_wav(path);
    EXPECT_EQ(w.data_id, "data");
    EXPECT_EQ(w.data_size, w.samples.size() * 2);
    EXPECT_EQ(w.samples.size(), 2u * 44100);
}

TEST_F(AudioFile, AnUnwritableSoundFileStopsTheRunBeforeItStarts) {
    // The temporary folder is new and has no "no/such" inside it, so the file cannot be created.
    test::HeadlessRun run = test::run_headless("wait 1", {"--audio-out", dir + "/no/such/a.wav"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.errors.find("a.wav"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.trace.empty()) << "nothing ran";
}

}  // namespace
}  // namespace vmf
