#pragma once
// Bodies of the reward routes: opening chests, the unconsumed rewards and consuming one.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/Prize.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/profile/RewardItem.h"
#include "shared/model/profile/RewardReason.h"
#include "shared/net/ResponseCode.h"
#include "shared/serialization/Record.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {

// The common base of the payloads a reward request carries.
struct GiveRewardDataBase {
    CX_RECORD(GiveRewardDataBase)
};

struct GiveRewardChestData : GiveRewardDataBase {
    ChestType Type{};
    int Id = 0;  // the chest's slot index

    CX_RECORD_DERIVED(GiveRewardChestData, GiveRewardDataBase, Type, Id)
};

struct GiveRewardBattlePassData : GiveRewardDataBase {
    BattlePassLevel Level{};

    CX_RECORD_DERIVED(GiveRewardBattlePassData, GiveRewardDataBase, Level)
};

struct GiveRewardDailyTask : GiveRewardDataBase {
    bool IsDaily = false;

    CX_RECORD_DERIVED(GiveRewardDailyTask, GiveRewardDataBase, IsDaily)
};

// The fixed pairing of a payload type with the reason that carries it.
template <typename T>
struct GiveRewardPayload {
    static constexpr bool isPayload = false;
};
template <>
struct GiveRewardPayload<GiveRewardChestData> {
    static constexpr bool isPayload = true;
    static constexpr RewardReason reason = RewardReason::Chest;
};
template <>
struct GiveRewardPayload<GiveRewardBattlePassData> {
    static constexpr bool isPayload = true;
    static constexpr RewardReason reason = RewardReason::BattlePass;
};
template <>
struct GiveRewardPayload<GiveRewardDailyTask> {
    static constexpr bool isPayload = true;
    static constexpr RewardReason reason = RewardReason::DailyTask;
};

// A reward request: the reason and, in Data, the JSON text of the payload that belongs to it.
struct GiveRewardsRequest {
    RewardReason Reason{};
    std::optional<std::string> Data;

    // T and Reason form one of the three pairs.
    template <typename T>
    bool IsDataValid() const {
        if constexpr (GiveRewardPayload<T>::isPayload) {
            return Reason == GiveRewardPayload<T>::reason;
        } else {
            return false;
        }
    }

    // Stores the payload's compact JSON in Data; a payload that does not fit Reason is refused.
    template <typename T>
    void AddData(const T& data) {
        if (!IsDataValid<T>()) {
            throw std::invalid_argument("data type to add give reward request is not valid");
        }
        Data = Serialization::Serializer::ToJson(data);
    }

    // The payload parsed from Data, or nothing when T does not fit Reason. Malformed or missing
    // Data is an error.
    template <typename T>
    std::optional<T> Translate() const {
        if (!IsDataValid<T>()) {
            return std::nullopt;
        }
        if (!Data) {
            throw std::invalid_argument("give reward request carries no data");
        }
        return Serialization::Serializer::FromJson<T>(*Data);
    }

    CX_RECORD(GiveRewardsRequest, Reason, Data)
};

struct GiveRewardsResponseOLD {
    ResponseCode status{};
    std::optional<std::vector<RewardItem>> rewards;
    std::optional<PlayerProfile> profile;
    ChestType chestType{};

    CX_RECORD(GiveRewardsResponseOLD, status, rewards, profile, chestType)
};

// One reward not yet taken; also the request body of the consume route.
struct UnconsumedReward {
    RewardReason Reason{};
    DateTime GivenTime{};
    std::optional<std::string> PackageType;
    std::optional<::Korvane::CxShared::Prize> Prize;

    CX_RECORD(UnconsumedReward, Reason, GivenTime, PackageType, Prize)
};

struct UnconsumedRewards {
    std::optional<std::vector<UnconsumedReward>> rewards;

    CX_RECORD(UnconsumedRewards, rewards)
};

struct GiveRewardsResponse {
    ResponseCode status{};
    std::optional<std::vector<UnconsumedReward>> rewards;
    std::optional<PlayerProfile> profile;
    GiveRewardsRequest request;  // the request being answered

    CX_RECORD(GiveRewardsResponse, status, rewards, profile, request)
};

struct EmptyRequest {
    CX_RECORD(EmptyRequest)
};

}  // namespace Korvane::CxShared
