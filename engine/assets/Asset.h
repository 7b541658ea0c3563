#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Korvane::Engine {

class GameEngine;
class GameObject;

// Something loaded by address. Providers make subclasses; loaders ask for the type they expect.
class Asset {
public:
    explicit Asset(std::string address) : address_(std::move(address)) {}
    virtual ~Asset() = default;
    const std::string& Address() const { return address_; }

private:
    std::string address_;
};

// The contents of a file under the assets folder.
class TextAsset final : public Asset {
public:
    TextAsset(std::string address, std::string text) : Asset(std::move(address)), text_(std::move(text)) {}
    const std::string& Text() const { return text_; }
    std::vector<std::uint8_t> Bytes() const { return {text_.begin(), text_.end()}; }

private:
    std::string text_;
};

// An object template; instantiating it runs the builder registered under its address.
class TemplateAsset final : public Asset {
public:
    TemplateAsset(std::string address, GameEngine& engine) : Asset(std::move(address)), engine_(engine) {}
    Ref<GameObject> Instantiate(GameObject* parent = nullptr) const;
    Ref<GameObject> Instantiate(Vec3 position, float rotation, GameObject* parent = nullptr) const;

private:
    GameEngine& engine_;
};

}  // namespace Korvane::Engine
