#pragma once
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene2d/RenderContext.h"

namespace Korvane::Engine {

// The base of everything drawn in world space: sorted by sorting layer, then order in layer, then
// hierarchy order (scene order, depth first) for ties.
class RendererComponent : public Component {
public:
    const std::string& SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(std::string layer) { sortingLayer_ = std::move(layer); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The shared material (null: the default look). Setting one shares it; use an own copy
    // (Material::Clone) to change parameters for this renderer only.
    const MaterialPtr& GetMaterial() const { return material_; }
    void SetMaterial(MaterialPtr material) { material_ = std::move(material); }

    virtual void Draw(RenderContext& context) = 0;

private:
    std::string sortingLayer_ = "Default";
    int sortingOrder_ = 0;
    MaterialPtr material_;
};

}  // namespace Korvane::Engine
