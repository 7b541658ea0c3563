/*
 * Switches the game's music between its sources, with currentTrack_ remembering which request was
 * last carried out. Menu and battle requests return early when their track is already current,
 * while the factory, dimming and intro calls leave that memory untouched.
 */
#include "client/app/audio/MusicPlayer.h"

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

using namespace Korvane::Engine;

namespace {
// The player is found by handle, so a destroyed one is never reached.
Ref<MusicPlayer>& Instance() {
    static Ref<MusicPlayer> live;
    return live;
}

void Stop(const Ref<AudioSource>& source) {
    if (source)
        source->Stop();
}
void Play(const Ref<AudioSource>& source) {
    if (source)
        source->Play();
}
}  // namespace

MusicPlayer* MusicPlayer::instance() {
    return Instance().Get();
}

void MusicPlayer::Awake() {
    if (Instance() && Instance().Get() != this) {
        GetEngine().Log().Log("Instance already exists, destroying object!");
        GetEngine().Destroy(this);
        return;
    }
    Instance() = this;
}

void MusicPlayer::OnDestroy() {
    // The comparison keeps a duplicate turned away in Awake from clearing the live player's
    // handle.
    if (Instance().Get() == this)
        Instance().Reset();
}

void MusicPlayer::Fade(AudioSource* source, float to, float seconds) {
    if (!source)
        return;
    Presentation* presentation = Presentation::Of(GetEngine());
    if (!presentation) {
        source->SetVolume(to);
        return;
    }
    presentation->Tweens().Kill(source);
    presentation->Tweens().Volume(*source, to, seconds);
}

void MusicPlayer::playMenuMusic() {
    if (currentTrack_ == Track::MenuMusic)
        return;
    Stop(battleAudioSource);
    Play(menuAudioSource);
    // The volume may still be 0.05 after dimMenuMusic or 0 after playIntroTrack, so it is brought
    // back to full.
    Fade(menuAudioSource.Get(), 1.0f, 2.0f);
    currentTrack_ = Track::MenuMusic;
}

// The track stays as it was: while it is MenuMusic, playMenuMusic returns early, so the paused
// menu music comes back through playFactoryMusic(false).
void MusicPlayer::playFactoryMusic(bool a) {
    if (a) {
        if (menuAudioSource)
            menuAudioSource->Pause();
        Play(factoryAudioSource);
    } else {
        // A paused menu source resumes where it stopped.
        if (AudioSource* menu = menuAudioSource.Get())
            menu->IsPaused() ? menu->UnPause() : menu->Play();
        if (factoryAudioSource)
            factoryAudioSource->Pause();
    }
}

void MusicPlayer::dimMenuMusic(bool active) {
    // True raises the menu music to full volume, false lowers it to 0.05.
    Fade(menuAudioSource.Get(), active ? 1.0f : 0.05f, 2.0f);
}

void MusicPlayer::playBattleMusic() {
    if (currentTrack_ == Track::BattleMusic)
        return;
    Play(battleAudioSource);
    currentTrack_ = Track::BattleMusic;
}

void MusicPlayer::playIntroTrack() {
    Fade(menuAudioSource.Get(), 0.0f, 3.0f);
    Play(BattleIntro);
}

void MusicPlayer::playOutroTrack() {
    Stop(battleAudioSource);
    if (AudioSource* outro = BattleOutro.Get()) {
        // Silenced before it starts, so the fade rises from 0 to 0.05 without a loud first moment.
        outro->SetVolume(0.0f);
        outro->Play();
        Fade(outro, 0.05f, 1.5f);
    }
    Play(ShipDesctruction);
    currentTrack_ = Track::Outro;
}

void MusicPlayer::StopAllTracks() {
    // With no current track, the next menu or battle request passes its early return.
    currentTrack_ = Track::None;
    Stop(battleAudioSource);
    Stop(menuAudioSource);
    Stop(BattleIntro);
    Stop(BattleOutro);
}
