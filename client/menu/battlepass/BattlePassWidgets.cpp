/*
 * Fills the pass screen from the cached configuration and profile. Most widgets here read the
 * cache once in Start and keep that result; the season timer reads it each frame, and the crown
 * counter also listens for profile answers. List builder and limit marker both place things
 * through GetItemPosition, which keeps the marker in line with the steps.
 */
#include "client/menu/battlepass/BattlePassWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "client/menu/battlepass/BattlePassUIPrizeSection.h"
#include "client/menu/battlepass/BattlePassUITools.h"
#include "client/net/NetCtrl.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient::UI::BattlePass {

using CxShared::BattlePassLevel;
using CxShared::ServerRoutes;
using Listener = NetCtrl::RouteListener;
using Tools = BattlePassUITools;

namespace {

// Every step's price added up.
std::int64_t AllStepsPrice(const CxShared::BattlePassConfig& config) {
    // Summed in 64 bits, so many large prices cannot overflow an int. Without a prize list it
    // stays 0, and the counter then hides itself.
    std::int64_t sum = 0;
    if (config.Prizes)
        for (const CxShared::BattlePassPrize& step : *config.Prizes)
            sum += step.Price;
    return sum;
}

int Crowns() {
    const CxShared::ProfileBattlePassData* data = Tools::Data();
    return data ? data->Crown : 0;
}

}  // namespace

void BattlePassUIConstructor::Start() {
    PoolScrollRect* list = scroll.Get();
    const CxShared::BattlePassConfig* config = Tools::Config();
    if (!list || !config || !config->Prizes)
        return;
    // The index goes along with the position because the section uses it to find its step in
    // config->Prizes.
    for (std::size_t i = 0; i < config->Prizes->size(); ++i)
        list->AddData<BattlePassUIPrizeSection>(Tools::GetItemPosition(static_cast<float>(i)),
                                                static_cast<int>(i), stepTemplate.address);
    const CxShared::ProfileBattlePassData* data = Tools::Data();
    int p = Tools::Progress(BattlePassLevel::Free);
    // A track above Free has two prizes to claim, so the list goes to whichever lags behind: Free
    // at 6 and Gold at 4 scroll to step 4, position 45. For a Free player the Gold progress is
    // left out, or it would pull the list back to steps that cannot be claimed.
    if (data && data->Level != BattlePassLevel::Free)
        p = std::min(p, Tools::Progress(BattlePassLevel::Gold));
    list->JumpTo(static_cast<float>(Tools::GetItemPosition(static_cast<float>(p))), kScrollSeconds);
}

void BattlePassUICrownCounter::Start() {
    const CxShared::BattlePassConfig* config = Tools::Config();
    // Returns before the listener is added, so a counter hidden here stays out of later profile
    // answers.
    if (!config || Crowns() >= AllStepsPrice(*config)) {
        GetGameObject().SetActive(false);
        return;
    }
    if (autoSet)
        Set(Crowns());
    NetCtrl::AddListenerToEvent(ServerRoutes::GetProfile,
                                Listener::Bind<&BattlePassUICrownCounter::AutoSet>(this));
    listening_ = true;
}

void BattlePassUICrownCounter::OnDestroy() {
    // The listener is bound to this object's address, so it has to go before the object does. The
    // same method and object are bound again to name the entry to remove.
    if (listening_)
        NetCtrl::RemoveListenerFromEvent(ServerRoutes::GetProfile,
                                         Listener::Bind<&BattlePassUICrownCounter::AutoSet>(this));
    listening_ = false;
}

void BattlePassUICrownCounter::AutoSet(const CxShared::PacketRes&) {
    // Takes the count from the cached profile, not from the packet.
    Set(Crowns());
}

void BattlePassUICrownCounter::Set(int crown) {
    const CxShared::BattlePassConfig* config = Tools::Config();
    if (!config || !config->Prizes)
        return;
    // Pays the steps in order until one costs more than is left. With prices 10, 20, 30 and 25
    // crowns, step 0 takes 10 and the rest shows as "15/20", fill 0.75. A price met exactly counts
    // as paid, and the next step starts at 0.
    std::int64_t left = crown;
    for (const CxShared::BattlePassPrize& step : *config->Prizes) {
        if (step.Price > left) {
            const std::string text = fmt::format("{0}/{1}", left, step.Price);
            for (const auto& t : txtProgresses)
                if (Engine::UiText* label = t.Get())
                    label->SetText(text);
            // For a crown count of 0 or more, Price > left means the price is positive, so the
            // division is sound.
            if (Engine::UiImage* image = fill.Get())
                image->SetFillAmount(static_cast<float>(left) / static_cast<float>(step.Price));
            return;
        }
        left -= step.Price;
    }
}

void BattlePassUILimitIndicator::Start() {
    const float scale = scroll ? scroll->Scale() : 1.0f;
    // Half a step before step L is its left edge. Limit 3 gives position 30, and at scale 12 that
    // is x = 360, while step 3 is centred at 420.
    const float x =
        static_cast<float>(Tools::GetItemPosition(static_cast<float>(Tools::Limit()) - 0.5f)) * scale;
    if (Engine::RectTransform* mark = indicator.Get())
        mark->SetAnchoredPosition({x, 0});
    if (Engine::RectTransform* rect = cover.Get()) {
        // Offsets from the anchors: lower left (x, 0), upper right (0, 0).
        rect->SetAnchors({0, 0}, {1, 1});
        const Engine::Vec2 size{-x, 0};
        rect->SetSizeDelta(size);
        // The width is the content's minus x, and the shift depends on the pivot. For x = 360 and
        // pivot 0.5 the size is -360 and the position 180, which puts the left edge at 360 and the
        // right edge on the content's end. Being stretched, the cover follows the content if its
        // width changes.
        rect->SetAnchoredPosition({x + size.x * rect->Pivot().x, 0});
    }
}

void BattlePassUISeasonTimer::Update() {
    const CxShared::BattlePassConfig* config = Tools::Config();
    Engine::UiText* text = textTimer.Get();
    // Written as a negation so that NaN is turned away along with 0 and negative lengths.
    if (!config || !text || !(config->Duration > 0))
        return;
    const double now = static_cast<double>(CxShared::TimeModule::GetTimestamp());
    // Seasons repeat every Duration from StartTime. With start 0, duration 600000 and now 1450000,
    // elapsed is 250000, and 350000 / 1000 = 350 goes to the formatter.
    const double elapsed = std::fmod(now - config->StartTime, config->Duration);
    text->SetText(Utility::Utilities::GetHumanizadTime((config->Duration - elapsed) / 1000.0, false));
}

void BattlePassUIGoldIndicator::Start() {
    const CxShared::ProfileBattlePassData* data = Tools::Data();
    // Missing pass data counts as not Gold.
    const bool gold = data && data->Level == BattlePassLevel::Gold;
    GetGameObject().SetActive(gold == statusWhenGold);
}

}  // namespace Korvane::CxClient::UI::BattlePass
