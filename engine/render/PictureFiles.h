#pragma once
// Pictures from files: an SVG file is rasterised at the size its use asks for, once per size; a
// PNG (or any other format SDL2_image reads) is decoded once at its own size. Both become sprites.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace Korvane::Engine {

class RasterStore;

// Rasterises SVG text so that it fits width x height (aspect kept; 0 for one side takes it from
// the other). nullopt with `error` set when the text does not parse or the size is out of range.
std::optional<Image> RasterizeSvg(std::string_view svgText, int width, int height,
                                  std::string* error = nullptr);

// A picture a caller will want: the file under the cache's root and the size to fit it into.
struct PictureRequest {
    std::string relativePath;
    int width = 0, height = 0;
    float worldSize = 1.28f;
};

class PictureCache {
public:
    explicit PictureCache(std::filesystem::path root) : root_(std::move(root)) {}

    // The picture at `relativePath` under the root, the SVG fitted into width x height (pixels per
    // unit so that its longer side is `worldSize` units). Null with `error` set when the file is
    // missing, unreadable or not a picture; a failure is remembered too, so it is tried once.
    SpritePtr Get(const std::string& relativePath, int width, int height, float worldSize = 1.28f,
                  std::string* error = nullptr);
    bool Exists(const std::string& relativePath) const;
    // Reads and rasterises the requested SVG documents that are not cached yet on `threads`
    // threads at once (0: one per core, at most 8), and caches each as Get would (failures too);
    // returns how many it made. Called on the thread that uses the cache.
    std::size_t Preload(const std::vector<PictureRequest>& requests, int threads = 0);

    // Keeps rasterised SVG pictures (every size, also those made later for other shown sizes) in
    // this store between runs, and reads them back from it.
    void SetRasterStore(std::shared_ptr<const RasterStore> store) { store_ = std::move(store); }

    const std::filesystem::path& Root() const { return root_; }
    std::size_t Count() const { return cache_.size(); }
    std::size_t Bytes() const { return bytes_; }
    void Clear() {
        cache_.clear();
        bytes_ = 0;
    }

private:
    struct Entry {
        SpritePtr sprite;
        std::string error;
    };
    static std::tuple<std::string, int, int> Key(const std::string& relativePath, int width, int height);
    // Reads and rasterises one picture; touches nothing of the cache, so threads may run it at once.
    Entry Make(const std::string& relativePath, int width, int height, float worldSize) const;
    const Entry& Insert(std::tuple<std::string, int, int> key, Entry entry);
    std::filesystem::path root_;
    std::shared_ptr<const RasterStore> store_;
    std::map<std::tuple<std::string, int, int>, Entry> cache_;
    std::size_t bytes_ = 0;
};

}  // namespace Korvane::Engine
