/*
 * Builds the price, duration and arena-key texts that screens show, and fetches images through a
 * disk cache. The duration formatters share WholeSeconds and HoursMinutesSeconds, so they round
 * alike. DownloadImage checks the path, tries the cached file, then downloads and stores a PNG;
 * reading and decoding run on a worker thread, while sprites are made after the coroutine resumes.
 * Failures to read, fetch or store an image are returned or logged rather than thrown, whereas a
 * bad arena index throws.
 */
#include "client/app/utility/Utilities.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "client/app/Logging.h"
#include "client/app/data/CachedGameData.h"
#include "client/app/utility/HttpFetch.h"
#include "client/app/utility/ImageCodec.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/SafePath.h"
#include "engine/platform/XdgFolders.h"
#include "engine/presentation/Presentation.h"
#include "shared/model/config/GameParam.h"

namespace Korvane::Utility {

using namespace Engine;
using CxShared::ShopCurrency;

namespace {

// Null when no engine is current or it has no presentation; callers must handle that.
const Localization* CurrentTexts() {
    GameEngine* engine = GameEngine::Current();
    Presentation* presentation = engine ? Presentation::Of(*engine) : nullptr;
    return presentation ? &presentation->Texts() : nullptr;
}

std::string Two(long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

// Whole seconds of a duration taken to the nearest millisecond (halves away from zero).
long long WholeSeconds(double seconds) {
    // Written as a negated comparison so that NaN is caught here as well as zero and negative
    // values.
    if (!(seconds > 0))
        return 0;
    // Rounding before the division keeps tiny floating-point errors from losing a second: 59.9996
    // s becomes 60000 ms and gives 60, while 59.9994 s becomes 59999 ms and gives 59.
    const double millis = std::round(seconds * 1000.0);
    // Converting a double beyond the range of long long is undefined, so huge durations are capped
    // just below that limit. The returned cap is in seconds, a thousandth of the tested
    // milliseconds.
    if (millis >= 9.2e18)
        return static_cast<long long>(9.2e15);
    return static_cast<long long>(millis) / 1000;
}

// 3725 seconds give "1:02:05", or "01:02:05" with twoDigitHours. Hours are not wrapped here;
// callers reduce them to a day first.
std::string HoursMinutesSeconds(long long s, bool twoDigitHours) {
    const long long h = s / 3600, m = s / 60 % 60, sec = s % 60;
    return (twoDigitHours ? Two(h) : std::to_string(h)) + ":" + Two(m) + ":" + Two(sec);
}

// Decodes an image on a worker thread; the sprite is made on the main thread.
struct Decoded {
    std::shared_ptr<Image> image;
    std::string error;
};

// Both run on a worker thread.
Decoded ReadCached(const std::string& path) {
    std::string error;
    std::optional<Image> image = Utilities::LoadImageFromDisk(path, &error);
    // Runs whether or not the decode succeeded, and has to be called on the same worker thread
    // that decoded.
    ImageCodec::ReleaseThreadState();
    return Decoded{image ? std::make_shared<Image>(std::move(*image)) : nullptr, error};
}

Decoded Fetch(const std::string& source) {
    // The limit bounds how much an answer may bring in. A failed request returns its error before
    // any decoding.
    HttpFetchResult response = HttpGet(source, Utilities::kMaxDownloadBytes);
    if (!response.ok)
        return Decoded{nullptr, response.error};
    std::string error;
    std::optional<Image> image = ImageCodec::Decode(response.body, error);
    ImageCodec::ReleaseThreadState();
    return Decoded{image ? std::make_shared<Image>(std::move(*image)) : nullptr, error};
}

}  // namespace

// Real money has no picture: its price is shown as the bare figure, never as an empty sprite tag.
std::string Utilities::GetTextWithCurrencyImage(ShopCurrency currency) {
    if (currency != ShopCurrency::Gem && currency != ShopCurrency::Coin)
        return {};
    return std::string("<sprite name=\"") + (currency == ShopCurrency::Gem ? "Gem" : "Coin") + "\">";
}

std::string Utilities::GetTextWithCurrencyImage(int price, ShopCurrency currency, const Localization* texts) {
    // Texts passed by the caller win over the current engine's. With neither, term returns the key
    // itself, so the result is still readable.
    const Localization* t = texts ? texts : CurrentTexts();
    auto term = [t](const char* key) { return t ? t->Get(key) : std::string(key); };
    // Tested before the currency, so a price of zero reads as free for real money too.
    if (price == 0)
        return term("Shop/Shop_Free");
    // A real-money price has no sprite: the currency's symbol, smaller, goes before the figure.
    if (currency == ShopCurrency::RealMoney)
        return "<size=60%>" + term("Shop/Shop_TomanSymbol") + "<size=100%> " + std::to_string(price);
    return GetTextWithCurrencyImage(currency) + std::to_string(price);
}

std::string Utilities::GetTextWithCurrencyImage(const CxShared::ShopItem& data, const Localization* texts) {
    return GetTextWithCurrencyImage(data.Price, data.Currency, texts);
}

std::string Utilities::GetAmountTextWithX(int amount) {
    return "<size=70%>x<size=100%>" + std::to_string(amount);
}

std::string Utilities::GetHumanizadTime(double time, bool millisecond) {
    // Milliseconds are scaled to seconds first, so both units go through the same rounding.
    const long long s = WholeSeconds(millisecond ? time / 1000.0 : time);
    // 754 s give "12:34", 3600 s give "1:00:00" and 90061 s give "1d 1:01:01".
    if (s < 3600)
        return Two(s / 60) + ":" + Two(s % 60);
    if (s < 86400)
        return HoursMinutesSeconds(s, false);
    return std::to_string(s / 86400) + "d " + HoursMinutesSeconds(s % 86400, false);
}

std::string Utilities::GetTournamentTime(double seconds) {
    // The remainder makes the clock wrap at midnight: 90000 s read "01:00:00" and 86400 s read
    // "00:00:00".
    return HoursMinutesSeconds(WholeSeconds(seconds) % 86400, true);
}

std::string Utilities::GetHarborTime(double seconds) {
    return HoursMinutesSeconds(WholeSeconds(seconds) % 86400, false);
}

std::string Utilities::GetArenaNameLocalizationKey(int index) {
    const CxShared::GameParam* param = CxClient::CachedGameData::Get().Param();
    // The negative test must come before the cast, which would turn -1 into a huge unsigned value.
    // An arena without an id yields the bare prefix.
    if (!param || !param->arenaConfig || index < 0 ||
        static_cast<std::size_t>(index) >= param->arenaConfig->size())
        throw std::out_of_range("There is no arena configuration at index " + std::to_string(index));
    return "Arena/Arena_Name_" +
           (*param->arenaConfig)[static_cast<std::size_t>(index)].id.value_or(std::string());
}

SpritePtr Utilities::ConvertToSprite(std::shared_ptr<const Image> texture) {
    auto sprite = std::make_shared<Sprite>();
    // The size is read before the pointer is moved from on the next line. A null texture gives a
    // sprite with an empty rectangle.
    sprite->rect = {0, 0, texture ? texture->Width() : 0, texture ? texture->Height() : 0};
    sprite->texture = std::move(texture);
    sprite->pivot = {0.0f, 0.0f};
    return sprite;
}

std::optional<Image> Utilities::LoadImageFromDisk(const std::string& path, std::string* error) {
    std::string bytes, reason;
    // Disk reads obey the same size limit as downloads. The caller's error text is written only on
    // failure.
    if (!ReadFile(path, bytes, reason, kMaxDownloadBytes)) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    std::optional<Image> image = ImageCodec::Decode(bytes, reason);
    if (!image && error)
        *error = path + " is no image: " + reason;
    return image;
}

bool Utilities::CheckDirectoryExistence(const std::string& path) {
    std::string folder = path;
    const std::size_t slash = folder.rfind('/');
    const std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
    // "a/b/c.png" is cut to "a/b", and a bare "c.png" leaves no folder, which counts as success
    // because there is nothing to create. A folder whose own name has a dot is cut off in the same
    // way.
    if (last.find('.') != std::string::npos)
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    if (folder.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and by what is on disk.
    return !ec && std::filesystem::is_directory(folder, ec);
}

bool FileTools::CheckDirectoryExistence(const std::string& path) {
    std::error_code ec;
    if (!path.empty())
        std::filesystem::create_directories(path, ec);
    // Unlike the Utilities version, an empty path ends here as false, since it names no directory.
    return !ec && std::filesystem::is_directory(path, ec);
}

std::optional<std::string> Utilities::ImageCachePath(std::string_view url) {
    // A trailing slash names a folder, not an image file, so it is refused along with empty and
    // absolute paths.
    if (url.empty() || url.front() == '/' || url.back() == '/')
        return std::nullopt;
    std::optional<std::filesystem::path> safe = SafeRelativePath(url);
    if (!safe)
        return std::nullopt;
    // Refuses a "." or empty segment that is still present after SafeRelativePath.
    for (const auto& part : *safe) {
        if (part == "." || part.empty())
            return std::nullopt;
    }
    return safe->generic_string();
}

Task<Utilities::DownloadResult> Utilities::DownloadImage(std::string url) {
    GameEngine* engine = GameEngine::Current();
    if (!engine)
        co_return DownloadResult{nullptr, false};
    co_return co_await DownloadImage(*engine, std::move(url));
}

// The URL is taken by value so that it lives in the coroutine frame across the suspensions. The
// engine is only referenced and must outlive the task.
Task<Utilities::DownloadResult> Utilities::DownloadImage(GameEngine& engine, std::string url) {
    const CxShared::GameParam* param = CxClient::CachedGameData::Get().Param();
    const std::string base = param && param->cdnBaseUrl ? *param->cdnBaseUrl : std::string();
    // Without a configured base URL the source is the given path alone. The path check below
    // applies to url, not to this joined address.
    const std::string source = base + url;

    const std::optional<std::string> relative = ImageCachePath(url);
    if (!relative) {
        Log::Error("The image path \"" + url + "\" is refused: it would leave the image cache", "Utilities");
        co_return DownloadResult{nullptr, false};
    }
    // The cache folder is its own (the XDG cache place), apart from the player's data.
    const DataFolder cache(CompanionFolder(engine.Data(), CompanionKind::Cache));
    // Without a usable cache folder this stays empty, which skips both the cache read and the
    // write, yet the download still goes ahead.
    const std::optional<std::filesystem::path> file =
        cache.IsAvailable() ? cache.Resolve(*relative) : std::nullopt;

    std::error_code ec;
    // The error_code overload does not throw; a failed check counts as no cached file.
    if (file && std::filesystem::exists(*file, ec)) {
        // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
        std::function<Decoded()> readCache = [path = file->string()] { return ReadCached(path); };
        Decoded cached = co_await engine.RunInBackground(std::move(readCache));
        if (cached.image)
            co_return DownloadResult{ConvertToSprite(cached.image), true};
        // An unreadable cached file is not fatal: control falls through to the download.
        Log::Error(cached.error, "Utilities");
    }

    // The lambda owns a copy of the address, so the worker does not depend on this coroutine's
    // locals.
    std::function<Decoded()> fetch = [source] { return Fetch(source); };
    Decoded fetched = co_await engine.RunInBackground(std::move(fetch));
    if (!fetched.image) {
        Log::Print("Downloading Image from url " + source + " failed: " + fetched.error, "Utilities");
        co_return DownloadResult{nullptr, false};
    }

    // The first download to finish writes the file; a later one finds it there.
    if (file && !std::filesystem::exists(*file, ec)) {
        std::string error;
        std::optional<std::string> png = ImageCodec::EncodePng(*fetched.image, error);
        // The steps stop at the first failure, and the folder must exist before the file is
        // written. The modes give access to the owner alone. A failed write is only logged,
        // because the decoded image can still be returned.
        if (!png || !EnsureDirectory(file->parent_path(), 0700, error) ||
            !WriteFileAtomically(*file, *png, 0600, error)) {
            Log::Error("The image cache file " + *relative + " cannot be written: " + error, "Utilities");
        }
    }
    co_return DownloadResult{ConvertToSprite(fetched.image), true};
}

}  // namespace Korvane::Utility
