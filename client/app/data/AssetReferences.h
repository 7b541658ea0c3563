#pragma once

#include <string>

namespace Korvane::CxClient {

// Authored references to assets by address; the reader loads them (AssetLoaderByName) when it
// shows them. In files the address as a plain string.
struct SpriteReference {
    std::string address;
    friend bool operator==(const SpriteReference&, const SpriteReference&) = default;
};

// A scene-object template registered under its address.
struct TemplateReference {
    std::string address;
    friend bool operator==(const TemplateReference&, const TemplateReference&) = default;
};

}  // namespace Korvane::CxClient
