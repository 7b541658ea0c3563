#pragma once
// The battle scene's presentation as the battle scene controller calls it (its IBoardPresentation):
// the calls this module answers go to its components; the others (card views, mana bar, sounds,
// floating messages, ship looks) go on to the presentation given as `rest`, when there is one.

#include "client/battle/BoardLinks.h"

namespace Korvane::CxClient {

class BattleScenePresentation final : public IBoardPresentation {
public:
    // The components are looked up in the engine's scenes at each call, so one presentation serves
    // every battle scene in turn.
    explicit BattleScenePresentation(Engine::GameEngine& engine, IBoardPresentation* rest = nullptr)
        : engine_(engine), rest_(rest) {}

    // The scene's camera shake: Tiny 0, Normal 1, Intense 2; other values are ignored.
    void ShakeCamera(int intensity) override;
    // The battle camera zooms out.
    void EndBattlePhase() override;
    // The bot's emote on a moment of the battle (BattleStart 0, BattleWin 1, BattleLose 2).
    void SendEmoteOnCondition(int condition) override;

    void DressCard(Engine::GameObject& card, CxShared::WeaponType type, const std::string& portrait,
                   CxShared::ItemClass cls) override {
        if (rest_ != nullptr)
            rest_->DressCard(card, type, portrait, cls);
    }
    void SetCardMana(Engine::GameObject& card, int mana, int required) override {
        if (rest_ != nullptr)
            rest_->SetCardMana(card, mana, required);
    }
    void PlaySelectEffect(Engine::GameObject& card) override {
        if (rest_ != nullptr)
            rest_->PlaySelectEffect(card);
    }
    void PlayDeselectEffectIfNeeded(Engine::GameObject& card) override {
        if (rest_ != nullptr)
            rest_->PlayDeselectEffectIfNeeded(card);
    }
    void SetMana(int mana) override {
        if (rest_ != nullptr)
            rest_->SetMana(mana);
    }
    void SetManaUsageHighlight(int mana) override {
        if (rest_ != nullptr)
            rest_->SetManaUsageHighlight(mana);
    }
    void SetManaText(const std::string& text) override {
        if (rest_ != nullptr)
            rest_->SetManaText(text);
    }
    void SetClockText(const std::string& text) override {
        if (rest_ != nullptr)
            rest_->SetClockText(text);
    }
    void ShowFloatingMessage(const std::string& term) override {
        if (rest_ != nullptr)
            rest_->ShowFloatingMessage(term);
    }
    void PlayCardSpawnSound() override {
        if (rest_ != nullptr)
            rest_->PlayCardSpawnSound();
    }
    void PlayCardSelectSound() override {
        if (rest_ != nullptr)
            rest_->PlayCardSelectSound();
    }
    void PlaySmokeEffect(Owner owner, int which, Engine::GameObject* socket) override {
        if (rest_ != nullptr)
            rest_->PlaySmokeEffect(owner, which, socket);
    }
    void PlayBaseExplosion(Owner owner, Engine::GameObject* socket) override {
        if (rest_ != nullptr)
            rest_->PlayBaseExplosion(owner, socket);
    }
    void DesctructShip(Owner owner) override {
        if (rest_ != nullptr)
            rest_->DesctructShip(owner);
    }
    // The board activates the result panel's object, which shows itself; nothing more is needed here.
    void ShowBattleResultPanel(bool victory) override {
        if (rest_ != nullptr)
            rest_->ShowBattleResultPanel(victory);
    }
    void PlayOutroTrack() override {
        if (rest_ != nullptr)
            rest_->PlayOutroTrack();
    }

private:
    Engine::GameEngine& engine_;
    IBoardPresentation* rest_;
};

}  // namespace Korvane::CxClient
