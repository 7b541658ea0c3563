// The stand-in store: there is no payment here, so a pack of one of the player's current offers
// is handed over on request, once per offer window, and its prizes are queued as unconsumed
// rewards that the player then claims from the menu.

#include "server/GameServer.h"
#include "server/ServerLog.h"
#include "server/features/OfferBook.h"
#include "shared/net/records/OfferPurchaseRecords.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/UtcNow.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxServer {

using namespace CxShared;

// Checks the request against the offers held at this moment, queues the pack's prizes and notes
// the purchase, all in memory, and saves once near the end. The answer starts as Failed and turns
// to success only after every prize is queued, so each refusal simply falls through to the common
// reply.
void GameServer::BuyOffer(Connection& connection, Account& account, const GiveRewardsRequest& request) {
    PlayerProfile& profile = *account.profile;
    GiveRewardsResponse response;
    response.status = ResponseCode::Failed;
    response.request = request;
    response.rewards.emplace();

    // Stays empty when the request cannot be read. The method still goes on, so the offers are
    // brought up to date and the client gets its failed answer.
    std::optional<GiveRewardPurchaseData> purchase;
    try {
        purchase = request.Translate<GiveRewardPurchaseData>();
    } catch (const std::exception& error) {
        ServerLog::Info("Connection {}: purchase refused: {}", connection.ClientId(), error.what());
    }
    const double now = TimeModule::GetTimestamp();
    // Windows, Grant and the lookup all use the same instant and catalogue. Granting first
    // withdraws an offer that has just run out, so it can no longer be bought.
    const OffersConfig catalogue = OfferBook::WithWindowsAt(content_.offers, now);
    bool changed = OfferBook::Grant(profile, catalogue, content_.param, now);
    const std::string packageType = purchase ? purchase->PackageType.value_or("") : "";
    const std::optional<OfferBook::OfferedPack> pack =
        OfferBook::FindOffered(profile, catalogue, packageType);
    if (!pack) {
        ServerLog::Info("Connection {}: purchase refused: \"{}\" is not offered", connection.ClientId(),
                        packageType);
    } else if (account.Bought(pack->packageType, pack->window)) {
        ServerLog::Info("Connection {}: purchase refused: \"{}\" is bought already", connection.ClientId(),
                        packageType);
    } else {
        // Copied after Grant, so undoing a purchase keeps the refreshed offers.
        const PlayerProfile before = profile;
        try {
            const int arena = GameParamEx::CalculateArena(content_.param, profile.trophy);
            if (!profile.unconsumedRewards)
                profile.unconsumedRewards.emplace();
            for (const Prize& prize : pack->prizes) {
                RewardEntry entry = GameParamEx::Translate(prize, RewardReason::PurchaseByRealMoney, arena);
                entry.GivenTime = UtcNow();
                profile.unconsumedRewards->push_back(entry);
                response.rewards->push_back(AsUnconsumed(entry));
            }
            if (!account.offerPurchases)
                account.offerPurchases.emplace();
            // The purchase is kept on the account, outside the record that a failure restores, so
            // it is added only once all prizes have been translated. The window's start is stored
            // with it: a purchase in window 40 does not block the same pack in window 60.
            account.offerPurchases->push_back({pack->packageType, pack->window});
            response.status = ResponseCode::Successfull;
            changed = true;
            ServerLog::Info("Connection {}: pack \"{}\" handed over ({} prizes)", connection.ClientId(),
                            packageType, pack->prizes.size());
        } catch (const std::exception& error) {
            // A prize the content cannot describe: nothing of the pack is given.
            ServerLog::Info("Connection {}: purchase refused: {}", connection.ClientId(), error.what());
            // The changed flag is not touched here, so offers updated by Grant are still saved
            // after a failed purchase.
            profile = before;
            response.rewards->clear();
        }
    }
    // Must come before the save and the copy into the answer, so that both include the task
    // progress. Its result can be ignored because a successful purchase has already set the
    // changed flag.
    if (response.status == ResponseCode::Successfull)
        CountTaskProgress(account, DailyTaskType::PurchaseShopItem);
    if (changed)
        accounts_.Save(account);
    response.profile = profile;
    // Refusals are answered on this route too, with the failed status and the current record.
    ReplyRecord(connection, ServerRoutes::ConsumeReward, response,
                response.status == ResponseCode::Successfull ? ResStatusCode::Successfull
                                                             : ResStatusCode::ClientError);
}

}  // namespace Korvane::CxServer
