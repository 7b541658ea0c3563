#include "client/net/FrameAssembler.h"

namespace Korvane::CxClient {

FrameAssembler::Result FrameAssembler::HandleData(std::span<const std::uint8_t> bytes,
                                                  const std::function<void(Payload)>& onFrame) {
    receivedData_.SetBytes(bytes);
    for (;;) {
        if (packetLength_ == -1) {
            if (receivedData_.UnreadLength() < 4)
                break;
            const std::int32_t length = receivedData_.ReadInt();
            if (length <= 0) {
                Reset();
                return Result::Discarded;
            }
            if (length > kMaxFrameBytes) {
                Reset();
                return Result::Oversized;
            }
            packetLength_ = length;
        }
        if (receivedData_.UnreadLength() < packetLength_)
            break;
        Payload payload = receivedData_.ReadBytes(packetLength_);
        packetLength_ = -1;
        onFrame(std::move(payload));
    }
    // Empty the buffer only when nothing is pending: a prefix already read whose payload has not
    // arrived keeps its length, or the payload would be read as the next prefix.
    if (packetLength_ == -1 && receivedData_.UnreadLength() == 0) {
        receivedData_.Reset(true);
    } else {
        receivedData_.DiscardReadBytes();
    }
    return Result::Ok;
}

void FrameAssembler::Reset() {
    receivedData_.Reset(true);
    packetLength_ = -1;
}

}  // namespace Korvane::CxClient
