/*
 * Shows one leaderboard entry in the parts its template wired up, and remembers that entry for a
 * later tap. SetRow fills the common parts; SetRowTournament calls it and then adds the prize
 * picture. Clicked passes the remembered player on through the cached enemy profile. Parts that
 * are not set are skipped.
 */
#include "client/menu/leaderboard/PanelLeaderboardRow.h"

#include <exception>
#include <string>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient {

using Utility::Cache::KCache;

namespace {
void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (Engine::UiText* t = text.Get())
        t->SetText(std::move(value));
}
}  // namespace

void PanelLeaderboardRow::Awake() {
    if (Engine::Button* b = button.Get()) {
        Engine::Ref<PanelLeaderboardRow> self(this);
        b->OnClick.Subscribe([self] {
            if (PanelLeaderboardRow* row = self.Get())
                row->Clicked();
        });
    }
}

void PanelLeaderboardRow::SetRow(const CxShared::LeaderboardItem& item, int rank) {
    // The first three ranks wear a medal under their number; the others keep the template's picture.
    if (rank >= 1 && rank <= 3) {
        if (Engine::UiImage* image = _rankSprite.Get()) {
            image->SetSprite(_rankSprites[static_cast<std::size_t>(rank - 1)]);
            image->SetColor(Engine::Color::White());
        }
    }
    SetText(_index, std::to_string(rank));
    _target = item;
    SetText(_playerName, item.username.value_or(""));
    SetText(_trophy, std::to_string(item.trophy));
    // The level is worked out from the xp with the game parameters; until those are cached the
    // label keeps its text.
    if (const auto& param = KCache::GameParam().Value())
        SetText(_level, std::to_string(CxShared::PlayerProfileEx::CalLevel(item.xp, *param)));
    GetGameObject().SetActive(true);
}

void PanelLeaderboardRow::SetRowTournament(const CxShared::LeaderboardItem& item, int rank,
                                           const CxShared::Prize& prize) {
    SetRow(item, rank);
    prizeSprite_ = {};
    if (!mapSpritePrize)
        return;
    try {
        // The lookup can throw for a prize without a picture. The row stays filled, and
        // prizeSprite_ stays empty as reset above.
        prizeSprite_ = (*mapSpritePrize)[prize];
    } catch (const std::exception& e) {
        Utility::Log::Warn(std::string("No picture for the rank's prize: ") + e.what(), "Leaderboard");
    }
    UI::ShowSprite(prizeImage.Get(), prizeSprite_);
}

void PanelLeaderboardRow::setBackGreen() {
    if (Engine::GameObject* back = _greenBack.Get())
        back->SetActive(true);
}

void PanelLeaderboardRow::Clicked() {
    auto& enemy = KCache::EnemyProfile();
    // The cache may hold no profile yet, so an empty one is made to carry the hid. The hid is
    // written before the screen opens, so that it is there when the screen needs the player.
    if (!enemy.Value())
        enemy.SetValue(std::make_shared<CxShared::PlayerProfile>());
    enemy.Value()->hid = _target.hid;
    if (UIComponent* screen = profilePanel.Get())
        screen->Open();
}

}  // namespace Korvane::CxClient
