#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/net/ResStatusCode.h"
#include "shared/net/ServerRoutes.h"

namespace Korvane::CxShared {

class PacketRes;
class PacketReq;

// A read that runs past the bytes present, a malformed string count, or a write to a disposed
// packet. The message names the value type, e.g. "Could not read value of type 'int'!".
class PacketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Growable byte buffer of the wire protocol. Numbers are little-endian in their natural widths;
// a string is an int32 UTF-8 byte count followed by the bytes.
//
// Value reads take their bytes from a readable copy of the buffer that only SetBytes, ToArray and
// Clone refresh; ReadBytes copies straight from the buffer. Each read is bounds-checked against
// the very bytes it takes its value from, so a read can never run past them, and a failed read
// leaves the read position where it was.
//
// Not thread-safe: one thread at a time.
class Packet {
public:
    // Largest string byte count ReadString accepts; a larger (or negative) count from the network
    // fails like any other malformed string, before anything is allocated. Default 16 MiB.
    static constexpr std::int32_t kDefaultMaxStringBytes = 16 * 1024 * 1024;
    static std::int32_t MaxStringBytes() noexcept { return maxStringBytes_.load(std::memory_order_relaxed); }
    static void SetMaxStringBytes(std::int32_t bytes) noexcept {
        maxStringBytes_.store(bytes, std::memory_order_relaxed);
    }

    Packet() = default;
    // Starts a request: writes `id` (the route).
    explicit Packet(std::int32_t id);
    // Sets packetType to `id`, then writes `id` and `status`.
    Packet(std::int32_t id, std::int32_t status);
    // Appends `data` and refreshes the readable copy.
    explicit Packet(std::span<const std::uint8_t> data);

    // Route; set only by the (id, status) constructor and copied by Clone.
    ServerRoutes packetType{};
    // Frame status; descriptive only, no operation reads it.
    CxShared::ResStatusCode ResStatusCode{};

    // --- writing: each appends to the buffer; the readable copy is not refreshed ---
    void Write(std::uint8_t value);
    void Write(std::span<const std::uint8_t> value);  // raw bytes, no count
    void Write(std::int16_t value);
    void Write(std::int32_t value);
    void Write(std::int64_t value);
    void Write(float value);
    void Write(bool value);
    void Write(double value);
    // UTF-8 byte count, then the bytes (passed through as given).
    void Write(std::string_view value);
    // Same as the string_view overload; a null pointer is an error (there is no null string).
    void Write(const char* value);
    void Write(const std::string& value) { Write(std::string_view(value)); }

    // Inserts the int32 byte count of the whole buffer in front of it.
    void WriteLength();
    // Inserts an arbitrary int32 in front of the buffer.
    void InsertInt(std::int32_t value);

    // --- reading: with moveReadPos the position advances past the value ---
    std::uint8_t ReadByte(bool moveReadPos = true);
    std::vector<std::uint8_t> ReadBytes(std::int32_t length, bool moveReadPos = true);
    std::int16_t ReadShort(bool moveReadPos = true);
    std::int32_t ReadInt(bool moveReadPos = true);
    std::int64_t ReadLong(bool moveReadPos = true);
    float ReadFloat(bool moveReadPos = true);
    double ReadDouble(bool moveReadPos = true);
    bool ReadBool(bool moveReadPos = true);
    // Invalid UTF-8 in the string bytes is replaced by U+FFFD per ill-formed subpart, as the
    // other peers' decoder does; the position still advances by the byte count.
    std::string ReadString(bool moveReadPos = true);

    // --- buffer management ---
    // Appends the bytes and refreshes the readable copy; the read position stays.
    void SetBytes(std::span<const std::uint8_t> data);
    // Refreshes the readable copy and returns it. The reference stays valid until the next
    // change of this packet.
    const std::vector<std::uint8_t>& ToArray();
    std::int32_t Length() const noexcept { return static_cast<std::int32_t>(buffer_.size()); }
    std::int32_t UnreadLength() const noexcept { return Length() - readPos_; }
    std::int32_t ReadPos() const noexcept { return readPos_; }
    // true: empties the buffer, drops the readable copy, read position 0; false: nothing.
    void Reset(bool shouldReset);
    // Drops the bytes before the read position (from the buffer and the readable copy) and moves
    // the read position to 0, so a long-lived gathering packet does not keep consumed frames.
    void DiscardReadBytes();
    Packet Clone(bool resetReadPos) const;
    PacketRes GetResultedPacketRes() const;
    PacketReq GetResultedPacketReq() const;
    // Releases the buffers, read position 0; only the first call has an effect. Writes to a
    // disposed packet fail; reads fail as on an empty packet.
    void Dispose() noexcept;
    bool IsDisposed() const noexcept { return disposed_; }

private:
    template <class T>
    void WriteValue(T value);
    template <class T>
    T ReadValue(const char* typeName, bool moveReadPos);
    void Append(const std::uint8_t* data, std::size_t size);
    void Insert(std::int32_t value);
    void Refresh();

    static inline std::atomic<std::int32_t> maxStringBytes_{kDefaultMaxStringBytes};

    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> readableBuffer_;
    // True while readableBuffer_ equals the first bytes of buffer_, so a refresh only has to copy
    // the bytes appended since (keeps the gathering packet linear in the bytes received).
    bool readableIsPrefix_ = true;
    std::int32_t readPos_ = 0;
    bool disposed_ = false;
};

}  // namespace Korvane::CxShared
