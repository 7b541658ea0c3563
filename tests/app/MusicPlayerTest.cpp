/*
 * Runs a MusicPlayer on the virtual clock and checks which source plays, how loud and from what
 * position after each call. Asking for the battle or menu music while it is the current track does
 * nothing, so StopAllTracks, which resets the track to None, is what lets the battle music start
 * anew. Fades advance with the frames, so a test runs a little past a fade's length before it
 * compares the final volume. Factory music only pauses the menu, whereas battle and menu music
 * stop each other or fade.
 */
#include <gtest/gtest.h>

#include "client/app/audio/MusicPlayer.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace {

using namespace Korvane::Engine;

// A music player with six looping sources, on the silent backend and the virtual clock.
class MusicPlayerTest : public ::testing::Test {
protected:
    MusicPlayerTest() {
        auto object = engine_.CreateObject("Music");
        player_ = &object->AddComponent<MusicPlayer>();
        player_->menuAudioSource = Source(*object, "Menu");
        player_->battleAudioSource = Source(*object, "Battle");
        player_->factoryAudioSource = Source(*object, "Factory");
        player_->BattleIntro = Source(*object, "Intro");
        player_->BattleOutro = Source(*object, "Outro");
        player_->ShipDesctruction = Source(*object, "Destruction");
        runner_.Step();
    }
    AudioSource& Source(GameObject& object, const char* name) {
        auto& source = object.AddComponent<AudioSource>();
        source.SetClip(Synth::Tone(name, Synth::Wave::Sine, 220, 220, 30.0f));
        // Looping means that a source falls silent only when the player stops or pauses it, not
        // because its clip ran out.
        source.SetLoop(true);
        return source;
    }
    AudioSource& Menu() { return *player_->menuAudioSource; }
    AudioSource& Battle() { return *player_->battleAudioSource; }

    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
    // Members are set up in the order of their declaration and before the constructor's body: the
    // view needs the engine, and it is in place by the time the sources are added.
    Presentation view_{engine_, std::make_unique<OffscreenRenderer>(32, 32)};
    MusicPlayer* player_ = nullptr;
};

TEST_F(MusicPlayerTest, BattleMusicPlaysOnceUntilEverythingStops) {
    EXPECT_EQ(MusicPlayer::instance(), player_);
    player_->playBattleMusic();
    runner_.RunFor(1.0);
    ASSERT_TRUE(Battle().IsPlaying());
    // The position tells a track that went on from one that was restarted, which IsPlaying alone
    // cannot.
    const double position = Battle().Time();
    player_->playBattleMusic();
    runner_.Step();
    EXPECT_GE(Battle().Time(), position) << "the second call does not restart it";
    EXPECT_EQ(player_->currentTrack(), MusicPlayer::Track::BattleMusic);

    player_->StopAllTracks();
    EXPECT_EQ(player_->currentTrack(), MusicPlayer::Track::None);
    EXPECT_FALSE(Battle().IsPlaying());
    player_->playBattleMusic();
    runner_.Step();
    EXPECT_TRUE(Battle().IsPlaying());
    EXPECT_LT(Battle().Time(), 0.1) << "started again from the beginning";
}

TEST_F(MusicPlayerTest, MenuMusicFadesInOverTwoSecondsAndStopsTheBattle) {
    player_->playBattleMusic();
    // Starts from silence so that the rise can be seen.
    Menu().SetVolume(0);
    player_->playMenuMusic();
    EXPECT_FALSE(Battle().IsPlaying());
    EXPECT_TRUE(Menu().IsPlaying());
    runner_.RunFor(1.0);
    // Halfway through the fade the bounds are wide: the test asks for a volume on its way, not for
    // a particular curve.
    EXPECT_GT(Menu().Volume(), 0.2f);
    EXPECT_LT(Menu().Volume(), 0.95f);
    runner_.RunFor(1.1);
    EXPECT_FLOAT_EQ(Menu().Volume(), 1.0f);
    EXPECT_EQ(player_->currentTrack(), MusicPlayer::Track::MenuMusic);

    // 0.5 is a marker: a fade started by the second call would have carried it to 1.0 within the
    // 2.5 s.
    Menu().SetVolume(0.5f);
    player_->playMenuMusic();  // already the current track: nothing happens
    runner_.RunFor(2.5);
    EXPECT_FLOAT_EQ(Menu().Volume(), 0.5f);
}

