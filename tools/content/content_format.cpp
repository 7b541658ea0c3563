// Rewrites the authored content in its kept form after a hand edit, or checks that it is kept.
//
//   content_format [--check] ASSETS_DIR
//
// Each file is read through the shared model, so a misspelt or misplaced member, a wrong type or
// an unknown enum value stops the run with the file's name. Rewritten files go through a
// temporary file renamed into place.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/content/ContentFiles.h"

namespace {

namespace Content = Korvane::CxShared::Content;
using Korvane::CxShared::Serialization::Serializer;

void WriteAtomically(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (root.empty()) {
            root = arg;
        } else {
            root.clear();
            break;
        }
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: content_format [--check] ASSETS_DIR\n");
        return 2;
    }
    int differing = 0;
    int failed = 0;
    Content::ForEachRecordFile([&]<class T>(std::string_view name) {
        const std::filesystem::path path = std::filesystem::path(root) / std::string(name);
        try {
            const std::string text = Content::ReadFile(path.string());
            const std::string kept = Content::CanonicalText(Serializer::FromJson<T>(text));
            if (kept == text) {
                return;
            }
            ++differing;
            if (check) {
                std::printf("not in kept form: %s\n", path.string().c_str());
            } else {
                WriteAtomically(path, kept);
                std::printf("rewrote %s\n", path.string().c_str());
            }
        } catch (const std::exception& error) {
            ++failed;
            std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.what());
        }
    });
    if (failed > 0) {
        return 1;
    }
    return check && differing > 0 ? 1 : 0;
}
