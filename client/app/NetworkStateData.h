#pragma once

#include <optional>
#include <string>
#include <utility>

#include "shared/serialization/Record.h"

namespace Korvane::CxClient::Network {

// The state of the one blocking request that screens show a waiting overlay for.
enum class NetworkState : int { NoRequest = 0, WaitingForResponse = 1, UpdateNeeded = 2 };
CX_ENUM(NetworkState, NoRequest, WaitingForResponse, UpdateNeeded)

// Never changed in place: every change is a new record assigned to KCache::NetworkState().
struct NetworkStateData {
    NetworkStateData() = default;
    NetworkStateData(NetworkState state, std::string lastActor)
        : State(state), LastActor(std::move(lastActor)) {}

    NetworkState State = NetworkState::NoRequest;
    // Who set the state ("<class> : <operation>"), for logs only.
    std::optional<std::string> LastActor;

    CX_RECORD(NetworkStateData, State, LastActor)
};

}  // namespace Korvane::CxClient::Network
