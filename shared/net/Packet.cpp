/*
 * Encodes and decodes the wire protocol's values over two byte buffers. Writes append to buffer_,
 * and Refresh brings readableBuffer_ up to date, from which the value reads and ReadString decode
 * at readPos_. ReadBytes uses the same position but takes its bytes from buffer_, so it also sees
 * writes not yet refreshed. Numbers pass through an unsigned type of equal width, which keeps the
 * encoding independent of the host. A failed bounds check throws before the position moves.
 */
#include "shared/net/Packet.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "shared/net/PacketReq.h"
#include "shared/net/PacketRes.h"
#include "shared/text/Utf8.h"

namespace Korvane::CxShared {
namespace {

[[noreturn]] void Fail(const char* typeName) {
    throw PacketError(std::string("Could not read value of type '") + typeName + "'!");
}

// Little-endian encoding independent of the host's byte order.
template <class U>
void PutLE(std::uint8_t* out, U value) {
    // The lowest byte goes first: a 16-bit 258 (0x0102) is stored as 02 01.
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

template <class U>
U GetLE(const std::uint8_t* in) {
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        // The inner cast widens the byte before the shift; a plain int would be too narrow for the
        // upper bytes of a 64-bit value.
        value |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
    }
    return value;
}

// Has no general definition, so using a type without a specialization below fails to compile.
template <class T>
struct Bits;  // unsigned type of the same width
template <>
struct Bits<std::uint8_t> {
    using type = std::uint8_t;
};
template <>
struct Bits<std::int16_t> {
    using type = std::uint16_t;
};
template <>
struct Bits<std::int32_t> {
    using type = std::uint32_t;
};
template <>
struct Bits<std::int64_t> {
    using type = std::uint64_t;
};
template <>
struct Bits<float> {
    using type = std::uint32_t;
};
template <>
struct Bits<double> {
    using type = std::uint64_t;
};

// True when `n` bytes starting at `pos` lie inside a source of `size` bytes; a read at or past
// the end fails even when n is 0.
bool Fits(std::int32_t pos, std::size_t n, std::size_t size) {
    // A negative position turns into a huge value here and fails the next test.
    const auto p = static_cast<std::size_t>(pos);
    // Testing p first keeps the subtraction from wrapping, and p + n is never formed, so it cannot
    // overflow. With size 8 and pos 6, two bytes fit and four do not.
    return p < size && n <= size - p;
}

}  // namespace

Packet::Packet(std::int32_t id) {
    Write(id);
}

Packet::Packet(std::int32_t id, std::int32_t status) : packetType(static_cast<ServerRoutes>(id)) {
    Write(id);
    Write(status);
}

Packet::Packet(std::span<const std::uint8_t> data) {
    SetBytes(data);
}

void Packet::Append(const std::uint8_t* data, std::size_t size) {
    if (disposed_) {
        throw PacketError("Cannot write to a disposed packet!");
    }
    // Keeps the size within int32, which Length() and readPos_ rely on. The subtraction cannot
    // wrap because Insert enforces the same limit.
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - buffer_.size()) {
        throw PacketError("Packet would exceed the largest frame size!");
    }
    // An empty span may carry a null pointer, which memcpy must not receive. The disposed check
    // comes earlier, so even an empty write to a disposed packet throws.
    if (size == 0) {
        return;
    }
    // resize + memcpy rather than a range insert: same effect, and it avoids a false
    // -Wstringop-overflow of GCC 12 at -O3.
    const std::size_t old = buffer_.size();
    buffer_.resize(old + size);
    std::memcpy(buffer_.data() + old, data, size);
}

template <class T>
void Packet::WriteValue(T value) {
    using U = typename Bits<T>::type;
    std::uint8_t bytes[sizeof(T)];
    // Copies the bit pattern, not the numeric value, so negative numbers and floating-point values
    // survive unchanged.
    PutLE<U>(bytes, std::bit_cast<U>(value));
    Append(bytes, sizeof(T));
}

