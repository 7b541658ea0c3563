/*
 * Packs text by compressing it, putting its byte count in front and writing the whole as Base64;
 * unpacking undoes these steps in reverse. Decode checks the stored count before it inflates
 * anything, then hands it to Gunzip as the cap on output. Gzip and Gunzip stream through a
 * fixed-size chunk, so their results grow only as zlib delivers data. Failures of Base64 or zlib
 * surface as EncryptionError.
 */
#include "shared/text/Encryption.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "shared/text/Base64.h"
#include "shared/text/Utf8.h"

namespace Korvane::CxShared {
namespace {

constexpr int kGzipWindowBits = 15 + 16;  // zlib's way of asking for a gzip wrapper
constexpr std::size_t kChunk = 64 * 1024;
// zlib counts in uInt; feed it bounded slices so no size is ever truncated.
constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max() / 2;

// The outer loop feeds input slices and the inner one drains the output of each. Empty text goes
// through once with Z_FINISH and still gives a complete gzip member.
std::vector<std::uint8_t> Gzip(std::string_view raw) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw EncryptionError("Could not start the compressor");
    }
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, kChunk> chunk;  // only read where zlib wrote it; not cleared
    const auto* in = reinterpret_cast<const Bytef*>(raw.data());
    std::size_t left = raw.size();
    int rc = Z_OK;
    do {
        const std::size_t slice = std::min(left, kMaxSlice);
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(slice);
        // Z_FINISH may only accompany the last slice, since it closes the member and no further
        // input could follow.
        const int flush = slice == left ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled chunk may mean more output is waiting. Once a chunk has room left,
        // deflate has consumed the whole slice, so the input pointer can move on by its full
        // length.
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            rc = deflate(&z, flush);
            // Z_BUF_ERROR is deliberately let through: zlib returns it when a call could make no
            // progress, and the stream stays usable.
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&z);
                throw EncryptionError("Compression failed");
            }
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
        in += slice;
        left -= slice;
    } while (rc != Z_STREAM_END);
    deflateEnd(&z);
    return out;
}

// Inflates one gzip member, keeping at most `limit` bytes; stops once `limit` bytes have arrived
// (and at least one inflate step has produced output, so even a zero limit checks the body) or
// the member ends. The output grows with the data, never ahead of it.
std::string Gunzip(const std::uint8_t* data, std::size_t size, std::size_t limit) {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindowBits) != Z_OK) {
        throw EncryptionError("Could not start the decompressor");
    }
    const auto fail = [&z](const char* message) {
        inflateEnd(&z);
        throw EncryptionError(message);
    };
    std::string out;
    std::array<std::uint8_t, kChunk> chunk;  // only read where zlib wrote it; not cleared
    std::size_t left = size;
    z.next_in = const_cast<Bytef*>(data);
    for (;;) {
        // Only the count is refilled. inflate advances next_in itself, and the slices lie next to
        // each other in memory.
        if (z.avail_in == 0 && left > 0) {
            const std::size_t slice = std::min(left, kMaxSlice);
            z.avail_in = static_cast<uInt>(slice);
            left -= slice;
        }
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = chunk.size() - z.avail_out;
        // The output never grows past the limit, so the subtraction cannot wrap. With a limit of 5
        // and 8 bytes produced, the first 5 are kept.
        out.append(reinterpret_cast<const char*>(chunk.data()), std::min(produced, limit - out.size()));
        if (rc == Z_STREAM_END) {
            break;
        }
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            fail("Packed text body is not valid gzip data");
        }
        if (out.size() >= limit && produced > 0) {
            break;
        }
        // With no input left, a partly filled chunk proves that zlib has nothing more to give. A
        // full chunk gets another round, because output may still be pending. Z_BUF_ERROR also
        // ends up here instead of in the error list above.
        if (z.avail_in == 0 && left == 0 && produced < chunk.size()) {
            fail("Packed text body ends before its gzip member is complete");
        }
    }
    inflateEnd(&z);
    return out;
}

}  // namespace

std::string Encryption::Encode(std::string_view raw) {
    // The length field is a signed 32-bit number, so a larger size would read back as negative in
    // Decode.
    if (raw.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw EncryptionError("Text is too long to pack");
    }
    const std::vector<std::uint8_t> body = Gzip(raw);
    std::vector<std::uint8_t> packed;
    packed.reserve(4 + body.size());
    const auto n = static_cast<std::uint32_t>(raw.size());
    // Lowest byte first, whatever the host's byte order: 300 is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        packed.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    packed.insert(packed.end(), body.begin(), body.end());
    return Base64::Encode(packed);
}

std::string Encryption::Decode(std::string_view encoded) {
    std::vector<std::uint8_t> packed;
    try {
        packed = Base64::Decode(encoded);
    } catch (const Base64::Base64Error& e) {
        throw EncryptionError(std::string("Packed text is not valid Base64: ") + e.what());
    }
    // Exactly four bytes pass this check, but Gunzip then rejects the empty body as incomplete.
    if (packed.size() < 4) {
        throw EncryptionError("Packed text is too short to hold its length");
    }
    // The bytes are joined as unsigned and then viewed as signed, so a top byte of 0x80 or more
    // shows up as a negative length.
    const auto stored = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(packed[0]) | static_cast<std::uint32_t>(packed[1]) << 8 |
        static_cast<std::uint32_t>(packed[2]) << 16 | static_cast<std::uint32_t>(packed[3]) << 24);
    if (stored < 0) {
        throw EncryptionError("Packed text has a negative length");
    }
    if (stored > MaxDecodedBytes()) {
        throw EncryptionError("Packed text length " + std::to_string(stored) + " exceeds the limit of " +
                              std::to_string(MaxDecodedBytes()) + " bytes");
    }
    const std::string bytes = Gunzip(packed.data() + 4, packed.size() - 4, static_cast<std::size_t>(stored));
    // Replacement can make the result longer than the stored length, as one bad byte turns into
    // the three bytes of U+FFFD. A character cut by the length limit is replaced in the same way.
    return Utf8::Sanitize(bytes);
}

}  // namespace Korvane::CxShared
