/*
 * Plays the upgrade screen: the card's level rises, changed stats appear line by line and then
 * count up, and the player's XP bar fills. One ShowUpgradePanel turns an item into data; the other
 * stores it in _data and starts CreateLines. From there animation and particle events drive the
 * sequence: the preview event starts the chain of lines, whose end runs StartIncreaseStat and
 * enables the closing tap. A tap during the entrance can take the Skip route instead. OnDisable
 * clears the data, the lines and the line counter for the next showing.
 */
#include "client/collection/upgrade/PanelUpgrade.h"

#include <algorithm>
#include <cmath>

#include "client/app/Logging.h"
#include "client/app/audio/MusicPlayer.h"
#include "client/app/cache/KCache.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/tween/Tween.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using Utility::Cache::KCache;

namespace {

constexpr const char* kSection = "PanelUpgrade";

// Stats of other kinds are dropped, so an index into the result is not an index into the full
// list. The pointers are borrowed: the list must outlive them.
std::vector<const ItemInfoStatFloat*> Numeric(const ItemInfoStatList& list) {
    std::vector<const ItemInfoStatFloat*> rows;
    for (const auto& stat : list) {
        if (const auto* number = dynamic_cast<const ItemInfoStatFloat*>(stat.get()))
            rows.push_back(number);
    }
    return rows;
}

int At(const std::vector<int>& table, int index, int fallback) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)]
                                                                : fallback;
}

}  // namespace

// Rows are paired by position, so both lists must hold the same stats in the same order; surplus
// rows of the longer one are ignored. A change from 100 to 100.005 is within the tolerance and
// gets no line, 100 to 120 does.
std::vector<std::size_t> PanelUpgrade::GetModifiedStatsIdx(
    const std::vector<const ItemInfoStatFloat*>& current,
    const std::vector<const ItemInfoStatFloat*>& previous) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < current.size() && i < previous.size(); ++i) {
        if (std::fabs(current[i]->Value - previous[i]->Value) > 0.01f)
            changed.push_back(i);
    }
    return changed;
}

void PanelUpgrade::ShowUpgradePanel(const ItemController& item, int addedXP, int previousLvl) {
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    if (!param || !profile)
        return;
    // The display is kept between calls and rebuilt when the cached parameters have become a
    // different object, which is told by address.
    if (!display_ || &display_->Param() != param.get()) {
        Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
        display_ =
            std::make_unique<InfoPanel::ItemDisplay>(param, presentation ? &presentation->Texts() : nullptr);
    }
    UIDataPanelUpgrade data;
    std::shared_ptr<const ItemController> upgraded = display_->Make(item);
    // The same item is read at level offsets 0 and -1; the difference between the two readings is
    // the gain a line counts up.
    const ItemInfoStatList nowList = display_->Stats(*upgraded, 0);
    const ItemInfoStatList beforeList = display_->Stats(*upgraded, -1);
    const std::vector<const ItemInfoStatFloat*> current = Numeric(nowList), previous = Numeric(beforeList);
    for (std::size_t i : GetModifiedStatsIdx(current, previous)) {
        UIDataPanelUpgradeStatLine line;
        if (statNameMap)
            line.LocKeyStatName = statNameMap->GetValue(current[i]->Type);
        line.StatAmount = previous[i]->Value;
        line.StatAmountIncreased = current[i]->Value - previous[i]->Value;
        line.IncreaseStatAnimDuration = IncreaseNumberDuration;
        data.StatList.push_back(line);
    }
    data.Item = std::move(upgraded);
    // A level outside the thresholds counts from 0 below and spans nothing above.
    const std::vector<int> required = param->requiredXPForLevels.value_or(std::vector<int>{});
    // With thresholds {0, 100, 250} and previous level 2, below is 100 and above is 250. A profile
    // at 180 XP, 50 of them just added, then starts at 180 - 50 - 100 = 30 of 150. The profile
    // must therefore already include addedXP. At previous level 3 both values are 250 and the span
    // is 0.
    const int below = At(required, previousLvl - 1, 0);
    const int above = At(required, previousLvl, below);
    data.PlayerLvl = previousLvl;
    data.PlayerXP = profile->xp - addedXP - below;
    data.LvlUpgradeRequiredXP = above - below;
    data.AddedXP = addedXP;
    ShowUpgradePanel(std::move(data));
}