void Packet::Write(std::span<const std::uint8_t> value) {
    Append(value.data(), value.size());
}
void Packet::Write(std::uint8_t value) {
    Append(&value, 1);
}
void Packet::Write(std::int16_t value) {
    WriteValue(value);
}
void Packet::Write(std::int32_t value) {
    WriteValue(value);
}
void Packet::Write(std::int64_t value) {
    WriteValue(value);
}
void Packet::Write(float value) {
    WriteValue(value);
}
void Packet::Write(double value) {
    WriteValue(value);
}
void Packet::Write(bool value) {
    Write(static_cast<std::uint8_t>(value ? 1 : 0));
}

void Packet::Write(std::string_view value) {
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw PacketError("String is too long to write!");
    }
    // Count and bytes go in together or not at all.
    std::vector<std::uint8_t> bytes(4 + value.size());
    PutLE<std::uint32_t>(bytes.data(), static_cast<std::uint32_t>(value.size()));
    if (!value.empty())
        std::memcpy(bytes.data() + 4, value.data(), value.size());
    Append(bytes.data(), bytes.size());
}

void Packet::Write(const char* value) {
    if (value == nullptr) {
        throw PacketError("Cannot write a null string!");
    }
    // The length is found by the terminating zero, so text with embedded zeros needs the
    // string_view overload.
    Write(std::string_view(value));
}

void Packet::Insert(std::int32_t value) {
    if (disposed_) {
        throw PacketError("Cannot write to a disposed packet!");
    }
    if (buffer_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 4) {
        throw PacketError("Packet would exceed the largest frame size!");
    }
    std::uint8_t bytes[4];
    PutLE<std::uint32_t>(bytes, static_cast<std::uint32_t>(value));
    buffer_.insert(buffer_.begin(), bytes, bytes + 4);
    // Bytes in front shift the whole buffer, so an existing readable copy no longer matches its
    // start and the next Refresh must copy everything. An empty copy is a prefix of any buffer.
    readableIsPrefix_ = readableBuffer_.empty();
}

void Packet::WriteLength() {
    // Length() is taken before the insertion, so the count leaves out its own four bytes: an
    // 8-byte payload becomes a 12-byte frame starting with 8.
    Insert(Length());
}
void Packet::InsertInt(std::int32_t value) {
    Insert(value);
}

template <class T>
T Packet::ReadValue(const char* typeName, bool moveReadPos) {
    // Checked against the readable copy, so values just written cannot be read until a refresh.
    if (!Fits(readPos_, sizeof(T), readableBuffer_.size())) {
        Fail(typeName);
    }
    using U = typename Bits<T>::type;
    const T value = std::bit_cast<T>(GetLE<U>(readableBuffer_.data() + readPos_));
    if (moveReadPos) {
        readPos_ += static_cast<std::int32_t>(sizeof(T));
    }
    return value;
}

std::uint8_t Packet::ReadByte(bool moveReadPos) {
    return ReadValue<std::uint8_t>("byte", moveReadPos);
}
std::int16_t Packet::ReadShort(bool moveReadPos) {
    return ReadValue<std::int16_t>("short", moveReadPos);
}
std::int32_t Packet::ReadInt(bool moveReadPos) {
    return ReadValue<std::int32_t>("int", moveReadPos);
}
std::int64_t Packet::ReadLong(bool moveReadPos) {
    return ReadValue<std::int64_t>("long", moveReadPos);
}
float Packet::ReadFloat(bool moveReadPos) {
    return ReadValue<float>("float", moveReadPos);
}
double Packet::ReadDouble(bool moveReadPos) {
    return ReadValue<double>("double", moveReadPos);
}
bool Packet::ReadBool(bool moveReadPos) {
    // Any nonzero byte reads as true, although Write(bool) produces only 0 and 1.
    return ReadValue<std::uint8_t>("bool", moveReadPos) != 0;
}

std::vector<std::uint8_t> Packet::ReadBytes(std::int32_t length, bool moveReadPos) {
    // The negative test must precede the cast to size_t. A zero length still fails at the end of
    // the buffer, as Fits requires a position inside it.
    if (length < 0 || !Fits(readPos_, static_cast<std::size_t>(length), buffer_.size())) {
        Fail("byte[]");
    }
    const auto begin = buffer_.begin() + readPos_;
    std::vector<std::uint8_t> bytes(begin, begin + length);
    if (moveReadPos) {
        readPos_ += length;
    }
    return bytes;
}