TEST_F(MusicPlayerTest, DimmingGoesTo5PercentAndBackEachOverTwoSeconds) {
    player_->playMenuMusic();
    runner_.RunFor(2.1);
    // The argument says whether the music is to be at full volume: false dims it to 0.05, true
    // brings it back.
    player_->dimMenuMusic(false);
    runner_.RunFor(1.0);
    EXPECT_GT(Menu().Volume(), 0.05f);
    EXPECT_LT(Menu().Volume(), 1.0f);
    runner_.RunFor(1.1);
    EXPECT_FLOAT_EQ(Menu().Volume(), 0.05f);
    player_->dimMenuMusic(true);
    runner_.RunFor(2.1);
    EXPECT_FLOAT_EQ(Menu().Volume(), 1.0f);
    EXPECT_EQ(player_->currentTrack(), MusicPlayer::Track::MenuMusic) << "dimming keeps the track";
}

TEST_F(MusicPlayerTest, AQuickRestoreAfterADimWinsOverTheDim) {
    player_->playMenuMusic();
    runner_.RunFor(2.1);
    player_->dimMenuMusic(false);
    runner_.RunFor(0.5);
    // The dim has run 0.5 s of its 2 s here. Were it left running, both fades would set the volume
    // in the same frames.
    player_->dimMenuMusic(true);
    runner_.RunFor(2.1);
    EXPECT_FLOAT_EQ(Menu().Volume(), 1.0f) << "the dim's fade was replaced, not left running";
}

TEST_F(MusicPlayerTest, FactoryMusicPausesTheMenuWhichResumesWhereItWas) {
    player_->playMenuMusic();
    runner_.RunFor(1.0);
    player_->playFactoryMusic(true);
    EXPECT_TRUE(Menu().IsPaused());
    EXPECT_TRUE(player_->factoryAudioSource->IsPlaying());
    // Taken right after the pause. The second of factory music that follows must not move it; the
    // tolerance of 0.05 leaves room for the one frame after resuming.
    const double paused = Menu().Time();
    runner_.RunFor(1.0);
    player_->playFactoryMusic(false);
    runner_.Step();
    EXPECT_TRUE(Menu().IsPlaying());
    EXPECT_NEAR(Menu().Time(), paused, 0.05) << "resumed, not restarted";
    // Rules out a restart, which would be close to 0 instead of about 1 s.
    EXPECT_GT(Menu().Time(), 0.5);
    EXPECT_TRUE(player_->factoryAudioSource->IsPaused());
    EXPECT_EQ(player_->currentTrack(), MusicPlayer::Track::MenuMusic);
}

TEST_F(MusicPlayerTest, IntroFadesTheMenuOutAndOutroFadesInToFivePercent) {
    player_->playMenuMusic();
    runner_.RunFor(2.1);
    player_->playIntroTrack();
    EXPECT_TRUE(player_->BattleIntro->IsPlaying());
    runner_.RunFor(3.1);
    EXPECT_FLOAT_EQ(Menu().Volume(), 0.0f);

    // Gives the outro a playing battle track to stop.
    player_->playBattleMusic();
    player_->playOutroTrack();
    EXPECT_FALSE(Battle().IsPlaying());
    EXPECT_TRUE(player_->BattleOutro->IsPlaying());
    EXPECT_TRUE(player_->ShipDesctruction->IsPlaying());
    EXPECT_EQ(player_->currentTrack(), MusicPlayer::Track::Outro);
    // The outro begins silent and rises to 0.05, not to full volume, within the next 1.6 s.
    EXPECT_FLOAT_EQ(player_->BattleOutro->Volume(), 0.0f);
    runner_.RunFor(1.6);
    EXPECT_FLOAT_EQ(player_->BattleOutro->Volume(), 0.05f);

    player_->StopAllTracks();
    EXPECT_FALSE(player_->BattleOutro->IsPlaying());
    EXPECT_TRUE(player_->ShipDesctruction->IsPlaying()) << "left alone";
}

TEST_F(MusicPlayerTest, ASecondPlayerRemovesItselfButKeepsItsObject) {
    std::vector<std::string> lines;
    engine_.Log().MessageReceived.Subscribe(
        [&](std::string_view m, std::string_view, LogType) { lines.emplace_back(m); });
    auto second = engine_.CreateObject("Music (2)");
    second->AddComponent<MusicPlayer>();
    // The extra component is gone only after a frame has run.
    runner_.Step();
    EXPECT_EQ(MusicPlayer::instance(), player_);
    EXPECT_EQ(second->GetComponent<MusicPlayer>(), nullptr);
    EXPECT_TRUE(second);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Instance already exists, destroying object!"),
              lines.end());
    // The second player never took over the static instance, so destroying the first leaves none.
    engine_.DestroyImmediate(&player_->GetGameObject());
    EXPECT_EQ(MusicPlayer::instance(), nullptr);
}

}  // namespace
