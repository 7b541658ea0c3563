/*
 * Loads the game's named sounds through a library built on the asset folder, then walks that
 * folder and checks that the .wav files found there are the named ones. The installed library is a
 * plain pointer shared by the callers of Sounds, so the first test installs a local one before any
 * lookup and takes it back after the last. The second test covers the state with no library, in
 * which lookups give null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/app/audio/GameSounds.h"
#include "engine/audio/SoundFiles.h"

namespace Korvane::CxClient {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(CX_SOURCE_DIR) / "assets";

// Every sound name resolves to a clip of the committed set, every clip is named, and every clip
// has the synthesizer source it is made from.
TEST(GameSoundsTest, EveryNameHasItsClipAndEveryClipItsSource) {
    std::vector<std::string> logged;
    Engine::SoundLibrary library(kAssets, [&](std::string_view line) { logged.emplace_back(line); });
    Sounds::SetLibrary(&library);
    std::set<std::string> named;
    for (std::string_view name : Sounds::kEffects) {
        Engine::AudioClipPtr clip = Sounds::Effect(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 0.03) << name;
        EXPECT_LT(clip->Length(), 3.0) << name;
        // Kept as int because a full-scale sample of -32768 gives 32768, which does not fit
        // int16_t.
        int peak = 0;
        for (int16_t s : clip->samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << name << " is audible";
        named.emplace(name);
    }
    for (std::string_view name : Sounds::kMusic) {
        Engine::AudioClipPtr clip = Sounds::Music(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_TRUE(clip->Streamed());
        EXPECT_GT(clip->Length(), 5.0) << name << " is a loop, not a jingle";
        named.emplace(name);
    }
    Sounds::SetLibrary(nullptr);
    // The message is evaluated only when the check fails, and then there is a first line to show.
    EXPECT_TRUE(logged.empty()) << logged.front();

    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Sounds")) {
        const fs::path relative = fs::relative(entry.path(), kAssets / "Sounds");
        if (entry.path().extension() == ".wav") {
            // Sounds/UI/Tap.wav gives the name UI/Tap, the form the name tables use.
            const std::string name = relative.parent_path().generic_string() + "/" + relative.stem().string();
            files.insert(name);
            // UI/Tap is looked up as Sounds/src/UI/Tap.sfx, and Music/Menu as
            // Sounds/src/Music/Menu.mus.
            const fs::path src =
                kAssets / "Sounds/src" / relative.parent_path() /
                (relative.stem().string() + (name.rfind("Music/", 0) == 0 ? ".mus" : ".sfx"));
            EXPECT_TRUE(fs::exists(src)) << name << " has no source " << src;
        }
    }
    EXPECT_EQ(files, named);
}

TEST(GameSoundsTest, WithoutALibraryEverySoundIsSilent) {
    Sounds::SetLibrary(nullptr);
    EXPECT_EQ(Sounds::Effect("UI/Tap"), nullptr);
    EXPECT_EQ(Sounds::Music("Music/Menu"), nullptr);
}

}  // namespace
}  // namespace Korvane::CxClient
