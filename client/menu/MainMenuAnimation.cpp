/*
 * Puts the menu into and out of its searching look. Both calls set the animator flag through
 * SetSearching and then tell the music player; each half is skipped when its target is missing, so
 * neither depends on the other.
 */
#include "client/menu/MainMenuAnimation.h"

#include "client/app/audio/MusicPlayer.h"

namespace Korvane::CxClient::UI::MainMenu {

void MainMenuAnimation::StartSearching() {
    SetSearching(true);
    if (::MusicPlayer* music = ::MusicPlayer::instance())
        music->dimMenuMusic(false);
}

void MainMenuAnimation::StopSearching() {
    SetSearching(false);
    if (::MusicPlayer* music = ::MusicPlayer::instance())
        music->dimMenuMusic(true);
}

void MainMenuAnimation::SetSearching(bool searching) {
    // A scene whose animator lacks the flag shows no searching state.
    if (Engine::Animator* a = animator.Get(); a && a->HasParameter(_aniBoolSearching))
        a->SetBool(_aniBoolSearching, searching);
}

}  // namespace Korvane::CxClient::UI::MainMenu