void PanelUpgrade::ShowUpgradePanel(UIDataPanelUpgrade data) {
    _data = std::move(data);
    if (Engine::AudioSource* sound = successSound.Get())
        sound->Play();
    const ItemController* item = _data->Item.get();
    if (item != nullptr) {
        if (cardImage && portraitMap)
            cardImage->SetSprite(UI::SpritesOr(sprites_).GetSprite(portraitMap->GetValue(item->weaponType)));
        if (cardTitle)
            cardTitle->SetTerm(item->getNameLocKey());
        // The card opens on the level before the upgrade; OnIncreaseUnitLvlFinished or Skip later
        // writes the real one.
        SetCardLevel(item->level - 1);
        if (cardBorder && boarderImageMap)
            cardBorder->SetSprite(UI::SpritesOr(sprites_).GetSprite(
                boarderImageMap->GetValue(item->getItemConfig().rarityType)));
        if (classIcon && itemTypeImageMap)
            classIcon->SetSprite(
                UI::SpritesOr(sprites_).GetSprite(itemTypeImageMap->GetValue(item->getItemClass())));
    }
    if (playerLevelText)
        playerLevelText->SetText(std::to_string(_data->PlayerLvl));
    if (xpText)
        xpText->SetText(std::to_string(_data->PlayerXP) + "/" + std::to_string(_data->LvlUpgradeRequiredXP));
    // A span of 0, as at the top level, shows a full bar and avoids the division.
    if (xpBar)
        xpBar->SetFillAmount(_data->LvlUpgradeRequiredXP > 0
                                 ? static_cast<float>(_data->PlayerXP) /
                                       static_cast<float>(_data->LvlUpgradeRequiredXP)
                                 : 1.0f);
    StartRoutine(CreateLines());
}

// Lines come in child order, hidden ones included. CreateLines adds them in the order of StatList,
// which lets callers use one index for both.
std::vector<PanelUpgradeStatLine*> PanelUpgrade::Lines() const {
    std::vector<PanelUpgradeStatLine*> lines;
    if (Engine::GameObject* holder = statLineHolder.Get()) {
        for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
            if (auto* line = holder->ChildAt(i).GetComponent<PanelUpgradeStatLine>())
                lines.push_back(line);
        }
    }
    return lines;
}

// Whatever is not "Idle" on layer 0 counts as Entrance, a missing animator too.
PanelUpgrade::AnimatorStateUnitPreview PanelUpgrade::PreviewState() const {
    const Engine::Animator* animator = cardPreviewAnimator.Get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")
               ? AnimatorStateUnitPreview::Idle
               : AnimatorStateUnitPreview::Entrance;
}

void PanelUpgrade::SetCardLevel(int level) {
    if (cardLevelText)
        cardLevelText->SetText(kLevelFormatPrefix + std::to_string(level));
}

void PanelUpgrade::DestroyLines() {
    for (PanelUpgradeStatLine* line : Lines())
        GetEngine().Destroy(&line->GetGameObject());
}

Engine::Routine PanelUpgrade::CreateLines() {
    // The template is chosen in LocalizeEvent, so creation waits for it. The panel may be disabled
    // meanwhile, which resets _data; hence the test after the wait.
    co_await Engine::WaitUntil{[this] { return !templateLine_.empty(); }};
    if (!_data)
        co_return;
    for (std::size_t i = 0; i < _data->StatList.size(); ++i) {
        Engine::Ref<Engine::GameObject> line = GetEngine().Instantiate(templateLine_, statLineHolder.Get());
        // Lines start hidden and are revealed one at a time by StatLine_OnLineAnimationFinished.
        if (line)
            line->SetActive(false);
    }
}

void PanelUpgrade::StatLine_OnLineAnimationFinished() {
    ++_lastPrintedStatIdx;
    if (!_data)
        return;
    const auto index = static_cast<std::size_t>(_lastPrintedStatIdx);
    if (index >= _data->StatList.size()) {
        StartRoutine(StartIncreaseStat());
        return;
    }
    const std::vector<PanelUpgradeStatLine*> lines = Lines();
    if (index >= lines.size())
        return;  // the animation came before the lines were made
    PanelUpgradeStatLine* line = lines[index];
    // The subscription id is known only once Subscribe has returned, yet the callback needs it to
    // remove itself; the shared cell carries it in. Without the removal, a line that finished
    // again would advance the chain twice.
    auto token = std::make_shared<Engine::SubscriptionId>(0);
    Engine::Ref<PanelUpgradeStatLine> hooked(line);
    *token = line->OnLineAnimationFinished.Subscribe([this, hooked, token] {
        if (PanelUpgradeStatLine* l = hooked.Get())
            l->OnLineAnimationFinished.Unsubscribe(*token);
        StatLine_OnLineAnimationFinished();
    });
    // The handler is attached and the text set before the animation starts, so its end cannot be
    // missed.
    line->PrintStat(_data->StatList[index], false);
    line->ShowAnimated();
}

