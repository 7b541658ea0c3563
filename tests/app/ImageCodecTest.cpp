/*
 * Encodes small pictures, decodes them again and checks which inputs the codec turns away. Inputs
 * the codec cannot produce itself come from SDL, written to a temporary file and read back as
 * bytes. The oversized cases patch the dimensions inside valid files, so that the header is the
 * part that gives the reason for refusal.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "client/app/utility/ImageCodec.h"

namespace Korvane::Utility {
namespace {

using Engine::Image;
using Engine::Rgba8;

// The bytes SDL writes for a small picture in another format.
std::string Encoded(bool jpeg) {
    Image picture(40, 20, Rgba8{200, 40, 40, 255});
    // The surface uses the picture's pixels without copying them, so the picture has to outlive
    // it. 160 is the row length in bytes: 40 pixels of 4 bytes.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(picture.Data(), 40, 20, 32, 160, SDL_PIXELFORMAT_RGBA32);
    // The process id keeps test processes that run side by side from sharing a file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("cx-codec-" + std::to_string(::getpid()) + (jpeg ? ".jpg" : ".bmp"));
    const int rc = jpeg ? IMG_SaveJPG(surface, file.c_str(), 90) : SDL_SaveBMP(surface, file.c_str());
    SDL_FreeSurface(surface);
    EXPECT_EQ(rc, 0);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    return bytes;
}

TEST(ImageCodecTest, PngRoundTripsAndJpegDecodes) {
    Image picture(3, 2, Rgba8{1, 2, 3, 255});
    picture.Set(2, 1, Rgba8{250, 128, 7, 100});
    std::string error;
    const auto png = ImageCodec::EncodePng(picture, error);
    ASSERT_TRUE(png) << error;
    const auto back = ImageCodec::Decode(*png, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->At(2, 1).r, 250);
    EXPECT_EQ(back->At(2, 1).a, 100);

    // JPEG is lossy, so the size is compared and the colours are not.
    const auto jpeg = ImageCodec::Decode(Encoded(true), error);
    ASSERT_TRUE(jpeg) << error;
    EXPECT_EQ(jpeg->Width(), 40);
    EXPECT_EQ(jpeg->Height(), 20);
}

TEST(ImageCodecTest, OtherFormatsAndOversizedHeadersAreRefusedBeforeDecoding) {
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(Encoded(false), error));
    EXPECT_EQ(error, "not a PNG or JPEG image");
    EXPECT_FALSE(ImageCodec::Decode("", error));
    EXPECT_FALSE(ImageCodec::Decode("\x89PNG\r\n\x1a\n", error)) << "a header cut short";

    // A PNG header that declares 9000 x 10 pixels, with no pixel data behind it.
    std::string big = *ImageCodec::EncodePng(Image(2, 2), error);
    // The PNG width is the big-endian number at offset 16, after the signature, the chunk length
    // and the chunk type: 0x2328 is 9000. The chunk's checksum no longer fits, yet the size is the
    // error reported.
    big[16] = 0, big[17] = 0, big[18] = 0x23, big[19] = 0x28;  // width 9000
    EXPECT_FALSE(ImageCodec::Decode(big, error));
    EXPECT_NE(error.find("larger than 8192"), std::string::npos);

    // A JPEG whose frame declares 60000 x 60000.
    std::string jpeg = Encoded(true);
    // FF C0 starts a baseline frame header. Two length bytes and one precision byte follow the
    // marker, so the height is at +5 and the width at +7, both big-endian: 0xEA60 is 60000.
    const std::size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    jpeg[sof + 5] = '\xEA', jpeg[sof + 6] = '\x60', jpeg[sof + 7] = '\xEA', jpeg[sof + 8] = '\x60';
    EXPECT_FALSE(ImageCodec::Decode(jpeg, error));
    EXPECT_NE(error.find("larger than 8192"), std::string::npos);
}

}  // namespace
}  // namespace Korvane::Utility
