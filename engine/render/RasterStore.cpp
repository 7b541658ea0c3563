/*
 * Keeps rasterised SVG pictures as files, so that a later run can read pixels instead of
 * rasterising again. RasterizeSvgThrough is the way in: it asks Find, falls back to RasterizeSvg
 * on a miss and passes a fresh picture to Keep. The file name comes from a digest of the requested
 * size and the text, while the header holds a second digest of the text that Find compares. The
 * store is optional throughout: a missing folder, a bad file or a failed write costs a new
 * rasterisation, not an error.
 */
#include "engine/render/RasterStore.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

#include "engine/render/PictureFiles.h"

namespace Korvane::Engine {
namespace {

// Header: magic, width, height, the document's digest (a second, differently seeded one: a file
// name clash of the first cannot hand over another document's pixels), then RGBA8 rows.
constexpr std::array<char, 8> kMagic = {'C', 'X', 'R', 'A', 'S', 'T', '0', '1'};
// Puts the magic at byte 0, width at 8, height at 12 and the digest at 16, 24 bytes in all; Find
// and Keep use these offsets directly and must change together with it.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 8;
constexpr int kMaxSide = 4096;

// The multiplication wraps modulo 2^64 by design. The unsigned cast keeps bytes above 127 from
// being sign-extended, which would make the digest depend on the platform's char.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// The size's digest seeds the text's, which equals hashing "128x0:" followed by the document. One
// document thus gets a separate file for each requested size.
std::uint64_t NameDigest(std::string_view svgText, int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + ":";
    return Fnv1a(svgText, Fnv1a(size, 0xcbf29ce484222325ull));
}

std::uint64_t ContentDigest(std::string_view svgText) {
    return Fnv1a(svgText, 0x84222325cbf29ce4ull);
}

// The lowest byte goes first whatever the machine's byte order: 256 is stored as 0, 1, 0, 0.
// GetU32 and GetU64 read the same order back.
void PutU32(char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU64(char* at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t GetU32(const char* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return v;
}
std::uint64_t GetU64(const char* at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return v;
}

}  // namespace

// A folder that can't be created leaves usable_ false, and Find and Keep then do nothing.
RasterStore::RasterStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    usable_ = std::filesystem::is_directory(folder_, ec);
    if (!usable_)
        return;
    std::uintmax_t total = 0;
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec))
            total += it->file_size(ec);
    // Above the limit the whole folder is cleared instead of choosing single files. The total is
    // measured only here, so the store may grow past kMaxBytes during a run.
    if (total <= kMaxBytes)
        return;
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        std::filesystem::remove(it->path(), ec);
}

std::filesystem::path RasterStore::FileFor(std::string_view svgText, int width, int height) const {
    char name[32];
    // Sixteen hex digits with leading zeros plus ".px" and the terminator take 20 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.px",
                  static_cast<unsigned long long>(NameDigest(svgText, width, height)));
    return folder_ / name;
}

// Any mismatch is reported as a miss, and the caller rasterises again.
std::optional<Image> RasterStore::Find(std::string_view svgText, int width, int height) const {
    if (!usable_)
        return std::nullopt;
    std::ifstream in(FileFor(svgText, width, height), std::ios::binary);
    char header[kHeaderBytes];
    if (!in.read(header, kHeaderBytes) || std::memcmp(header, kMagic.data(), kMagic.size()) != 0)
        return std::nullopt;
    // These are the picture's real sides, which can differ from the requested ones: a request with
    // height 0 still has a real height here.
    const std::uint32_t w = GetU32(header + 8), h = GetU32(header + 12);
    // The bounds are tested before the image is allocated, so a damaged header can ask for at most
    // 4096 x 4096 pixels, 64 MiB.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || GetU64(header + 16) != ContentDigest(svgText))
        return std::nullopt;
    Image image(static_cast<int>(w), static_cast<int>(h));
    const auto bytes = static_cast<std::streamsize>(sizeof(Rgba8) * w * h);
    if (!in.read(reinterpret_cast<char*>(image.Data()), bytes) ||
        in.peek() != std::ifstream::traits_type::eof())
        return std::nullopt;  // cut short or longer than its header says: not this picture
    return image;
}

// Writes a temporary file and renames it, so a reader sees either no file or a fully written one.
// Failures are silent, as the caller already has its picture.
void RasterStore::Keep(std::string_view svgText, int width, int height, const Image& image) const {
    if (!usable_ || image.Empty())
        return;
    const std::filesystem::path file = FileFor(svgText, width, height);
    // One temporary per process and thread: two writers of one picture never share one.
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" +
                 std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        char header[kHeaderBytes];
        std::memcpy(header, kMagic.data(), kMagic.size());
        PutU32(header + 8, static_cast<std::uint32_t>(image.Width()));
        PutU32(header + 12, static_cast<std::uint32_t>(image.Height()));
        PutU64(header + 16, ContentDigest(svgText));
        out.write(header, kHeaderBytes);
        out.write(reinterpret_cast<const char*>(image.Data()),
                  static_cast<std::streamsize>(sizeof(Rgba8) * image.Width() * image.Height()));
        // Catches a failed open too, since writes to a failed stream do nothing and leave it
        // failed.
        if (!out.flush()) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // No flush to the disk: after a crash a cut file reads back as missing and is made again.
    std::error_code ec;
    // The stream was closed at the end of the block above, so the file is complete when it gets
    // its final name.
    std::filesystem::rename(temporary, file, ec);
    if (ec)
        std::filesystem::remove(temporary, ec);
}

// A hit returns without touching error, and a null store means plain rasterising. Failed documents
// are not stored, so a later run tries them again.
std::optional<Image> RasterizeSvgThrough(const RasterStore* store, std::string_view svgText, int width,
                                         int height, std::string* error) {
    if (store)
        if (std::optional<Image> kept = store->Find(svgText, width, height))
            return kept;
    std::optional<Image> image = RasterizeSvg(svgText, width, height, error);
    if (store && image)
        store->Keep(svgText, width, height, *image);
    return image;
}

}  // namespace Korvane::Engine
