/*
 * Tests sound without a device: the generated effect clips, the silent backend that keeps voices
 * in time, and the mixer's group volumes. The silent backend moves its voices only when Update is
 * given a time step, so positions can be worked out exactly. What it starts goes into a play log
 * outside the backend object, which the test therefore clears before and after use.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SilentPlayLog.h"

namespace Korvane::Engine {
namespace {

TEST(SynthTest, EffectsAreShortAudibleAndRepeatable) {
    for (auto make : {Synth::Click, Synth::Shot, Synth::Explosion, Synth::Coin, Synth::Alert}) {
        // Each effect is made twice so that the samples can be compared; a generator with varying
        // noise would fail here.
        AudioClipPtr a = make(), b = make();
        EXPECT_GT(a->Length(), 0.02);
        EXPECT_LT(a->Length(), 2.0);
        int peak = 0;
        for (int16_t s : a->samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << a->name;
        EXPECT_EQ(a->samples, b->samples) << a->name;
    }
}

TEST(SilentAudioTest, VoicesFollowTheFrameClockAndAreLogged) {
    ClearSilentPlayLog();
    SilentAudioBackend audio;
    AudioClipPtr clip = Synth::Tone("t", Synth::Wave::Sine, 440, 440, 1.0f);
    int once = audio.Play(clip, 0.5f, false);
    int looped = audio.Play(clip, 1.0f, true);
    ASSERT_GT(once, 0);
    // Three updates of 0.6 follow. The one-shot misses the second while paused and reaches 1.2,
    // past its one-second clip, so it ends. The looped voice gets all three: 1.8 wraps to 0.8.
    audio.Update(0.6);
    EXPECT_TRUE(audio.IsPlaying(once));
    audio.Pause(once);
    audio.Update(0.6);
    EXPECT_TRUE(audio.IsPaused(once));
    EXPECT_NEAR(audio.Position(once), 0.6, 1e-9);
    audio.Resume(once);
    audio.Update(0.6);
    EXPECT_FALSE(audio.IsPlaying(once)) << "a one-shot ends with its clip";
    EXPECT_TRUE(audio.IsPlaying(looped));
    EXPECT_NEAR(audio.Position(looped), 0.8, 1e-9);
    // Volumes above 1 are held at 1.
    audio.SetVolume(looped, 3);
    EXPECT_FLOAT_EQ(audio.Volume(looped), 1);
    audio.Stop(looped);
    EXPECT_FALSE(audio.IsPlaying(looped));
    // A null clip gives -1 and, as the log size below shows, is not logged.
    EXPECT_EQ(audio.Play(nullptr, 1, false), -1);
    // The log keeps what was started, in order, with the volume it started at.
    const std::vector<StartedClip>& log = SilentPlayLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clip, clip);
    EXPECT_FLOAT_EQ(log[0].volume, 0.5f);
    EXPECT_FALSE(log[0].loop);
    EXPECT_TRUE(log[1].loop);
    // The log reference stays valid while more clips are started, so it shows the growth stopping
    // at the limit.
    for (int i = 0; i < 5000; ++i)
        audio.Play(clip, 1, false);
    EXPECT_EQ(log.size(), 4096u) << "bounded";
    ClearSilentPlayLog();
    EXPECT_TRUE(SilentPlayLog().empty());
}

TEST(AudioMixerTest, GroupVolumesMultiplyDownThePath) {
    AudioMixer mixer;
    mixer.AddGroup("Master/SFX/UI", 0.5f);
    mixer.SetVolume("Master", 0.8f);
    mixer.SetVolume("Master/SFX", 0.5f);
    // 0.8 * 0.5 * 0.5 = 0.2, the product of Master, SFX and UI.
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume("Master/SFX/UI"), 0.2f);
    EXPECT_EQ(mixer.FindGroup("SFX"), "Master/SFX");
    EXPECT_EQ(mixer.FindGroup("UI"), "Master/SFX/UI");
    // A short name must match a whole path part; FX is only the tail of SFX.
    EXPECT_FALSE(mixer.FindGroup("FX"));
    EXPECT_FALSE(mixer.SetVolume("Master/Nope", 1));
}

}  // namespace
}  // namespace Korvane::Engine
