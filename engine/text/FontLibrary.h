#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/platform/SdlRuntime.h"

typedef struct _TTF_Font TTF_Font;

namespace Korvane::Engine {

// Opens TrueType fonts by family name and keeps them open per family, size and weight. The default
// library finds the files through fontconfig (the font "DejaVuSans" at bold is the face whose
// PostScript name is DejaVuSans-Bold, else fontconfig's best match for the family); a library made
// with a directory opens DIR/DejaVuSans-Bold.ttf instead. For a character the game's font lacks,
// Fallback asks fontconfig for an installed outline face that has it (emoji come from an outline
// face such as Symbola: SDL2_ttf draws a colour-bitmap face only at its one fixed strike, far larger
// than any text of ours). A character no installed face has is drawn as the font's box and reported
// once to the warning sink.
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
    // Where the once-per-character "no font has it" lines go (none: standard error).
    void SetWarningSink(std::function<void(std::string_view)> sink) { warn_ = std::move(sink); }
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
    std::function<void(std::string_view)> warn_;
    int missingReported_ = 0;
    std::string lastError_;
};

}  // namespace Korvane::Engine
