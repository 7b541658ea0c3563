/*
 * Shows an arena's template, material or colour on a scene object, taking the value from an
 * authored per-arena table. Switching without an index takes the table's own notion of the current
 * arena. Switching with an index first turns it into an arena id through the cached configuration
 * tree and then looks the table up by that id, so the table need not list arenas in the tree's
 * order. Without a table both forms do nothing, and the index is not even checked.
 */
#include "client/app/data/ArenaSwitcher.h"

#include <stdexcept>

#include "engine/core/GameEngine.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "shared/model/config/GameParam.h"

namespace Korvane::CxClient {

using namespace Engine;

std::string ArenaSwitcher::ArenaIdAt(int arena) {
    const CxShared::GameParam* param = CachedGameData::Get().Param();
    if (!param)
        throw std::logic_error("Switching to an arena by index needs the cached configuration tree");
    const auto& arenas = param->arenaConfig;
    // The list may be absent, which counts as having no arenas. With five arenas, 0 to 4 pass,
    // while -1 and 5 throw.
    if (!arenas || arena < 0 || static_cast<std::size_t>(arena) >= arenas->size())
        throw std::out_of_range("There is no arena at index " + std::to_string(arena));
    // An entry without an id gives an empty string; a table that has no entry for it answers with
    // its last arena's value.
    return (*arenas)[static_cast<std::size_t>(arena)].id.value_or(std::string());
}

void ArenaSwitcherInstantiateTemplate::Switch() {
    if (_map)
        Show(_map->CurrentArena());
}

void ArenaSwitcherInstantiateTemplate::Switch(int arena) {
    // The explicit view selects the table's lookup by id instead of the one by position. The
    // temporary string behind it lives until the whole statement ends, so it outlasts the lookup.
    if (_map)
        Show((*_map)[std::string_view(ArenaIdAt(arena))]);
}

void ArenaSwitcherInstantiateTemplate::RemovePreviousInstances() {
    // The instances made here, and other objects carrying their tag (an editor-placed arena);
    // objects left with the default tag are never swept, as that would reach the whole scene.
    std::vector<std::string> tags;
    for (const Ref<GameObject>& instance : instances_) {
        if (GameObject* o = instance.Get()) {
            // The tag has to be read before the object is destroyed in the next step; the sweep by
            // tag runs only after all own instances are gone.
            if (o->Tag() != "Untagged")
                tags.push_back(o->Tag());
            GetEngine().DestroyImmediate(o);
        }
    }
    instances_.clear();
    for (const std::string& tag : tags) {
        for (GameObject* o : GetEngine().FindGameObjectsWithTag(tag))
            GetEngine().DestroyImmediate(o);
    }
}

void ArenaSwitcherInstantiateTemplate::Show(const TemplateReference& reference) {
    // Clearing comes first because the sweep goes by tag: run after instantiating, it would also
    // destroy a new instance that carries the same tag as the old one.
    RemovePreviousInstances();
    if (Ref<GameObject> made = GetEngine().Instantiate(reference.address, &GetGameObject()))
        instances_.push_back(made);
}

void ArenaSwitcherRendererMaterial::Apply(const MaterialPtr& material) {
    if (_applyOnChilds) {
        for (RendererComponent* r : GetGameObject().GetComponentsInChildren<RendererComponent>(true))
            r->SetMaterial(material);
    } else if (auto* r = GetComponent<RendererComponent>()) {
        r->SetMaterial(material);
    }
}

void ArenaSwitcherRendererMaterial::Switch() {
    if (_map)
        Apply(_map->CurrentArena());
}

void ArenaSwitcherRendererMaterial::Switch(int arena) {
    if (_map)
        Apply((*_map)[std::string_view(ArenaIdAt(arena))]);
}

void ArenaSwitcherSpriteRendererColor::Apply(Color color) {
    if (_applyOnChilds) {
        for (SpriteRenderer* r : GetGameObject().GetComponentsInChildren<SpriteRenderer>(true))
            r->SetColor(color);
    } else if (auto* r = GetComponent<SpriteRenderer>()) {
        r->SetColor(color);
    }
}

void ArenaSwitcherSpriteRendererColor::Switch() {
    if (_map)
        Apply(_map->CurrentArena());
}

void ArenaSwitcherSpriteRendererColor::Switch(int arena) {
    if (_map)
        Apply((*_map)[std::string_view(ArenaIdAt(arena))]);
}

}  // namespace Korvane::CxClient
