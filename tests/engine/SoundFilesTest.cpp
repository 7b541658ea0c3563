/*
 * Runs WAV loading, the sound library and the SDL mixer backend on real files written under the
 * system's temporary folder. WriteWav makes the valid input; the fixture gives its tests a
 * Sounds/UI tree and deletes it afterwards, while the mixer test makes and removes its own file.
 * Playback moves on by the seconds passed to Update, so the expected positions are plain sums of
 * those calls.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundFiles.h"

namespace Korvane::Engine {
namespace {

namespace fs = std::filesystem;

// A 16-bit WAV of `samples` at `rate` with `channels` interleaved.
void WriteWav(const fs::path& path, const std::vector<int16_t>& samples, int rate, int channels) {
    std::ofstream out(path, std::ios::binary);
    // Bytes go out in memory order, which on a little-endian machine is the order RIFF fields
    // have.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data
    // header, then the samples. 1000 stereo frames give 4036.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2 * channels));
    u16(static_cast<uint16_t>(2 * channels));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class SoundFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at once out of each other's folder.
        dir_ = fs::temp_directory_path() / ("cx_sounds_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Sounds/UI");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SoundFilesTest, AStereoFileBecomesAMonoClipAndAStreamKnowsItsLength) {
    std::vector<int16_t> stereo;
    for (int i = 0; i < 1000; ++i) {
        stereo.push_back(1000);
        stereo.push_back(3000);
    }
    WriteWav(dir_ / "Sounds/UI/Tap.wav", stereo, 8000, 2);
    std::string error;
    AudioClipPtr clip = LoadWav((dir_ / "Sounds/UI/Tap.wav").string(), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->sampleRate, 8000);
    ASSERT_EQ(clip->samples.size(), 1000u);
    // Each frame holds 1000 and 3000, so the mean is 2000; the tolerance allows for rounding.
    EXPECT_NEAR(clip->samples[500], 2000, 2) << "the channels are mixed down";
    AudioClipPtr stream = StreamWav((dir_ / "Sounds/UI/Tap.wav").string(), &error);
    ASSERT_NE(stream, nullptr) << error;
    EXPECT_TRUE(stream->Streamed());
    EXPECT_TRUE(stream->samples.empty());
    // 1000 frames at 8000 a second; the stream must know this while holding no samples.
    EXPECT_NEAR(stream->Length(), 0.125, 1e-9);
}

TEST_F(SoundFilesTest, TheLibraryLoadsOnceAndLogsAnUnknownNameOnce) {
    WriteWav(dir_ / "Sounds/UI/Tap.wav", std::vector<int16_t>(400, 100), 22050, 1);
    std::ofstream(dir_ / "Sounds/UI/Broken.wav") << "not a sound";
    std::vector<std::string> logged;
    SoundLibrary library(dir_, [&](std::string_view line) { logged.emplace_back(line); });
    AudioClipPtr a = library.Get("UI/Tap");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, library.Get("UI/Tap"));
    // "../Sounds/UI/Tap" would lead to the real Tap.wav, so a null here shows that the name itself
    // is refused.
    for (const char* name : {"UI/Nothing", "UI/Nothing", "UI/Broken", "../Sounds/UI/Tap", "/etc/passwd"})
        EXPECT_EQ(library.Get(name), nullptr) << name;
    // Five lookups use four different names, and each name is logged once.
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_NE(logged[0].find("No sound named UI/Nothing"), std::string::npos);
}

// The mixer backend on SDL's dummy audio driver: no sound card needed.
TEST(SdlMixerBackendTest, PausedTimeIsNotPlayedAndMusicStreams) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<SdlMixerBackend> audio;
    try {
        audio = std::make_unique<SdlMixerBackend>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 22050;
    clip->samples.assign(22050 * 10, 1000);  // ten seconds
    const int voice = audio->Play(clip, 0.5f, false);
    ASSERT_GT(voice, 0);
    audio->Update(1.0);
    audio->Pause(voice);
    audio->Update(2.0);
    EXPECT_TRUE(audio->IsPaused(voice));
    EXPECT_NEAR(audio->Position(voice), 1.0, 1e-9) << "paused time is not counted";
    audio->Resume(voice);
    audio->Update(0.5);
    EXPECT_NEAR(audio->Position(voice), 1.5, 1e-9);
    audio->Stop(voice);
    EXPECT_FALSE(audio->IsPlaying(voice));

    const fs::path file = fs::temp_directory_path() / ("cx_music_" + std::to_string(::getpid()) + ".wav");
    WriteWav(file, std::vector<int16_t>(22050 * 4, 500), 22050, 1);
    AudioClipPtr music = StreamWav(file.string());
    ASSERT_NE(music, nullptr);
    const int first = audio->Play(music, 1, true);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(audio->IsPlaying(first));
    const int second = audio->Play(music, 1, true);
    ASSERT_GT(second, 0);
    EXPECT_FALSE(audio->IsPlaying(first)) << "one stream at a time";
    audio->Update(5.0);
    // The file lasts 4 seconds, so 5 seconds of looping end at 1.
    EXPECT_NEAR(audio->Position(second), 1.0, 1e-9) << "a looping stream wraps";
    // The backend goes first, since its music streams from the file removed next.
    audio.reset();
    fs::remove(file);
}

}  // namespace
}  // namespace Korvane::Engine