Engine::Routine PanelUpgrade::StartIncreaseStat() {
    co_await Engine::WaitForSeconds{1};
    std::vector<Engine::Ref<PanelUpgradeStatLine>> shown;
    // Lines still hidden are left out, since waiting for them to finish could block the closing
    // tap. A line destroyed meanwhile counts as finished, and an empty list passes at once.
    for (PanelUpgradeStatLine* line : Lines()) {
        if (line->GetGameObject().ActiveSelf()) {
            shown.emplace_back(line);
            line->StartIncreasedStatAnim();
        }
    }
    // The predicate captures by reference only: the list lives in this routine's frame.
    co_await Engine::WaitUntil{[&shown] {
        return std::all_of(shown.begin(), shown.end(), [](const Engine::Ref<PanelUpgradeStatLine>& l) {
            return !l || l->IncreaseStateProcessState() == PanelUpgradeStatLine::Process::Finished;
        });
    }};
    if (tapToContinue)
        tapToContinue->SetActive(true);
}

void PanelUpgrade::FirstParticleAttracted() {
    Utility::Log::Print("FirstParticleAttracted", kSection);
    if (!_data)
        return;
    const int span = _data->LvlUpgradeRequiredXP;
    // Continuing the example of 30 XP plus 50 in a span of 150, the bar moves to 80/150, about
    // 0.53. The clamp holds it at full when the added XP passes the level's end.
    const float fill =
        span > 0 ? std::clamp(static_cast<float>(_data->PlayerXP + _data->AddedXP) / static_cast<float>(span),
                              0.0f, 1.0f)
                 : 1.0f;
    if (Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine()); presentation && xpBar)
        presentation->Tweens()
            .FillAmount(*xpBar, fill, IncreaseNumberDuration)
            ->SetEase(Engine::Ease::InOutSine)
            .SetTarget(xpBar.Get(), Engine::Ref<Engine::Object>(this));
    StartRoutine(StartIncreasePlayerXP());
}

Engine::Routine PanelUpgrade::StartIncreasePlayerXP() {
    const float step = IncreaseNumberDuration;
    // All values are copied out before the first wait, so the loop does not touch _data, which
    // OnDisable may reset.
    const float span = static_cast<float>(_data->LvlUpgradeRequiredXP);
    float x = static_cast<float>(_data->PlayerXP);
    const float target = static_cast<float>(_data->PlayerXP + _data->AddedXP);
    // With no XP added this divides by zero, but x then equals target and the loop that uses the
    // interval does not run.
    const float interval = IncreaseNumberDuration / static_cast<float>(_data->AddedXP);
    while (x < target) {
        const float moved = target - x <= step ? target : x + step;
        float next = std::nearbyint(moved);
        // A step that rounds back to where it was would never arrive: it goes to the end.
        if (next <= x)
            next = target;
        x = next;
        if (xpText)
            xpText->SetText(std::to_string(static_cast<long long>(x)) + "/" +
                            std::to_string(static_cast<long long>(span)));
        co_await Engine::WaitForSeconds{interval};
    }
}

void PanelUpgrade::OnIncreaseUnitLvlFinished() {
    if (_data && _data->Item)
        SetCardLevel(_data->Item->level);
}

void PanelUpgrade::BtnBackground_OnClick() {
    // Once everything is shown the tap continues: the screen closes through the screen stack.
    if (tapToContinue && tapToContinue->ActiveSelf()) {
        if (UIComponent* screen = GetComponent<UIComponent>())
            screen->Close();
        return;
    }
    // Skipping needs the entrance still playing and at least one line not in the Started state.
    // With no lines any_of is false, so the tap does nothing.
    if (PreviewState() != AnimatorStateUnitPreview::Entrance || !_data)
        return;
    const std::vector<PanelUpgradeStatLine*> lines = Lines();
    const bool waiting = std::any_of(lines.begin(), lines.end(), [](const PanelUpgradeStatLine* l) {
        return l->IncreaseStateProcessState() != PanelUpgradeStatLine::Process::Started;
    });
    if (!waiting)
        return;
    // Running routines stop first; otherwise an earlier CreateLines or StartIncreaseStat could go
    // on working with the lines that Skip replaces.
    StopAllRoutines();
    StartRoutine(Skip());
}

