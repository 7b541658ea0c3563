#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace Korvane::Utility {

// Image bytes from the network or the disk cache. Both are safe to call on a worker thread.
class ImageCodec {
public:
    // Largest side accepted; an image that declares more is refused before it is decoded.
    static constexpr int kMaxSide = 8192;

    // A PNG or JPEG (the formats image servers send); nothing (with a reason) for other bytes.
    static std::optional<Engine::Image> Decode(std::string_view bytes, std::string& error);
    // The PNG encoding of the image; nothing (with a reason) when it fails.
    static std::optional<std::string> EncodePng(const Engine::Image& image, std::string& error);
    // Frees what SDL keeps for the calling thread (its error text); for worker threads, which SDL
    // did not make and so never cleans up, after their image work.
    static void ReleaseThreadState();
};

}  // namespace Korvane::Utility
