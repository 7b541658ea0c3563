#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/render/Color.h"

namespace Korvane::Engine {

// The look a sprite is drawn with. The software rasteriser implements each kind directly, so a
// material is only a kind and its parameters; renderers that share a material share its values.
enum class MaterialKind {
    Default,      // texture x tint
    GreyScale,    // "_Amount" 0..1 (default 1): mix toward luminance
    Dissolve,     // "_Destroyer_Value_1" 0..1: share of the sprite burnt away, with a glowing edge
    Shock,        // "_Amount" (default 1): electric white-blue look with moving bands ("_Time" seconds)
    Freeze,       // "_Amount" (default 1): icy blue tint
    Glow,         // "_GlowAmount" added light in "_GlowColor" (white by default)
    HealthPulse,  // bar fill: "_Health" visible share, "_HealthDiff" trailing share, "_DamagePulseIntesity"
                  // flash
};

enum class BlendMode { Alpha, Additive };

class Material {
public:
    explicit Material(MaterialKind kind = MaterialKind::Default, std::string name = {})
        : kind_(kind), name_(std::move(name)) {}

    MaterialKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }

    bool HasFloat(const std::string& key) const { return floats_.count(key) != 0; }
    float GetFloat(const std::string& key, float fallback = 0) const;
    void SetFloat(const std::string& key, float value) { floats_[key] = value; }
    Color GetColor(const std::string& key, Color fallback = Color::White()) const;
    void SetColor(const std::string& key, Color value) { colors_[key] = value; }

    // A private copy (the "own instance" of a shared material).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    static std::shared_ptr<Material> Make(MaterialKind kind, std::string name = {}) {
        return std::make_shared<Material>(kind, std::move(name));
    }

private:
    MaterialKind kind_;
    std::string name_;
    BlendMode blend_ = BlendMode::Alpha;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Korvane::Engine
