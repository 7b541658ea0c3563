/*
 * Resolves sprite addresses to picture files and has the picture cache produce them at a size
 * chosen by category. GetSprite and Preload take the same path: skip the authored empty names,
 * find the file, work out the pixel size, then ask the cache. They must agree on file and size for
 * a preloaded picture to match the later request. Only GetSprite records and logs addresses that
 * give no picture.
 */
#include "client/app/data/FileSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/render/RasterStore.h"

namespace Korvane::CxClient::UI {

namespace {

constexpr std::string_view kPrefix = "Assets/";

// Width and height are pixels before the output scale is applied; worldSize goes to the cache
// unscaled, so a sharper output does not change it.
struct CategorySize {
    std::string_view category;
    int width, height;
    float worldSize;
};
// Pixels at a 1280x720 output: the largest place each category is shown in (a ship spans about
// 520 to 600 pixels of the battle, and a copy rasterised larger than that would never be drawn).
constexpr CategorySize kSizes[] = {
    {"Cards", 256, 256, 1.28f},   {"Rarity", 256, 320, 1.6f},  {"Arenas", 640, 360, 6.4f},
    {"Avatars", 192, 192, 1.28f}, {"Prizes", 192, 192, 1.28f}, {"Chests", 256, 256, 1.28f},
    {"Ships", 608, 304, 10.24f},  {"Units", 96, 96, 0.48f},    {"Factory", 192, 192, 1.92f},
    {"Shop", 192, 192, 1.28f},
};
constexpr CategorySize kDefaultSize{"", 128, 128, 1.28f};

// Takes the second folder after the prefix: "Assets/Sprites/Cards/a.png" loses "Assets/", then
// "Sprites/", and yields "Cards". "Assets/Sprites/a.png" has no such folder and yields an empty
// view, which leads to the default size. The result points into the caller's text.
std::string_view Category(std::string_view address) {
    if (address.substr(0, kPrefix.size()) != kPrefix)
        return {};
    address.remove_prefix(kPrefix.size());
    const auto first = address.find('/');
    if (first == std::string_view::npos)
        return {};
    address.remove_prefix(first + 1);
    const auto second = address.find('/');
    return second == std::string_view::npos ? std::string_view{} : address.substr(0, second);
}

const CategorySize& SizeOf(std::string_view address) {
    const std::string_view category = Category(address);
    for (const CategorySize& s : kSizes)
        if (s.category == category)
            return s;
    return kDefaultSize;
}

}  // namespace

FileSprites::FileSprites(std::filesystem::path assetsRoot, float outputScale, MissLog missLog)
    : cache_(std::move(assetsRoot)),
      scale_(std::clamp(outputScale, 0.25f, 4.0f)),
      missLog_(std::move(missLog)) {
    if (!missLog_)
        missLog_ = [](std::string_view line) {
            // The engine is looked up for each line instead of being captured, so the logger works
            // across engine changes and drops the line when there is none.
            if (Engine::GameEngine* engine = Engine::GameEngine::Current())
                engine->Log().Warning(line);
        };
}

void FileSprites::KeepRasterisedArtIn(const std::filesystem::path& folder) {
    cache_.SetRasterStore(std::make_shared<const Engine::RasterStore>(folder));
}

bool FileSprites::IsNoPicture(std::string_view address) {
    const auto slash = address.find_last_of('/');
    std::string_view name = address.substr(slash == std::string_view::npos ? 0 : slash + 1);
    // Cuts at the first dot, so "Assets/Sprites/Cards/None.png" compares as "None". The comparison
    // is case-sensitive.
    name = name.substr(0, name.find('.'));
    return name == "None" || name == "Empty";
}

std::string FileSprites::FileFor(std::string_view address) const {
    // Parent steps and backslashes are refused, so an address cannot climb out of the assets
    // folder by its text.
    if (address.substr(0, kPrefix.size()) != kPrefix || address.find("..") != std::string_view::npos ||
        address.find('\\') != std::string_view::npos)
        return {};
    std::string relative(address.substr(kPrefix.size()));
    const auto dot = relative.find_last_of('.');
    const auto slash = relative.find_last_of('/');
    // A dot before the last slash belongs to a folder name, not an extension: "Sprites/v1.2/ship"
    // keeps its full text as the stem.
    const std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                 ? relative
                                 : relative.substr(0, dot);
    if (cache_.Exists(stem + ".svg"))
        return stem + ".svg";
    return cache_.Exists(relative) ? relative : std::string{};
}

std::pair<int, int> FileSprites::SizeFor(std::string_view address) const {
    const CategorySize& s = SizeOf(address);
    // Rounds each side on its own: at scale 1.5 a ship's 608 by 304 becomes 912 by 456.
    return {static_cast<int>(std::lround(s.width * scale_)),
            static_cast<int>(std::lround(s.height * scale_))};
}

std::size_t FileSprites::Preload(const std::vector<std::string>& addresses, int threads) {
    std::vector<Engine::PictureRequest> requests;
    requests.reserve(addresses.size());
    for (const std::string& address : addresses) {
        if (address.empty() || IsNoPicture(address))
            continue;
        std::string file = FileFor(address);
        if (file.empty())
            continue;
        const auto [w, h] = SizeFor(address);
        requests.push_back({std::move(file), w, h, SizeOf(address).worldSize});
    }
    return cache_.Preload(requests, threads);
}

Engine::SpritePtr FileSprites::GetSprite(const SpriteReference& reference) {
    const std::string& address = reference.address;
    if (address.empty() || IsNoPicture(address))
        return nullptr;
    const std::string file = FileFor(address);
    std::string error;
    Engine::SpritePtr sprite;
    if (file.empty()) {
        error = "no file";
    } else {
        const auto [w, h] = SizeFor(address);
        sprite = cache_.Get(file, w, h, SizeOf(address).worldSize, &error);
    }
    // The sprite test comes first so that only failures enter the set. A repeated failure is
    // looked up again on each call but logged once, as insert reports an address as new only the
    // first time.
    if (!sprite && missing_.insert(address).second)
        missLog_("No picture for the sprite address " + address + " (" + error + ")");
    return sprite;
}

}  // namespace Korvane::CxClient::UI
