#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

// The one music player of the application: menu, factory and battle music, the battle intro and
// outro and the ship-destruction sound, each on its own editor-set source. Volume fades go
// through the presentation's tweens; a new fade of a source replaces the one still running on it,
// so two quick calls never fight over the volume.
class MusicPlayer : public Korvane::Engine::Component {
public:
    enum class Track { None = 0, MenuMusic = 1, BattleMusic = 2, Outro = 3 };

    // The live player; null when there is none.
    static MusicPlayer* instance();

    Korvane::Engine::Ref<Korvane::Engine::AudioSource> menuAudioSource;
    Korvane::Engine::Ref<Korvane::Engine::AudioSource> battleAudioSource;
    Korvane::Engine::Ref<Korvane::Engine::AudioSource> factoryAudioSource;
    Korvane::Engine::Ref<Korvane::Engine::AudioSource> BattleIntro;
    Korvane::Engine::Ref<Korvane::Engine::AudioSource> BattleOutro;
    Korvane::Engine::Ref<Korvane::Engine::AudioSource> ShipDesctruction;

    Track currentTrack() const { return currentTrack_; }

    void playMenuMusic();
    void playFactoryMusic(bool a);
    void dimMenuMusic(bool active);
    void playBattleMusic();
    void playIntroTrack();
    void playOutroTrack();
    void StopAllTracks();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Fades the source's volume to `to` over `seconds` (at once without a presentation).
    void Fade(Korvane::Engine::AudioSource* source, float to, float seconds);

    Track currentTrack_ = Track::None;
};
