// sfx_synth SOURCE_DIR OUT_DIR: every "<name>.sfx" (an effect) and "<name>.mus" (a music loop) under
// SOURCE_DIR becomes "<name>.wav" under OUT_DIR, sub-folders kept.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/sfx/SfxSynth.h"

namespace fs = std::filesystem;
using namespace Korvane::Tools::Sfx;

// Walks the source tree and handles one sound file at a time: its text becomes samples at 22050
// Hz, which WriteWav then saves. An exception from parsing, rendering or writing is printed with
// the file's path and counted, and the walk goes on. The exit code is 2 for a wrong argument
// count, 1 if a clip failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sfx_synth SOURCE_DIR OUT_DIR\n";
        return 2;
    }
    constexpr int kRate = 22050;
    const fs::path source = argv[1], target = argv[2];
    int made = 0, failed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".sfx" && ext != ".mus"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const fs::path out = (target / fs::relative(entry.path(), source)).replace_extension(".wav");
        try {
            const auto samples =
                ext == ".sfx" ? Render(ParseVoice(text.str()), kRate) : RenderMusic(text.str(), kRate);
            // The output stream in WriteWav doesn't create folders, so they must exist first.
            fs::create_directories(out.parent_path());
            // Rethrowing the returned text sends write errors through the same handler.
            if (const std::string error = WriteWav(out.string(), samples, kRate); !error.empty())
                throw std::runtime_error(error);
            ++made;
        } catch (const std::exception& e) {
            std::cerr << entry.path().string() << ": " << e.what() << "\n";
            ++failed;
        }
    }
    std::cout << made << " clips written, " << failed << " failed\n";
    return failed ? 1 : 0;
}
