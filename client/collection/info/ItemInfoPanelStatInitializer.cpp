/*
 * Builds the stat rows in a routine that waits until a row template has been chosen for the
 * current language. OnEnable makes that choice and listens for language changes; Init reads the
 * stats at once and leaves the rows to the routine. A panel may therefore call Init before this
 * component is enabled.
 */
#include "client/collection/info/ItemInfoPanelStatInitializer.h"

#include "client/collection/info/ItemDisplay.h"
#include "client/collection/info/ItemInfoPanelStat.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

void ItemInfoPanelStatInitializer::OnEnable() {
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine())) {
        // The listener holds a Ref rather than a bare pointer, so a call that arrives after the
        // component is gone finds null and does nothing.
        Engine::Ref<ItemInfoPanelStatInitializer> self(this);
        languageToken_ = p->Texts().OnLanguageChanged([self] {
            if (ItemInfoPanelStatInitializer* s = self.Get())
                s->LocalizationInitialized();
        });
    }
    // The first choice is made here, without waiting for a language change. It also runs when
    // there is no presentation; the language is then empty.
    LocalizationInitialized();
}

void ItemInfoPanelStatInitializer::OnDisable() {
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine()); p && languageToken_ != 0)
        p->Texts().RemoveListener(languageToken_);
    // Zero stands for no listener, so disabling twice removes it once.
    languageToken_ = 0;
}

void ItemInfoPanelStatInitializer::LocalizationInitialized() {
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    const std::string language = p ? p->Texts().CurrentLanguage() : std::string();
    auto it = rowTemplates.find(language);
    rowTemplate_ = it != rowTemplates.end() ? it->second : defaultRowTemplate;
    // Releases a waiting InitStats. The flag is not cleared again, so later calls of Init do not
    // wait.
    _localizationInitialized = true;
}

void ItemInfoPanelStatInitializer::Init(ItemDisplay& display, const ItemController& item, bool withUpgrade) {
    // An earlier InitStats may still be waiting for the language; left running, it would add its
    // rows to the new ones.
    StopAllRoutines();
    ItemInfoStatList stats = display.Stats(item, 0);
    ItemInfoStatList after = display.Stats(item, 1);
    StartRoutine(InitStats(std::move(stats), std::move(after), withUpgrade));
}

// The lists are taken by value because the routine can outlive the call of Init that made them.
Engine::Routine ItemInfoPanelStatInitializer::InitStats(ItemInfoStatList stats, ItemInfoStatList after,
                                                        bool withUpgrade) {
    if (Engine::GameObject* parent = statParent.Get()) {
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            GetEngine().Destroy(&parent->ChildAt(i));
    }
    co_await Engine::WaitUntil{[this] { return IsLocalizationInitialized(); }};
    for (std::size_t i = 0; i < stats.size(); ++i) {
        Engine::Ref<Engine::GameObject> row = GetEngine().Instantiate(rowTemplate_, statParent.Get());
        ItemInfoPanelStat* stat = row ? row->GetComponent<ItemInfoPanelStat>() : nullptr;
        if (stat == nullptr)
            continue;  // logged by the engine when the template is missing
        // Both lists come from the same kind in the same order; a shorter next-level list shows no change.
        const ItemInfoStatPair& next = withUpgrade && i < after.size() ? *after[i] : *stats[i];
        // The source goes in before Init, which looks up the icon straight away.
        stat->SetSpriteSource(sprites_);
        stat->Init(*stats[i], next);
    }
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
