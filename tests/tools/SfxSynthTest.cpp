/*
 * Checks a sound synthesizer from its text parameters to the WAV file on disk. Clips are judged by
 * measurement instead of stored samples: zero crossings give the pitch, the mean square gives the
 * loudness, and the length follows from the envelope or the beats. Rendering must also be
 * repeatable, so some tests render the same voice twice and compare the samples exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sfx/SfxSynth.h"

namespace Korvane::Tools::Sfx {
namespace {

constexpr int kRate = 22050;

// Upward zero crossings per second over [from, to) seconds: the pitch of a plain wave.
double Pitch(const std::vector<float>& s, double from, double to) {
    int crossings = 0;
    const auto a = static_cast<std::size_t>(from * kRate), b = static_cast<std::size_t>(to * kRate);
    // Starts at a + 1 because each step looks back one sample. A 440 Hz wave over 0.4 s gives
    // about 176 crossings, and one more or less moves the result by 2.5 Hz. A window reaching past
    // the clip is still divided by its full length, so it reads too low.
    for (std::size_t i = a + 1; i < b && i < s.size(); ++i)
        crossings += s[i - 1] < 0 && s[i] >= 0;
    return crossings / (to - from);
}

// The mean and not the sum, so clips of different lengths compare; an empty clip gives 0 because
// the divisor is at least 1.
double Energy(const std::vector<float>& s) {
    double e = 0;
    for (float v : s)
        e += v * v;
    return e / std::max<std::size_t>(1, s.size());
}

TEST(SfxSynthTest, ParametersParseAndBadLinesNameTheirLine) {
    const Voice v = ParseVoice("# a shot\nwave = saw\nfreq = 300  # Hz\nslide = -1.5\n\nvolume = 0.4\n");
    EXPECT_EQ(v.wave, "saw");
    EXPECT_DOUBLE_EQ(v.freq, 300);
    EXPECT_DOUBLE_EQ(v.slide, -1.5);
    EXPECT_DOUBLE_EQ(v.volume, 0.4);
    // The first line of each text is valid and the second is at fault: an unknown key, a number
    // with a letter behind it, an unknown wave, a missing value.
    for (const char* bad : {"wave = square\nfrequency = 3\n", "wave = square\nfreq = 3x\n",
                            "wave = square\nwave = piano\n", "wave = square\nfreq\n"}) {
        try {
            ParseVoice(bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

TEST(SfxSynthTest, TheEnvelopeSetsTheLengthAndTheSlideThePitch) {
    Voice v;
    v.wave = "sine";
    v.freq = 440;
    v.attack = 0.01;
    v.sustain = 0.5;
    v.decay = 0.2;
    const std::vector<float> flat = Render(v, kRate);
    // 0.01 + 0.5 + 0.2 s make 0.71 s, which at 22050 Hz is 15655.5 and truncates to 15655 samples.
    EXPECT_EQ(flat.size(), static_cast<std::size_t>(0.71 * kRate));
    EXPECT_NEAR(Pitch(flat, 0.1, 0.5), 440, 10);
    EXPECT_LT(std::abs(flat.back()), 0.01) << "decays to silence";
    EXPECT_EQ(flat, Render(v, kRate)) << "the same parameters make the same clip";

    v.slide = 1;  // one octave up per second
    const std::vector<float> up = Render(v, kRate);
    // The windows are centred on 0.1 s and 0.45 s. At one octave per second that is 0.35 octave, a
    // factor of about 1.27, so the bound of 1.25 is close.
    EXPECT_GT(Pitch(up, 0.4, 0.5), 1.25 * Pitch(up, 0.05, 0.15));
    v.slide = -4;
    // Falling four octaves per second, 440 Hz reaches 100 Hz after about 0.53 s, before the
    // envelope's 0.71 s are over.
    v.minFreq = 100;
    const std::vector<float> down = Render(v, kRate);
    EXPECT_LT(down.size(), flat.size()) << "a slide below the lowest pitch ends the sound";
}

TEST(SfxSynthTest, TheLowPassTakesTheHighsAndNoiseIsRepeatable) {
    Voice noise;
    noise.wave = "noise";
    noise.freq = 8000;
    noise.sustain = 0.3;
    const std::vector<float> open = Render(noise, kRate);
    // High frequencies: the energy of the sample-to-sample differences.
    auto highs = [](const std::vector<float>& s) {
        std::vector<float> d;
        for (std::size_t i = 1; i < s.size(); ++i)
            d.push_back(s[i] - s[i - 1]);
        return Energy(d);
    };
    noise.lowPass = 500;
    const std::vector<float> filtered = Render(noise, kRate);
    EXPECT_LT(highs(filtered), highs(open) * 0.1);
    EXPECT_EQ(filtered, Render(noise, kRate));
    noise.seed = 7;
    EXPECT_NE(filtered, Render(noise, kRate));
}

TEST(SfxSynthTest, MusicLoopsLastTheirBeatsAndPlaceTheirNotes) {
    const std::string text = R"(tempo = 120
beats = 4
instrument tone
wave = sine
attack = 0.005
decay = 0.05
volume = 0.5
end
notes tone: A4 1, - 2, A5 1
)";
    // At 120 beats a minute a beat lasts 0.5 s: A4 fills 0 to 0.5 s, the rest runs to 1.5 s, A5 to
    // 2.0 s. The windows below stay inside these spans, clear of the attacks and decays.
    const std::vector<float> loop = RenderMusic(text, kRate);
    ASSERT_EQ(loop.size(), static_cast<std::size_t>(2.0 * kRate));
    EXPECT_NEAR(Pitch(loop, 0.05, 0.4), 440, 15);
    EXPECT_LT(Energy({loop.begin() + kRate * 3 / 4, loop.begin() + kRate * 5 / 4}), 1e-6)
        << "the rest is silent";
    EXPECT_NEAR(Pitch(loop, 1.55, 1.9), 880, 25);
    EXPECT_THROW(RenderMusic("tempo = 120\nnotes lead: C4 1\n", kRate), std::runtime_error);
    EXPECT_THROW(RenderMusic("tempo = 0\n", kRate), std::runtime_error);
}

TEST(SfxSynthTest, AWavFileHasItsHeaderAndSamples) {
    const auto path =
        std::filesystem::temp_directory_path() / ("cx_sfx_" + std::to_string(::getpid()) + ".wav");
    ASSERT_EQ(WriteWav(path.string(), {0.0f, 1.0f, -1.0f, 0.5f}, kRate), "");
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    auto sample = [&](int i) {
        // The low byte comes first. Each byte passes through uint8_t so that a negative char does
        // not spread its sign bits over the other byte.
        return static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                    (static_cast<uint8_t>(bytes[45 + 2 * i]) << 8));
    };
    EXPECT_EQ(sample(1), 32767);
    EXPECT_EQ(sample(2), -32767);
    // Full scale is 32767 on both sides, so 0.5 gives 16383.5, expected to round up to 16384.
    EXPECT_EQ(sample(3), 16384);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace Korvane::Tools::Sfx