std::string Packet::ReadString(bool moveReadPos) {
    constexpr const char* kType = "string";
    if (!Fits(readPos_, 4, readableBuffer_.size())) {
        Fail(kType);
    }
    // For "abc" at position 0 the count is 3, the text starts at 4 and the position ends at 7.
    const auto count = static_cast<std::int32_t>(GetLE<std::uint32_t>(readableBuffer_.data() + readPos_));
    const std::int32_t start = readPos_ + 4;
    // The count comes from the peer: check it against the cap and the bytes actually present
    // before anything is allocated. An empty string may end the readable copy.
    if (count < 0 || count > MaxStringBytes() ||
        static_cast<std::size_t>(count) > readableBuffer_.size() - static_cast<std::size_t>(start)) {
        Fail(kType);
    }
    const auto* first = reinterpret_cast<const char*>(readableBuffer_.data() + start);
    std::string value = Utf8::Sanitize(std::string_view(first, static_cast<std::size_t>(count)));
    if (moveReadPos) {
        // Advances by the count on the wire, not by value.size(), which can differ once ill-formed
        // bytes have been replaced.
        readPos_ = start + count;
    }
    return value;
}

void Packet::Refresh() {
    // Copies just the tail while the prefix still holds: with 10 bytes readable and 25 in the
    // buffer, 15 are appended.
    if (readableIsPrefix_ && readableBuffer_.size() <= buffer_.size()) {
        const auto copied = static_cast<std::ptrdiff_t>(readableBuffer_.size());
        readableBuffer_.insert(readableBuffer_.end(), buffer_.begin() + copied, buffer_.end());
    } else {
        readableBuffer_ = buffer_;
    }
    readableIsPrefix_ = true;
}

void Packet::SetBytes(std::span<const std::uint8_t> data) {
    // Must come before Refresh, or the new bytes would stay unreadable. On a disposed packet it
    // throws and nothing is refreshed.
    Write(data);
    Refresh();
}

const std::vector<std::uint8_t>& Packet::ToArray() {
    Refresh();
    return readableBuffer_;
}

void Packet::Reset(bool shouldReset) {
    if (!shouldReset) {
        return;
    }
    // The disposed flag is left alone, so a reset does not make a disposed packet writable again.
    buffer_.clear();
    readableBuffer_.clear();
    readableIsPrefix_ = true;
    readPos_ = 0;
}

void Packet::DiscardReadBytes() {
    const auto n = static_cast<std::size_t>(readPos_);
    const auto drop = [n](std::vector<std::uint8_t>& bytes) {
        // The readable copy can be shorter than readPos_, since ReadBytes advances by what buffer_
        // holds; the minimum keeps the erase inside each vector. Both lose the same front bytes,
        // so a prefix stays a prefix.
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(n, bytes.size())));
    };
    drop(buffer_);
    drop(readableBuffer_);
    readPos_ = 0;
}

Packet Packet::Clone(bool resetReadPos) const {
    Packet copy;
    copy.buffer_ = buffer_;
    // Taken from buffer_, so writes the source has not refreshed are readable in the clone. The
    // clone also starts undisposed.
    copy.readableBuffer_ = buffer_;
    copy.packetType = packetType;
    copy.readPos_ = resetReadPos ? 0 : readPos_;
    return copy;
}

PacketRes Packet::GetResultedPacketRes() const {
    // Parsing works on a rewound copy, which leaves this packet's own read position untouched.
    Packet copy = Clone(true);
    return PacketRes(copy);
}

PacketReq Packet::GetResultedPacketReq() const {
    Packet copy = Clone(true);
    return PacketReq(copy);
}

void Packet::Dispose() noexcept {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(buffer_);
    std::vector<std::uint8_t>().swap(readableBuffer_);
    readableIsPrefix_ = true;
    readPos_ = 0;
}

}  // namespace Korvane::CxShared
