/*
 * Turns picture files into sprites and caches them by path and, for SVG, requested size. A lookup
 * goes through Key, and on a miss Make reads, checks and rasterises or decodes the file before
 * Insert stores the outcome, success or failure. Preload runs Make for many SVG files on several
 * threads but inserts the results on the calling thread, since the cache has no lock. An SVG
 * sprite also carries an SvgSizes, which keeps the document's text and rasterises it again at
 * other sizes on request.
 */
#include "engine/render/PictureFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/render/RasterStore.h"
#include "engine/render/SurfaceImage.h"

namespace Korvane::Engine {

namespace {

// Limits the sides requested for an SVG as well as the sides of a decoded picture.
constexpr int kMaxSide = 4096;
// 8 MiB, compared with the file's size before any of it is read.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

bool IsSvg(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The extension is lowered first so that "A.SVG" counts too; tolower needs an unsigned char
    // value, as a negative char would be undefined behaviour.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

// One SVG document's other sizes, made when first asked for and kept (the size steps bound them).
class SvgSizes final : public SpriteSizes {
public:
    // worldSize is a divisor in At and must be above zero; Make raises it to at least 0.01 before
    // passing it here.
    SvgSizes(std::string text, bool wide, float worldSize, Vec2 pivot, std::string name,
             std::shared_ptr<const RasterStore> store)
        : text_(std::move(text)),
          wide_(wide),
          worldSize_(worldSize),
          pivot_(pivot),
          name_(std::move(name)),
          store_(std::move(store)) {}

    // Returns the picture with its longer side fitted to longerSide pixels, or null when
    // rasterising failed. The map is changed without a lock, so calls on one object must not
    // overlap.
    SpritePtr At(int longerSide) override {
        if (auto it = made_.find(longerSide); it != made_.end())
            return it->second;
        // Only the longer side is given; the 0 lets the other follow from the document's aspect.
        std::optional<Image> image = wide_ ? RasterizeSvgThrough(store_.get(), text_, longerSide, 0)
                                           : RasterizeSvgThrough(store_.get(), text_, 0, longerSide);
        SpritePtr sized;
        if (image) {
            const int longer = std::max(image->Width(), image->Height());
            // Pixels per unit grow with the pixel size, so the sprite covers the same world size
            // at each step: with worldSize 1.28, 128 pixels give 100 per unit and 256 give 200.
            auto sprite = Sprite::FromImage(std::make_shared<const Image>(std::move(*image)),
                                            static_cast<float>(longer) / worldSize_, name_);
            sprite->pivot = pivot_;
            sized = std::move(sprite);
        }
        // A failure is kept too: the caller draws the sprite it has.
        return made_.emplace(longerSide, sized).first->second;
    }

private:
    std::string text_;
    bool wide_;
    float worldSize_;
    Vec2 pivot_;
    std::string name_;
    std::shared_ptr<const RasterStore> store_;
    std::map<int, SpritePtr> made_;
};

}  // namespace

// The cheap checks on size and text come before SDL sees the document. One side may be 0, but not
// both, as nothing would then set the scale.
std::optional<Image> RasterizeSvg(std::string_view svgText, int width, int height, std::string* error) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || (width == 0 && height == 0)) {
        if (error)
            *error = "picture size out of range";
        return std::nullopt;
    }
    if (svgText.find("<svg") == std::string_view::npos) {
        if (error)
            *error = "not an SVG document";
        return std::nullopt;
    }
    // SDL2_image keeps what it parsed of a document without a size (a leak per call): such a
    // document is refused before it gets there.
    if (svgText.find("viewBox") == std::string_view::npos &&
        (svgText.find("width") == std::string_view::npos ||
         svgText.find("height") == std::string_view::npos)) {
        if (error)
            *error = "the SVG document has no size";
        return std::nullopt;
    }
    // SDL reads straight from svgText without copying it, so the text must stay alive until the
    // stream is closed below.
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    if (!rw) {
        if (error)
            *error = SDL_GetError();
        return std::nullopt;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    // IMG_LoadSizedSVG_RW does not close the stream itself.
    SDL_RWclose(rw);
    std::optional<Image> image = ImageFromSurface(surface, error);
    if (image && image->Empty()) {
        if (error)
            *error = "the SVG document has no size";
        return std::nullopt;
    }
    return image;
}

// The error_code overload makes an unreadable path count as absent instead of throwing.
bool PictureCache::Exists(const std::string& relativePath) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / relativePath, ec);
}

// An SVG asked for at 64x64 and at 128x128 gets two entries, while a PNG asked for at both shares
// the entry with size 0, 0.
std::tuple<std::string, int, int> PictureCache::Key(const std::string& relativePath, int width, int height) {
    // A decoded file has one size whatever is asked.
    return IsSvg(relativePath) ? std::make_tuple(relativePath, width, height)
                               : std::make_tuple(relativePath, 0, 0);
}