Engine::Routine PanelUpgrade::Skip() {
    if (_data->Item)
        SetCardLevel(_data->Item->level);
    // The old lines must be gone before CreateLines runs, because Lines() reads the holder's
    // children and pairs them with StatList by index. Left-over ones would shift that pairing.
    for (PanelUpgradeStatLine* line : Lines())
        GetEngine().DestroyImmediate(&line->GetGameObject());
    co_await CreateLines();
    const std::vector<PanelUpgradeStatLine*> lines = Lines();
    for (std::size_t i = 0; i < lines.size() && i < _data->StatList.size(); ++i)
        lines[i]->PrintStat(_data->StatList[i], true);
    if (Engine::Animator* animator = cardPreviewAnimator.Get())
        animator->SetTrigger("Skip");
    // The new lines and the Skip trigger get the rest of the frame before StartIncreaseStat
    // begins, which adds its own one-second wait.
    co_await Engine::EndOfFrame{};
    co_await StartIncreaseStat();
}

// A language without its own template gets the default one. The choice affects lines created
// later; those already in the holder are not rebuilt.
void PanelUpgrade::LocalizeEvent() {
    Utility::Log::Print("LocalizeEvent Called", kSection);
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    const std::string language = p ? p->Texts().CurrentLanguage() : std::string();
    auto it = lineTemplates.find(language);
    templateLine_ = it != lineTemplates.end() ? it->second : defaultLineTemplate;
}

void PanelUpgrade::Awake() {
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine())) {
        Engine::Ref<PanelUpgrade> self(this);
        languageToken_ = p->Texts().OnLanguageChanged([self] {
            if (PanelUpgrade* s = self.Get())
                s->LocalizeEvent();
        });
    }
    // The listener reports changes, so the current language is applied here by hand; without it
    // CreateLines could wait for a template until the player switched language.
    LocalizeEvent();
}

void PanelUpgrade::OnDestroy() {
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine()); p && languageToken_ != 0)
        p->Texts().RemoveListener(languageToken_);
}

// This event makes the first call of the line chain; the later calls come from the lines
// themselves.
void PanelUpgrade::OnPreviewEvent(KSystem::Events::EventSender, Engine::Animator* const&) {
    StatLine_OnLineAnimationFinished();
}

void PanelUpgrade::OnLevelEvent(KSystem::Events::EventSender, Engine::Animator* const&) {
    OnIncreaseUnitLvlFinished();
}

// The subscriptions made here are undone in OnDisable with the same event, method and object, so
// the two lists must be changed together.
void PanelUpgrade::OnEnable() {
    if (MusicPlayer* music = MusicPlayer::instance())
        music->dimMenuMusic(true);
    if (AnimationEventHelper* events = cardPreviewEvents.Get()) {
        events->SubscribeEvent(AnimationEventMsg::UIE_UpgradePanel_OnStatPrintStarted,
                               AnimationEventHelper::Bus::Action::Bind<&PanelUpgrade::OnPreviewEvent>(this));
        events->SubscribeEvent(AnimationEventMsg::UIE_UpgradePanel_OnIncreaseUnitLvlFinished,
                               AnimationEventHelper::Bus::Action::Bind<&PanelUpgrade::OnLevelEvent>(this));
    }
    if (Engine::ParticleAttractor* attractor = xpAttractor.Get())
        attracted_ = attractor->OnFirstParticleAttracted.Subscribe([this] { FirstParticleAttracted(); });
}

void PanelUpgrade::OnDisable() {
    if (MusicPlayer* music = MusicPlayer::instance())
        music->dimMenuMusic(false);
    // Hidden again, or the first tap of the next showing would close the screen at once.
    if (tapToContinue)
        tapToContinue->SetActive(false);
    if (AnimationEventHelper* events = cardPreviewEvents.Get()) {
        events->UnsubscribeEvent(
            AnimationEventMsg::UIE_UpgradePanel_OnStatPrintStarted,
            AnimationEventHelper::Bus::Action::Bind<&PanelUpgrade::OnPreviewEvent>(this));
        events->UnsubscribeEvent(AnimationEventMsg::UIE_UpgradePanel_OnIncreaseUnitLvlFinished,
                                 AnimationEventHelper::Bus::Action::Bind<&PanelUpgrade::OnLevelEvent>(this));
    }
    if (Engine::ParticleAttractor* attractor = xpAttractor.Get(); attractor && attracted_ != 0)
        attractor->OnFirstParticleAttracted.Unsubscribe(attracted_);
    attracted_ = 0;
    _lastPrintedStatIdx = -1;
    DestroyLines();
    // Handlers that still arrive after this find no data and return early.
    _data.reset();
}

}  // namespace Korvane::CxClient::DeckSelectionV2
