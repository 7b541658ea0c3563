#pragma once
// The battle scene's presentation as the board drives it in the running client: the hand's card
// faces, the mana bar and clock of the battle HUD, the floating messages and the guided tutorial's
// crew dialog, toast and hints (the UI framework's pooled elements). The HUD's objects are given by
// the battle scene when it is built and read as absent once it is gone.

#include <string>

#include "client/battle/BoardLinks.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {
class CardPanel;
}

namespace Korvane::CxClient::Main {

class BattlePresentation final : public IBoardPresentation {
public:
    Engine::Ref<CardPanel> manaBar;
    Engine::Ref<Engine::UiText> manaText, clockText;

    void DressCard(Engine::GameObject& card, CxShared::WeaponType kind, const std::string& portrait,
                   CxShared::ItemClass itemClass) override;
    void SetCardMana(Engine::GameObject& card, int mana, int required) override;
    // The hand card's camp view grows it with its highlights, and shrinks it back.
    void PlaySelectEffect(Engine::GameObject& card) override;
    void PlayDeselectEffectIfNeeded(Engine::GameObject& card) override;
    void SetMana(int mana) override;
    void SetManaUsageHighlight(int usage) override;
    void SetManaText(const std::string& text) override;
    void SetClockText(const std::string& text) override;
    void ShowFloatingMessage(const std::string& term) override;
    // A card dealt into the hand, a hand card selected, the battle's end.
    void PlayCardSpawnSound() override;
    void PlayCardSelectSound() override;
    void PlayOutroTrack() override;
};

class BattleTutorialUi final : public IBoardTutorialUi {
public:
    void ShowCrewDialog(const std::string& term, CxShared::DialogCrewPos pose,
                        std::function<void()> onClick) override;
    void CloseCrewDialog() override;
    void ShowToast(const std::string& term, float seconds, std::function<void()> onFaded) override;
    void ShowDragHint(Vector2 from, Vector2 to, std::function<void()> onBeginDrag) override;
    void CloseDragHint() override;
    bool DragHintShowing() const override;
    void PointTo(Engine::GameObject& target, float size, bool maskTheRest,
                 std::function<void()> onTap) override;
    void ClosePointer() override;
    bool PointerShowing() const override;

private:
    Engine::Ref<Engine::GameObject> marker_;  // on the element canvas, kept across scenes with it
};

}  // namespace Korvane::CxClient::Main