// Reports problems in Entry::error with a null sprite. It reads root_ and store_ but changes no
// member, which is what lets Preload call it from several threads.
PictureCache::Entry PictureCache::Make(const std::string& relativePath, int width, int height,
                                       float worldSize) const {
    const std::filesystem::path path = root_ / relativePath;
    const bool svg = IsSvg(path);
    Entry entry;
    std::optional<Image> image;
    std::string svgText;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        entry.error = "no file " + path.string();
    } else if (size > kMaxFileBytes) {
        entry.error = "picture file too large: " + path.string();
    } else if (svg) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        svgText = text.str();
        image = RasterizeSvgThrough(store_.get(), svgText, width, height, &entry.error);
    } else {
        // The side limit can be tested only after decoding here, whereas RasterizeSvg refuses an
        // oversized request up front.
        image = Image::Load(path.string(), &entry.error);
        if (image && (image->Width() > kMaxSide || image->Height() > kMaxSide)) {
            image.reset();
            entry.error = "picture too large: " + path.string();
        }
    }
    if (image) {
        // Both values are taken before the image is moved into the sprite below.
        const int longer = std::max(image->Width(), image->Height());
        const bool wide = image->Width() >= image->Height();
        // Keeps a zero or negative world size from reaching the division for pixels per unit.
        worldSize = std::max(worldSize, 0.01f);
        auto sprite = Sprite::FromImage(std::make_shared<const Image>(std::move(*image)),
                                        static_cast<float>(longer) / worldSize, path.stem().string());
        if (svg)
            sprite->sizes = std::make_shared<SvgSizes>(std::move(svgText), wide, worldSize, sprite->pivot,
                                                       sprite->name, store_);
        entry.sprite = std::move(sprite);
    } else if (!entry.error.empty() && entry.error.find(path.string()) == std::string::npos) {
        entry.error = path.string() + ": " + entry.error;
    }
    return entry;
}

// The key must not be in the cache yet: emplace would keep the old entry although bytes_ had
// already grown. The returned reference stays valid through later inserts, since map nodes don't
// move.
const PictureCache::Entry& PictureCache::Insert(std::tuple<std::string, int, int> key, Entry entry) {
    // Sizes that SvgSizes makes later are not part of this count.
    if (entry.sprite)
        bytes_ += static_cast<std::size_t>(entry.sprite->rect.w) * entry.sprite->rect.h * sizeof(Rgba8);
    return cache_.emplace(std::move(key), std::move(entry)).first->second;
}

SpritePtr PictureCache::Get(const std::string& relativePath, int width, int height, float worldSize,
                            std::string* error) {
    auto key = Key(relativePath, width, height);
    auto it = cache_.find(key);
    // Make works from relativePath, not from key, so it doesn't matter which argument is evaluated
    // first when key is moved.
    const Entry& entry = it != cache_.end()
                             ? it->second
                             : Insert(std::move(key), Make(relativePath, width, height, worldSize));
    // Written on success as well, where it clears the caller's old text.
    if (error)
        *error = entry.error;
    return entry.sprite;
}

// The work list points into requests, which must stay unchanged until the call returns.
std::size_t PictureCache::Preload(const std::vector<PictureRequest>& requests, int threads) {
    // The SVG documents not cached yet, each once; other files decode on first use (their
    // decoders' start-up is not safe to run on several threads at once).
    std::vector<const PictureRequest*> work;
    std::set<std::tuple<std::string, int, int>> queued;
    for (const PictureRequest& r : requests) {
        auto key = Key(r.relativePath, r.width, r.height);
        // The queued set drops repeats within this batch, so Insert later meets each key once.
        if (IsSvg(r.relativePath) && !cache_.count(key) && queued.insert(key).second)
            work.push_back(&r);
    }
    // The largest pictures first: rasterising takes time by the pixel, and a big one taken last
    // would keep every other thread waiting for it.
    std::stable_sort(work.begin(), work.end(), [](const PictureRequest* a, const PictureRequest* b) {
        // The product is taken in long long to avoid overflow. A request with one side 0 counts as
        // area 0 and goes last.
        return static_cast<long long>(a->width) * a->height > static_cast<long long>(b->width) * b->height;
    });
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    if (threads <= 0)
        threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    // No more threads than pictures; the inner max keeps the upper bound at 1 when there is no
    // work.
    threads = std::clamp(threads, 1, std::max(1, static_cast<int>(work.size())));
    // Sized in advance so that each thread writes to its own slots and needs no lock.
    std::vector<Entry> made(work.size());
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        // fetch_add hands each index to exactly one thread, so a thread that finishes early simply
        // takes the next picture.
        for (std::size_t i = next.fetch_add(1); i < work.size(); i = next.fetch_add(1))
            made[i] = Make(work[i]->relativePath, work[i]->width, work[i]->height, work[i]->worldSize);
    };
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(run);
    run();
    // The joins must come before the inserts: they guarantee that every slot of made is filled.
    for (std::thread& t : helpers)
        t.join();
    for (std::size_t i = 0; i < work.size(); ++i)
        Insert(Key(work[i]->relativePath, work[i]->width, work[i]->height), std::move(made[i]));
    return work.size();
}

}  // namespace Korvane::Engine
