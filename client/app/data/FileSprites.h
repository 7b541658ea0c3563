#pragma once
// The client's pictures from the art set under the assets folder. A sprite address
// "Assets/Sprites/<category>/<name>.png" names "<assets>/Sprites/<category>/<name>.svg", else the
// PNG itself; an SVG is rasterised at its category's size for a 1280x720 output (times the
// output scale), once. A name of "None" or "Empty" is the authored "no picture". Every other
// address that names no picture is logged once ("No picture for the sprite address ...") and shows
// nothing.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/data/SpriteSource.h"
#include "engine/render/PictureFiles.h"

namespace Korvane::CxClient::UI {

class FileSprites final : public ISpriteSource {
public:
    using MissLog = std::function<void(std::string_view)>;
    // `missLog` takes each unresolved address's line; by default the current engine's log, as a
    // warning.
    explicit FileSprites(std::filesystem::path assetsRoot, float outputScale = 1, MissLog missLog = {});

    Engine::SpritePtr GetSprite(const SpriteReference& reference) override;
    // Rasterises the pictures of these addresses at their sizes ahead of use, several at once
    // (`threads` 0: one per core, at most 8); an address that names no picture is left to
    // GetSprite to report. Returns how many pictures it made.
    std::size_t Preload(const std::vector<std::string>& addresses, int threads = 0);

    // The file under the assets folder an address names ("" when it names none).
    std::string FileFor(std::string_view address) const;
    // True when the address is the authored empty picture.
    static bool IsNoPicture(std::string_view address);
    // The rasterised size of an address's picture (width, height).
    std::pair<int, int> SizeFor(std::string_view address) const;

    // Keeps the rasterised art in `folder` (the image cache's place) between runs.
    void KeepRasterisedArtIn(const std::filesystem::path& folder);

    const Engine::PictureCache& Cache() const { return cache_; }
    const std::set<std::string>& Missing() const { return missing_; }

private:
    Engine::PictureCache cache_;
    float scale_;
    MissLog missLog_;
    std::set<std::string> missing_;
};

}  // namespace Korvane::CxClient::UI
