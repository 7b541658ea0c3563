#include "engine/render/PictureFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/render/SurfaceImage.h"

namespace Korvane::Engine {

namespace {

constexpr int kMaxSide = 4096;
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

bool IsSvg(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

}  // namespace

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
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    if (!rw) {
        if (error)
            *error = SDL_GetError();
        return std::nullopt;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    std::optional<Image> image = ImageFromSurface(surface, error);
    if (image && image->Empty()) {
        if (error)
            *error = "the SVG document has no size";
        return std::nullopt;
    }
    return image;
}

bool PictureCache::Exists(const std::string& relativePath) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / relativePath, ec);
}

SpritePtr PictureCache::Get(const std::string& relativePath, int width, int height, float worldSize,
                            std::string* error) {
    const std::filesystem::path path = root_ / relativePath;
    const bool svg = IsSvg(path);
    // A decoded file has one size whatever is asked.
    auto key = svg ? std::make_tuple(relativePath, width, height) : std::make_tuple(relativePath, 0, 0);
    if (auto it = cache_.find(key); it != cache_.end()) {
        if (error)
            *error = it->second.error;
        return it->second.sprite;
    }
    Entry entry;
    std::optional<Image> image;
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
        image = RasterizeSvg(text.str(), width, height, &entry.error);
    } else {
        image = Image::Load(path.string(), &entry.error);
        if (image && (image->Width() > kMaxSide || image->Height() > kMaxSide)) {
            image.reset();
            entry.error = "picture too large: " + path.string();
        }
    }
    if (image) {
        const int longer = std::max(image->Width(), image->Height());
        bytes_ += static_cast<std::size_t>(image->Width()) * image->Height() * sizeof(Rgba8);
        entry.sprite =
            Sprite::FromImage(std::make_shared<const Image>(std::move(*image)),
                              static_cast<float>(longer) / std::max(worldSize, 0.01f), path.stem().string());
    } else if (!entry.error.empty() && entry.error.find(path.string()) == std::string::npos) {
        entry.error = path.string() + ": " + entry.error;
    }
    if (error)
        *error = entry.error;
    return cache_.emplace(key, std::move(entry)).first->second.sprite;
}

}  // namespace Korvane::Engine
