#include "engine/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace Korvane::Engine {

FontLibrary::FontLibrary(std::string directory) : directory_(std::move(directory)) {}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Get(const std::string& family, int size, bool bold) {
    size = std::clamp(size, 1, 512);
    auto key = std::make_tuple(family, size, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    // Family names are ours, never user input; still refuse anything that could leave the directory.
    if (family.empty() || family.find('/') != std::string::npos || family.find("..") != std::string::npos) {
        lastError_ = "bad font family name";
        return fonts_[key] = nullptr;
    }
    std::string path = directory_ + "/" + family + (bold ? "-Bold" : "") + ".ttf";
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font && bold)
        font = TTF_OpenFont((directory_ + "/" + family + ".ttf").c_str(), size);
    if (!font)
        lastError_ = std::string("could not open font ") + path + ": " + TTF_GetError();
    return fonts_[key] = font;
}

}  // namespace Korvane::Engine
