// Loading the whole art set cold: every picture under assets/Sprites read and rasterised at the
// size a 1280x720 output shows it, as the client's sprite source does on first use.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/app/data/FileSprites.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(CX_SOURCE_DIR) / "assets";

std::vector<std::string> Addresses() {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Sprites")) {
        if (entry.path().extension() != ".svg")
            continue;
        const std::string relative =
            fs::relative(entry.path(), kAssets).replace_extension(".png").generic_string();
        out.push_back("Assets/" + relative);
    }
    return out;
}

void BM_LoadWholeArtSetCold(benchmark::State& state) {
    const std::vector<std::string> addresses = Addresses();
    std::size_t bytes = 0;
    for (auto _ : state) {
        Korvane::CxClient::UI::FileSprites sprites(kAssets, 1, [](std::string_view) {});
        for (const std::string& address : addresses)
            benchmark::DoNotOptimize(sprites.GetSprite({address}));
        bytes = sprites.Cache().Bytes();
    }
    state.counters["pictures"] = static_cast<double>(addresses.size());
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.SetLabel("every SVG of assets/Sprites at its 1280x720 size");
}
BENCHMARK(BM_LoadWholeArtSetCold)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, rasterised ahead on several threads (the argument; 0: one per core, at most 8), then
// every address asked for as the widgets do.
void BM_PreloadWholeArtSetCold(benchmark::State& state) {
    const std::vector<std::string> addresses = Addresses();
    std::size_t bytes = 0;
    for (auto _ : state) {
        Korvane::CxClient::UI::FileSprites sprites(kAssets, 1, [](std::string_view) {});
        sprites.Preload(addresses, static_cast<int>(state.range(0)));
        for (const std::string& address : addresses)
            benchmark::DoNotOptimize(sprites.GetSprite({address}));
        bytes = sprites.Cache().Bytes();
    }
    state.counters["pictures"] = static_cast<double>(addresses.size());
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.SetLabel("every SVG of assets/Sprites at its 1280x720 size, rasterised ahead");
}
BENCHMARK(BM_PreloadWholeArtSetCold)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// A returning player: the whole art set read back from the raster store an earlier run filled
// (the argument: preload threads, as above; -1 one by one).
void BM_LoadWholeArtSetFromRasterStore(benchmark::State& state) {
    const std::vector<std::string> addresses = Addresses();
    const fs::path folder = fs::temp_directory_path() / ("corsalis-art-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    auto load = [&] {
        Korvane::CxClient::UI::FileSprites sprites(kAssets, 1, [](std::string_view) {});
        sprites.KeepRasterisedArtIn(folder);
        if (state.range(0) >= 0)
            sprites.Preload(addresses, static_cast<int>(state.range(0)));
        for (const std::string& address : addresses)
            benchmark::DoNotOptimize(sprites.GetSprite({address}));
        return sprites.Cache().Bytes();
    };
    load();  // the first run rasterises and keeps
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = load();
    fs::remove_all(folder);
    state.counters["pictures"] = static_cast<double>(addresses.size());
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.SetLabel("every SVG of assets/Sprites at its 1280x720 size, from the raster store");
}
BENCHMARK(BM_LoadWholeArtSetFromRasterStore)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
