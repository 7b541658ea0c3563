// Rasterised art kept on disk between runs: read back only when whole and made from the same
// document at the same size; a wrong, cut or stale file is rasterised again and replaced.
#include "engine/render/RasterStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/render/PictureFiles.h"

namespace Korvane::Engine {
namespace {

namespace fs = std::filesystem;

// The two documents differ only in their fill colour, so telling them apart takes the content and
// not the size or the length.
const std::string kRed = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">)"
                         R"(<rect width="20" height="10" fill="#ff0000"/></svg>)";
const std::string kBlue = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">)"
                          R"(<rect width="20" height="10" fill="#0000ff"/></svg>)";

// The order of the paths is unspecified. Callers count them, treat them all alike, or take the
// first where a single file is expected.
std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path());
    return out;
}

// Sizes are compared first, so the loops read only pixels that both images have.
bool SamePixels(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.At(x, y) == b.At(x, y)))
                return false;
    return true;
}

TEST(RasterStoreTest, KeepsEachDocumentAndSizeApartAndReadsThemBackWhole) {
    Testing::TempFolder folder;
    const RasterStore store(folder.Path() / "art");
    // Only the width is given, and the height follows the view box: 40 * 10 / 20 = 20.
    const std::optional<Image> made = RasterizeSvgThrough(&store, kRed, 40, 0);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Width(), 40);
    EXPECT_EQ(made->Height(), 20);
    ASSERT_EQ(Files(store.Folder()).size(), 1u) << "kept once, no temporary left";
    const std::optional<Image> back = store.Find(kRed, 40, 0);
    ASSERT_TRUE(back);
    EXPECT_TRUE(SamePixels(*back, *made));
    EXPECT_FALSE(store.Find(kRed, 80, 0)) << "another size";
    EXPECT_FALSE(store.Find(kRed, 0, 40)) << "another box";
    EXPECT_FALSE(store.Find(kBlue, 40, 0)) << "an edited document";
    ASSERT_TRUE(RasterizeSvgThrough(&store, kBlue, 40, 0));
    EXPECT_EQ(Files(store.Folder()).size(), 2u);
    // Both are looked up after the second was stored, which shows that neither replaced the other.
    EXPECT_EQ(store.Find(kBlue, 40, 0)->At(0, 0).b, 255);
    EXPECT_EQ(store.Find(kRed, 40, 0)->At(0, 0).r, 255);
}

TEST(RasterStoreTest, AFileThatDoesNotReadBackWholeIsMadeAgain) {
    Testing::TempFolder folder;
    const RasterStore store(folder.Path());
    const std::optional<Image> made = RasterizeSvgThrough(&store, kRed, 40, 0);
    ASSERT_TRUE(made);
    const fs::path file = Files(folder.Path()).at(0);
    const auto whole = fs::file_size(file);
    // One way to spoil a kept file. The function receives the length of the whole file, from which
    // the cut and the extension are measured.
    struct Damage {
        const char* name;
        void (*apply)(const fs::path&, std::uintmax_t);
    };
    const Damage damages[] = {
        {"cut short", [](const fs::path& f, std::uintmax_t size) { fs::resize_file(f, size - 7); }},
        {"longer than its header says",
         [](const fs::path& f, std::uintmax_t size) { fs::resize_file(f, size + 4); }},
        {"empty", [](const fs::path& f, std::uintmax_t) { fs::resize_file(f, 0); }},
        {"another format",
         [](const fs::path& f, std::uintmax_t) { std::ofstream(f, std::ios::binary) << "PNG"; }},
        {"a size out of range",
         [](const fs::path& f, std::uintmax_t) {
             // Opening for both reading and writing keeps the rest of the file; an output stream
             // alone would truncate it.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(8);
             // Taken lowest byte first as a signed 32-bit number, these bytes are 2147483647, far
             // more than the 40 x 20 picture.
             io.write("\xff\xff\xff\x7f", 4);
         }},
    };
    // Each round starts from a whole file, because the round before had it rasterised again under
    // the same path.
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        d.apply(file, whole);
        EXPECT_FALSE(store.Find(kRed, 40, 0));
        // The lookup just missed, so this call has to rasterise. The unchanged path and length
        // checked below show that it also replaced the damaged file.
        const std::optional<Image> again = RasterizeSvgThrough(&store, kRed, 40, 0);
        ASSERT_TRUE(again);
        EXPECT_TRUE(SamePixels(*again, *made));
        EXPECT_EQ(fs::file_size(file), whole) << "replaced by a whole one";
        EXPECT_TRUE(store.Find(kRed, 40, 0));
    }
}

TEST(RasterStoreTest, PicturesOfEveryShownSizeComeBackInTheNextRun) {
    Testing::TempFolder folder;
    std::ofstream(folder.Path() / "Flag.svg") << kRed;
    const fs::path kept = folder.Path() / "kept";
    {
        PictureCache cache(folder.Path());
        cache.SetRasterStore(std::make_shared<const RasterStore>(kept));
        const SpritePtr sprite = cache.Get("Flag.svg", 64, 64);
        ASSERT_TRUE(sprite && sprite->sizes);
        ASSERT_TRUE(sprite->sizes->At(32));  // drawn smaller somewhere
    }
    // One file for the 64 pixel picture and one for the 32 pixel size asked of it.
    ASSERT_EQ(Files(kept).size(), 2u);
    // The next run reads them: a kept file painted over shows its own pixels, not the document's.
    for (const fs::path& f : Files(kept)) {
        // Overwriting in place keeps the file's length, so it still reads back as whole. The
        // length 4 is passed to write because the bytes begin with a zero, which would end a C
        // string.
        std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
        io.seekp(24);
        io.write("\x00\xff\x00\xff", 4);  // the first pixel green
    }
    // A new cache holds no pictures in memory, so the green pixel can only come from the kept
    // file.
    PictureCache next(folder.Path());
    next.SetRasterStore(std::make_shared<const RasterStore>(kept));
    const SpritePtr again = next.Get("Flag.svg", 64, 64);
    ASSERT_TRUE(again && again->sizes);
    EXPECT_EQ(again->texture->At(0, 0).g, 255);
    const SpritePtr small = again->sizes->At(32);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->texture->At(0, 0).g, 255);
    EXPECT_EQ(small->texture->At(1, 0).r, 255) << "the rest is the document's";
}

TEST(RasterStoreTest, AFolderOverItsCapIsEmptiedAndAMissingOneKeepsNothing) {
    Testing::TempFolder folder;
    std::ofstream(folder.Path() / "stale.px") << "x";
    // One byte over the cap is the smallest size that must trigger the emptying, which happens as
    // the store is constructed.
    fs::resize_file(folder.Path() / "stale.px", RasterStore::kMaxBytes + 1);  // sparse: no disk used
    const RasterStore store(folder.Path());
    EXPECT_TRUE(Files(folder.Path()).empty());
    ASSERT_TRUE(RasterizeSvgThrough(&store, kRed, 40, 0));
    EXPECT_EQ(Files(folder.Path()).size(), 1u) << "and it keeps pictures again";

    std::ofstream(folder.Path() / "a-file") << "not a folder";
    // The path leads through a regular file, so the folder cannot be created. The store must then
    // miss on every lookup without stopping the rasterising.
    const RasterStore broken(folder.Path() / "a-file" / "art");
    const std::optional<Image> made = RasterizeSvgThrough(&broken, kRed, 40, 0);
    ASSERT_TRUE(made) << "rasterised all the same";
    EXPECT_FALSE(broken.Find(kRed, 40, 0));
}

}  // namespace
}  // namespace Korvane::Engine
