/*
 * Works out which offers a player holds at a given time and which packs those offers sell.
 * WithWindowsAt first moves the special events to the present; Grant compares the offers due now
 * with those on the record and writes the differences; OfferedPacks and FindOffered then read the
 * record back against the same catalogue. Each held offer carries the start of its window as
 * GivenTime, which tells one run of an offer from the next. Times and durations must share one
 * unit, as they are added and compared directly.
 */
#include "server/features/OfferBook.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shared/rules/GameParamEx.h"

namespace Korvane::CxServer::OfferBook {

using namespace CxShared;

namespace {

ProfileOfferData Given(const std::optional<std::string>& id, double when) {
    ProfileOfferData data;
    data.ID = id.value_or("");
    data.GivenTime = when;
    return data;
}

// Held in the first half of each period of twice the duration.
template <class Config>
std::optional<ProfileOfferData> Periodic(const Config& offer, double now) {
    // Written as a negated comparison so that a duration that is not a number is refused along
    // with zero and negative ones.
    if (!offer.Data || !(offer.Data->Duration > 0))
        return std::nullopt;
    const double period = 2 * offer.Data->Duration;
    // With a duration of 10 the period is 20: at 47 the start is 40 and the offer is held until
    // 50, while at 53 the start is still 40 and nothing is held.
    const double start = std::floor(now / period) * period;
    if (now >= start + offer.Data->Duration)
        return std::nullopt;
    // The period's start stays the same throughout the window, so repeated calls do not look like
    // a new offer.
    return Given(offer.Id, start);
}

// Two absent offers are equal. The time is compared too, so the same offer in a later window
// counts as a change.
bool SameOffer(const std::optional<ProfileOfferData>& a, const std::optional<ProfileOfferData>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->ID == b->ID && a->GivenTime == b->GivenTime;
}

}  // namespace

OffersConfig WithWindowsAt(const OffersConfig& catalogue, double nowMs) {
    OffersConfig resolved = catalogue;
    if (!resolved.SpecialEvent || resolved.SpecialEvent->empty())
        return resolved;
    // If no event has data these infinities stay, the cycle comes out negative, and the catalogue
    // is returned unmoved.
    double first = std::numeric_limits<double>::infinity();
    double last = -std::numeric_limits<double>::infinity();
    for (const OfferSpecialEventConfig& event : *resolved.SpecialEvent) {
        if (!event.Data)
            continue;
        first = std::min(first, event.Data->StartTime);
        last = std::max(last, event.Data->EndTime);
    }
    const double cycle = last - first;
    if (!(cycle > 0) || !std::isfinite(cycle))
        return resolved;
    // Take events of 100 to 200 and 200 to 400, a cycle of 300. At 850 the shift is 600, giving
    // 700 to 800 and 800 to 1000; the first is over and moves on to 1000 to 1100. Rounding down
    // also works for a time before the first event, where the shift is negative.
    const double shift = std::floor((nowMs - first) / cycle) * cycle;
    for (OfferSpecialEventConfig& event : *resolved.SpecialEvent) {
        if (!event.Data)
            continue;
        event.Data->StartTime += shift;
        event.Data->EndTime += shift;
        if (event.Data->EndTime <= nowMs) {
            event.Data->StartTime += cycle;
            event.Data->EndTime += cycle;
        }
    }
    return resolved;
}

// Builds the full set of offers due now without looking at the held ones, then copies over just
// the kinds that differ. The result therefore tells the caller exactly whether a save is needed.
bool Grant(PlayerProfile& profile, const OffersConfig& catalogue, const GameParam& param, double nowMs) {
    ProfileOffers wanted;
    if (catalogue.SpecialEvent) {
        for (const OfferSpecialEventConfig& event : *catalogue.SpecialEvent) {
            // When windows overlap, the event listed first in the catalogue wins.
            if (event.Data && event.Data->StartTime < nowMs && nowMs < event.Data->EndTime) {
                wanted.SpecialEvent = Given(event.Id, event.Data->StartTime);
                break;
            }
        }
    }
    // Stays true when the catalogue has no usable starter pack, so the personal offer is then
    // available from registration on.
    bool starterOver = true;
    if (catalogue.StarterPack && !catalogue.StarterPack->empty() && catalogue.StarterPack->front().Data) {
        const OfferStarterPackConfig& starter = catalogue.StarterPack->front();
        if (nowMs < profile.registerTime + starter.Data->Duration) {
            wanted.StarterPack = Given(starter.Id, profile.registerTime);
            starterOver = false;
        }
    }
    if (starterOver && catalogue.Personal && !catalogue.Personal->empty()) {
        wanted.Personal = Periodic(catalogue.Personal->front(), nowMs);
    }
    const int arena = GameParamEx::CalculateArena(param, profile.trophy);
    if (catalogue.ArenaPack) {
        for (const OfferArenaPackConfig& pack : *catalogue.ArenaPack) {
            // The first pack for the arena decides: if it is in its off half, no other pack of
            // that arena is tried.
            if (pack.Data && pack.Data->Arena == arena) {
                wanted.ArenaPack = Periodic(pack, nowMs);
                break;
            }
        }
    }

    if (!profile.offers)
        profile.offers.emplace();
    ProfileOffers& held = *profile.offers;
    bool changed = false;
    for (auto kind : {&ProfileOffers::SpecialEvent, &ProfileOffers::StarterPack, &ProfileOffers::Personal,
                      &ProfileOffers::ArenaPack}) {
        if (SameOffer(held.*kind, wanted.*kind))
            continue;
        // An empty wanted value is copied as well, which is how an expired offer is withdrawn.
        held.*kind = wanted.*kind;
        changed = true;
    }
    return changed;
}

namespace {

// Finds the catalogue entry behind a held offer. A result always has Data, so callers use it
// unchecked; it points into the catalogue's list and is valid only as long as that list. An ID no
// longer in the catalogue gives null and sells nothing.
template <class Config>
const Config* HeldConfig(const std::optional<std::vector<Config>>& list,
                         const std::optional<ProfileOfferData>& held) {
    if (!held || !list)
        return nullptr;
    for (const Config& config : *list) {
        if (config.Id && *config.Id == held->ID && config.Data)
            return &config;
    }
    return nullptr;
}

void AddPack(std::vector<OfferedPack>& packs, const std::optional<PurchaseData>& purchase,
             const std::optional<std::vector<Prize>>& prizes, double window) {
    // A pack without a package name could not be asked for, so it is left out.
    if (!purchase || !purchase->PackageType || purchase->PackageType->empty())
        return;
    packs.push_back({*purchase->PackageType, window, prizes.value_or(std::vector<Prize>{})});
}

}  // namespace

std::vector<OfferedPack> OfferedPacks(const PlayerProfile& profile, const OffersConfig& catalogue) {
    std::vector<OfferedPack> packs;
    if (!profile.offers)
        return packs;
    const ProfileOffers& held = *profile.offers;
    if (const auto* event = HeldConfig(catalogue.SpecialEvent, held.SpecialEvent)) {
        for (const OfferSpecialEventEntry& entry :
             event->Data->Entries.value_or(std::vector<OfferSpecialEventEntry>{}))
            if (entry.Type != OfferSpecialEventType::Popup)
                AddPack(packs, entry.PurchaseData, entry.Prizes, held.SpecialEvent->GivenTime);
    }
    if (const auto* starter = HeldConfig(catalogue.StarterPack, held.StarterPack)) {
        for (const OfferStarterPackEntry& entry :
             starter->Data->Entries.value_or(std::vector<OfferStarterPackEntry>{}))
            AddPack(packs, entry.PurchaseData, entry.Prizes, held.StarterPack->GivenTime);
    }
    if (const auto* personal = HeldConfig(catalogue.Personal, held.Personal))
        AddPack(packs, personal->Data->PurchaseData, personal->Data->Prizes, held.Personal->GivenTime);
    if (const auto* arena = HeldConfig(catalogue.ArenaPack, held.ArenaPack))
        AddPack(packs, arena->Data->PurchaseData, arena->Data->Prizes, held.ArenaPack->GivenTime);
    return packs;
}

std::optional<OfferedPack> FindOffered(const PlayerProfile& profile, const OffersConfig& catalogue,
                                       std::string_view packageType) {
    // The list is a temporary owned by this loop, so the match can be moved out of it. If two
    // offers sell the same package type, the earlier in OfferedPacks' order is taken: special
    // event, starter, personal, arena.
    for (OfferedPack& pack : OfferedPacks(profile, catalogue)) {
        if (pack.packageType == packageType)
            return std::move(pack);
    }
    return std::nullopt;
}

}  // namespace Korvane::CxServer::OfferBook
