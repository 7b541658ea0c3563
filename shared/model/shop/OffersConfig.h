#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/model/config/Prize.h"
#include "shared/model/profile/ProfileOffers.h"
#include "shared/model/profile/PurchaseData.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

enum class OfferType : int { None = -1, SpecialEvent = 1, Personal = 2, ArenaPack = 3, Starter = 4 };
CX_ENUM(OfferType, None, SpecialEvent, Personal, ArenaPack, Starter)

enum class OfferSpecialEventType : int { Normal = 0, Special = 1, Popup = 2 };
CX_ENUM(OfferSpecialEventType, Normal, Special, Popup)

// The common shape of one offer: its id (matched with ProfileOfferData::ID), kind and content.
template <typename T>
struct OfferConfigBase {
    std::optional<std::string> Id;
    OfferType Type{};
    std::optional<T> Data;

    CX_RECORD(OfferConfigBase, Id, Type, Data)
};

struct OfferSpecialEventEntry {
    OfferSpecialEventType Type{};
    std::optional<::Korvane::CxShared::PurchaseData> PurchaseData;
    std::optional<std::vector<Prize>> Prizes;

    CX_RECORD(OfferSpecialEventEntry, Type, PurchaseData, Prizes)
};

struct OfferStarterPackEntry {
    std::optional<std::string> TitleLocalizationKey;
    std::optional<::Korvane::CxShared::PurchaseData> PurchaseData;
    std::optional<std::vector<Prize>> Prizes;

    CX_RECORD(OfferStarterPackEntry, TitleLocalizationKey, PurchaseData, Prizes)
};

struct OfferSpecialEventData {
    std::optional<std::string> TitleLocalizationKey;
    std::optional<std::string> ShopSpriteUrl;
    std::optional<std::string> ThumbnailSpriteUrl;
    double StartTime = 0;  // ms since 1970 UTC
    double EndTime = 0;    // ms since 1970 UTC
    std::optional<std::vector<OfferSpecialEventEntry>> Entries;

    CX_RECORD(OfferSpecialEventData, TitleLocalizationKey, ShopSpriteUrl, ThumbnailSpriteUrl, StartTime,
              EndTime, Entries)
};

struct OfferPersonalData {
    std::optional<std::string> TitleLocalizationKey;
    std::optional<std::string> ShopSpriteUrl;
    std::optional<std::string> ThumbnailSpriteUrl;
    std::optional<::Korvane::CxShared::PurchaseData> PurchaseData;
    std::optional<std::vector<Prize>> Prizes;
    double Duration = 0;  // ms from the moment the player first saw the offer

    CX_RECORD(OfferPersonalData, TitleLocalizationKey, ShopSpriteUrl, ThumbnailSpriteUrl, PurchaseData,
              Prizes, Duration)
};

struct OfferStarterPackData {
    std::optional<std::string> TitleLocalizationKey;
    std::optional<std::string> ShopSpriteUrl;
    std::optional<std::string> ThumbnailSpriteUrl;
    double Duration = 0;  // ms
    std::optional<std::vector<OfferStarterPackEntry>> Entries;

    CX_RECORD(OfferStarterPackData, TitleLocalizationKey, ShopSpriteUrl, ThumbnailSpriteUrl, Duration,
              Entries)
};

struct OfferArenaPackData {
    int Arena = 0;  // arena index
    std::optional<::Korvane::CxShared::PurchaseData> PurchaseData;
    std::optional<std::vector<Prize>> Prizes;
    double Duration = 0;  // ms

    CX_RECORD(OfferArenaPackData, Arena, PurchaseData, Prizes, Duration)
};

// A timed event offer, open strictly between its start and end times.
struct OfferSpecialEventConfig : OfferConfigBase<OfferSpecialEventData> {
    bool Available() const;

    CX_RECORD_DERIVED(OfferSpecialEventConfig, OfferConfigBase<OfferSpecialEventData>)
};

// The offers that run for a Duration from the moment the player first saw them: not expired while
// unseen; expired once GivenTime + Duration lies strictly before now.
struct OfferPersonalConfig : OfferConfigBase<OfferPersonalData> {
    bool Expired(const ProfileOfferData& profileData) const;

    CX_RECORD_DERIVED(OfferPersonalConfig, OfferConfigBase<OfferPersonalData>)
};

struct OfferStarterPackConfig : OfferConfigBase<OfferStarterPackData> {
    bool Expired(const ProfileOfferData& profileData) const;

    CX_RECORD_DERIVED(OfferStarterPackConfig, OfferConfigBase<OfferStarterPackData>)
};

struct OfferArenaPackConfig : OfferConfigBase<OfferArenaPackData> {
    bool Expired(const ProfileOfferData& profileData) const;

    CX_RECORD_DERIVED(OfferArenaPackConfig, OfferConfigBase<OfferArenaPackData>)
};

// The offer catalogue of the login reply.
struct OffersConfig {
    std::optional<std::vector<OfferSpecialEventConfig>> SpecialEvent;
    std::optional<std::vector<OfferArenaPackConfig>> ArenaPack;
    std::optional<std::vector<OfferPersonalConfig>> Personal;
    std::optional<std::vector<OfferStarterPackConfig>> StarterPack;
    std::optional<std::vector<std::string>> PurchasedPackages;  // package types already bought

    CX_RECORD(OffersConfig, SpecialEvent, ArenaPack, Personal, StarterPack, PurchasedPackages)
};

}  // namespace Korvane::CxShared
