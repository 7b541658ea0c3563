#include "engine/text/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses one block of its configuration's parse (under expat's callbacks, which
// the fast unwinder does not reach, so the rule names fontconfig);
// LeakSanitizer is told so rather than failing every program that draws text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace Korvane::Engine {
namespace {

std::optional<std::pair<std::string, int>> FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return std::nullopt;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
}

// One configuration for the process, loaded on first use (it reads the system's font folders
// through fontconfig's cache); fontconfig does not take well to configurations destroyed and made
// again.
FcConfig* Config() {
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

// A family name without blanks and case: "DejaVu Sans" and "DejaVuSans" are one family.
std::string FamilyKey(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != ' ')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The lines about characters no face has stop here: a text of many such characters (a name typed
// on a machine without the emoji font) must not flood the log.
constexpr int kMaxMissingReports = 16;

std::string CodePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

FontLibrary::FontLibrary() = default;

FontLibrary::FontLibrary(std::string directory) : directory_(std::move(directory)) {}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : faces_)
        if (font)
            TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Open(const FaceFile& face, int size) {
    auto key = std::make_pair(face, size);
    auto it = faces_.find(key);
    if (it != faces_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
    if (!font)
        lastError_ = "could not open font " + face.path + ": " + TTF_GetError();
    return faces_[key] = font;
}

std::optional<FontLibrary::FaceFile> FontLibrary::FindFamily(const std::string& family, bool bold) {
    FcConfig* config = Config();
    if (!config)
        return std::nullopt;
    const std::string postscript = family + (bold ? "-Bold" : "");
    // The exact face by its PostScript name first.
    FcPattern* exact = FcPatternCreate();
    FcPatternAddString(exact, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postscript.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* list = FcFontList(config, exact, objects);
    std::optional<FaceFile> found;
    if (list && list->nfont > 0)
        if (auto file = FileOf(list->fonts[0]))
            found = FaceFile{file->first, file->second};
    if (list)
        FcFontSetDestroy(list);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(exact);
    if (found)
        return found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        // fontconfig always offers something; only a face of the family asked for will do.
        const std::string wanted = FamilyKey(family);
        FcChar8* name = nullptr;
        bool same = false;
        for (int k = 0; !same && FcPatternGetString(match, FC_FAMILY, k, &name) == FcResultMatch; ++k)
            same = FamilyKey(reinterpret_cast<const char*>(name)) == wanted;
        if (auto file = FileOf(match); file && same)
            found = FaceFile{file->first, file->second};
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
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
    TTF_Font* font = nullptr;
    if (!directory_.empty()) {
        font = Open({directory_ + "/" + family + (bold ? "-Bold" : "") + ".ttf", 0}, size);
        if (!font && bold)
            font = Open({directory_ + "/" + family + ".ttf", 0}, size);
    } else if (auto face = FindFamily(family, bold)) {
        font = Open(*face, size);
    } else {
        lastError_ = "no installed font for the family " + family;
    }
    return fonts_[key] = font;
}

TTF_Font* FontLibrary::Fallback(char32_t character, int size, bool bold) {
    size = std::clamp(size, 1, 512);
    auto key = std::make_pair(character, bold);
    auto it = fallbackFaces_.find(key);
    if (it == fallbackFaces_.end()) {
        std::optional<FaceFile> face;
        if (FcConfig* config = Config()) {
            FcPattern* pattern = FcPatternCreate();
            FcCharSet* wanted = FcCharSetCreate();
            FcCharSetAddChar(wanted, static_cast<FcChar32>(character));
            FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
            FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
            FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            // The best match by family may still lack the character: take the first sorted face
            // whose character set holds it.
            FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
            for (int k = 0; sorted && k < sorted->nfont && !face; ++k) {
                FcCharSet* has = nullptr;
                if (FcPatternGetCharSet(sorted->fonts[k], FC_CHARSET, 0, &has) != FcResultMatch ||
                    !FcCharSetHasChar(has, static_cast<FcChar32>(character)))
                    continue;
                // fontconfig calls a colour-bitmap face scalable; SDL2_ttf cannot size it.
                FcBool outline = FcTrue;
                if (FcPatternGetBool(sorted->fonts[k], FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
                    continue;
                if (auto file = FileOf(sorted->fonts[k]))
                    face = FaceFile{file->first, file->second};
            }
            if (sorted)
                FcFontSetDestroy(sorted);
            FcCharSetDestroy(wanted);
            FcPatternDestroy(pattern);
        }
        it = fallbackFaces_.emplace(key, face).first;
        const auto otherWeight = fallbackFaces_.find({character, !bold});
        const bool reported = otherWeight != fallbackFaces_.end() && !otherWeight->second;
        if (!face && !reported && missingReported_ < kMaxMissingReports) {
            std::string line =
                "No installed font has the character " + CodePoint(character) + "; it is drawn as a box";
            if (++missingReported_ == kMaxMissingReports)
                line += " (further such characters are not reported)";
            if (warn_)
                warn_(line);
            else
                std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
    if (!it->second)
        return nullptr;
    return Open(*it->second, size);
}

}  // namespace Korvane::Engine
