#pragma once
#include <map>
#include <string>
#include <tuple>

#include "engine/platform/SdlRuntime.h"

typedef struct _TTF_Font TTF_Font;

namespace Korvane::Engine {

// Opens TrueType fonts by family name from a directory (Debian's DejaVu by default) and keeps them
// open per family, size and weight. "DejaVuSans" at bold opens DejaVuSans-Bold.ttf.
class FontLibrary {
public:
    static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kDefaultFamily = "DejaVuSans";

    explicit FontLibrary(std::string directory = kDefaultDirectory);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font, or nullptr when the file is missing or unreadable (the reason in LastError()).
    TTF_Font* Get(const std::string& family, int size, bool bold = false);
    const std::string& LastError() const { return lastError_; }
    bool HasHarfBuzz() const { return TtfLibrary::HasHarfBuzz(); }

private:
    TtfLibrary ttf_;
    std::string directory_;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
    std::string lastError_;
};

}  // namespace Korvane::Engine
