#pragma once

#include <string>
#include <vector>

#include "client/app/data/SOMapArenaBase.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient {

// A scene component that shows the visuals of an arena: the current one (the cached player's,
// else the table's selected arena) or the one at an index of the configuration tree's arena list.
class ArenaSwitcher : public Engine::Component {
public:
    virtual void Switch() = 0;
    virtual void Switch(int arena) = 0;

    // The id of the arena at that index of the cached configuration tree. Throws
    // std::out_of_range for an index outside the list and std::logic_error without a cached tree.
    static std::string ArenaIdAt(int arena);

protected:
    void Awake() override { Switch(); }
};

// Instantiates the arena's template as a child, removing the instances it made before.
class ArenaSwitcherInstantiateTemplate : public ArenaSwitcher {
public:
    const SOMapArenaTemplate* _map = nullptr;

    using ArenaSwitcher::Switch;
    void Switch() override;
    void Switch(int arena) override;

protected:
    void Awake() override {}

private:
    void Show(const TemplateReference& reference);
    void RemovePreviousInstances();
    std::vector<Engine::Ref<Engine::GameObject>> instances_;
};

// Puts the arena's material on the renderer of this object, or with `_applyOnChilds` on every
// renderer below it, inactive ones included.
class ArenaSwitcherRendererMaterial : public ArenaSwitcher {
public:
    bool _applyOnChilds = false;
    const SOMapArenaMaterial* _map = nullptr;

    using ArenaSwitcher::Switch;
    void Switch() override;
    void Switch(int arena) override;

private:
    void Apply(const Engine::MaterialPtr& material);
};

// Tints the sprite renderer of this object, or with `_applyOnChilds` every one below it.
class ArenaSwitcherSpriteRendererColor : public ArenaSwitcher {
public:
    bool _applyOnChilds = false;
    const SOMapArenaColor* _map = nullptr;

    using ArenaSwitcher::Switch;
    void Switch() override;
    void Switch(int arena) override;

private:
    void Apply(Engine::Color color);
};

}  // namespace Korvane::CxClient
