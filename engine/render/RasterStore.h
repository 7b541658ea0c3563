#pragma once
// Rasterised vector pictures kept on disk between runs, so a returning player's art is read back
// instead of rasterised again. Each file is named by a digest of the document's text and the size
// asked for, so an edited picture or another size is a new file; a file that does not read back
// whole is rasterised again (a cache: nothing is lost when it is wrong or gone).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace Korvane::Engine {

class RasterStore {
public:
    // Above this many bytes the folder is emptied when a store opens it (stale sizes and pictures
    // of earlier versions pile up otherwise).
    static constexpr std::uintmax_t kMaxBytes = 256u << 20;

    // Creates the folder when missing; a store whose folder cannot be made keeps nothing.
    explicit RasterStore(std::filesystem::path folder);

    // The picture kept for this document and size, if a whole and matching one is there.
    std::optional<Image> Find(std::string_view svgText, int width, int height) const;
    // Keeps a picture (a temporary file renamed into place: readers see all of it or none).
    void Keep(std::string_view svgText, int width, int height, const Image& image) const;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path FileFor(std::string_view svgText, int width, int height) const;
    std::filesystem::path folder_;
    bool usable_ = false;
};

// The document rasterised to fit width x height (as RasterizeSvg), read from `store` when it keeps
// it and kept there when made; `store` may be null. Safe on several threads at once.
std::optional<Image> RasterizeSvgThrough(const RasterStore* store, std::string_view svgText, int width,
                                         int height, std::string* error = nullptr);

}  // namespace Korvane::Engine
