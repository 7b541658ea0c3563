#pragma once

// JSON access to the parsed frame views. Kept apart from PacketRes.h and PacketReq.h so that the
// packet code itself does not depend on the serializer; include this header where a body is
// turned into a record.

#include "shared/net/Packet.h"
#include "shared/net/PacketReq.h"
#include "shared/net/PacketRes.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {

template <class T>
T PacketRes::GetContent() const {
    if (!HasContent()) {
        throw PacketError("The packet has no content!");
    }
    return Serialization::Serializer::FromJson<T>(GetRaw());
}

template <class T>
void PacketRes::OverwriteContent(T& target) const {
    if (!HasContent()) {
        throw PacketError("The packet has no content!");
    }
    Serialization::Serializer::OverwtriteObject<T>(GetRaw(), target);
}

template <class T>
T PacketReq::GetContent() const {
    if (!HasContent()) {
        throw PacketError("The packet has no content!");
    }
    return Serialization::Serializer::FromJson<T>(ContentRaw());
}

}  // namespace Korvane::CxShared
