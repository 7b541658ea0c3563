#pragma once
// The server's rules for offers, on the offer catalogue of the content and a player record:
// - Special events form a cycle: it starts at the earliest event's start and lasts to the latest
//   event's end, and repeats back to back. Each event is moved into the cycle running now; one
//   whose window in this cycle is over is moved into the next cycle, so it opens later. The
//   catalogue a client gets at login carries these windows.
// - A record holds at most one offer of each kind, worked out from the clock each time the server
//   touches the record (nothing to remember): the special event open now; the catalogue's first
//   starter pack from registration for its duration; after that, the first personal offer, and
//   all along the arena pack of the player's arena, each in the first half of every period of
//   twice its duration counted from 1970 (given at the period's start, withdrawn at its half).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/OffersConfig.h"

namespace Korvane::CxServer::OfferBook {

// The catalogue with the special events' windows moved as said above.
CxShared::OffersConfig WithWindowsAt(const CxShared::OffersConfig& catalogue, double nowMs);

// Gives and withdraws the record's offers against a catalogue from WithWindowsAt; true when
// the record changed.
bool Grant(CxShared::PlayerProfile& profile, const CxShared::OffersConfig& catalogue,
           const CxShared::GameParam& param, double nowMs);

// A pack the record may buy now: a package of one of its current offers, with the start of that
// offer's window (a pack bought once per window: an offer given again later is sold again).
struct OfferedPack {
    std::string packageType;
    double window = 0;
    std::vector<CxShared::Prize> prizes;
};

// Every pack of the record's current offers (special-event packs of the Popup kind are not sold).
std::vector<OfferedPack> OfferedPacks(const CxShared::PlayerProfile& profile,
                                      const CxShared::OffersConfig& catalogue);
std::optional<OfferedPack> FindOffered(const CxShared::PlayerProfile& profile,
                                       const CxShared::OffersConfig& catalogue, std::string_view packageType);

}  // namespace Korvane::CxServer::OfferBook
