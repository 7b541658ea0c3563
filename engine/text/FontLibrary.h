#pragma once
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/platform/SdlRuntime.h"

typedef struct _TTF_Font TTF_Font;

namespace Korvane::Engine {

// Opens TrueType fonts by family name and keeps them open per family, size and weight. The default
// library finds the files through fontconfig (the font "DejaVuSans" at bold is the face whose
// PostScript name is DejaVuSans-Bold, else fontconfig's best match for the family); a library made
// with a directory opens DIR/DejaVuSans-Bold.ttf instead. For a character the game's font lacks,
// Fallback asks fontconfig for an installed face that has it.
class FontLibrary {
public:
    static constexpr const char* kDefaultFamily = "DejaVuSans";

    FontLibrary();
    explicit FontLibrary(std::string directory);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font, or nullptr when the file is missing or unreadable (the reason in LastError()).
    TTF_Font* Get(const std::string& family, int size, bool bold = false);
    // A font at `size` that has the character, or nullptr when no installed face has it.
    TTF_Font* Fallback(char32_t character, int size, bool bold = false);
    const std::string& LastError() const { return lastError_; }
    bool HasHarfBuzz() const { return TtfLibrary::HasHarfBuzz(); }

private:
    struct FaceFile {
        std::string path;
        int index = 0;
        bool operator<(const FaceFile& o) const { return std::tie(path, index) < std::tie(o.path, o.index); }
    };
    std::optional<FaceFile> FindFamily(const std::string& family, bool bold);
    TTF_Font* Open(const FaceFile& face, int size);

    TtfLibrary ttf_;
    std::string directory_;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
    std::map<std::pair<FaceFile, int>, TTF_Font*> faces_;
    // The face chosen for each character that needed one (none: no installed face has it).
    std::map<std::pair<char32_t, bool>, std::optional<FaceFile>> fallbackFaces_;
    std::string lastError_;
};

}  // namespace Korvane::Engine
