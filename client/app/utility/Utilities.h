#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/async/Task.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::Engine {
class GameEngine;
class Localization;
}  // namespace Korvane::Engine

namespace Korvane::Utility {

// Texts, keys and images that many screens share. Main thread only.
class Utilities {
public:
    // Price and amount texts. The free text is translated with `texts` (null: the current
    // engine's language, or the term key itself without one).
    static std::string GetTextWithCurrencyImage(CxShared::ShopCurrency currency);
    static std::string GetTextWithCurrencyImage(int price, CxShared::ShopCurrency currency,
                                                const Engine::Localization* texts = nullptr);
    static std::string GetTextWithCurrencyImage(const CxShared::ShopItem& data,
                                                const Engine::Localization* texts = nullptr);
    static std::string GetAmountTextWithX(int amount);

    // Durations: "mm:ss" below an hour, "H:mm:ss" below a day, else "<days>d H:mm:ss". Negative
    // durations count as zero.
    static std::string GetHumanizadTime(double time, bool millisecond);
    // The time of day reached `seconds` after midnight, "HH:mm:ss" and "H:mm:ss".
    static std::string GetTournamentTime(double seconds);
    static std::string GetHarborTime(double seconds);

    // "Arena/Arena_Name_" + the id of the cached configuration tree's arena at the index. Throws
    // std::out_of_range for an index outside the list (or without a cached tree).
    static std::string GetArenaNameLocalizationKey(int index);

    // The image at the image server's base URL (the cached configuration tree's cdnBaseUrl) +
    // `url`, kept PNG-encoded in the data folder under the same relative path and used from there
    // without expiry. `url` comes from the server: a path that is absolute, has ".." or
    // backslashes, or would leave the folder is refused. Downloads run on a worker thread, are
    // bounded (kMaxDownloadBytes, ImageCodec::kMaxSide) and written atomically.
    static constexpr std::size_t kMaxDownloadBytes = 8u << 20;
    using DownloadResult = std::pair<Engine::SpritePtr, bool>;
    static Engine::Task<DownloadResult> DownloadImage(Engine::GameEngine& engine, std::string url);
    static Engine::Task<DownloadResult> DownloadImage(std::string url);
    // The cache file's path below the data folder for a relative image URL; nothing when refused.
    static std::optional<std::string> ImageCachePath(std::string_view url);

    // A sprite of the whole texture, pivot at the lower left corner.
    static Engine::SpritePtr ConvertToSprite(std::shared_ptr<const Engine::Image> texture);
    // The image decoded from the file; nothing when it cannot be read or decoded.
    static std::optional<Engine::Image> LoadImageFromDisk(const std::string& path,
                                                          std::string* error = nullptr);
    // Creates the folder of the path with its parents; a last segment with a "." is a file name.
    static bool CheckDirectoryExistence(const std::string& path);
};

// Folders along a path, every segment (the last too) taken as a folder.
class FileTools {
public:
    static bool CheckDirectoryExistence(const std::string& path);
};

}  // namespace Korvane::Utility
