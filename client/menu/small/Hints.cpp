/*
 * Picks random hint terms from a data asset and puts a new one on a label whenever the component
 * is enabled or Next is called.
 */
#include "client/menu/small/Hints.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "shared/random/RandomEx.h"

namespace Korvane::CxClient::UI::Hint {

void SOHintList::Read(const nlohmann::json& fields) {
    list = fields.value("list", std::vector<std::string>{});
}

std::string SOHintList::GetAHint() const {
    if (list.empty())
        return {};
    // The upper bound is exclusive, so the list size itself is never an index.
    return list[static_cast<std::size_t>(
        CxShared::RandomEx::Shared().Next(0, static_cast<int>(list.size())))];
}

void HintText::OnEnable() {
    Next();
    if (text)
        if (auto* graphic = text->GetGameObject().GetComponent<Engine::Graphic>())
            graphic->SetColor(Engine::Color::White());
}

void HintText::Next() {
    if (changing_ || !text || !list || list->list.empty())
        return;
    // If the text sits on this object, SetActive(true) below runs OnEnable and Next again; the
    // flag makes that inner call return at once.
    changing_ = true;
    Engine::GameObject& object = text->GetGameObject();
    object.SetActive(false);
    text->SetTerm(list->GetAHint());
    object.SetActive(true);
    changing_ = false;
}

}  // namespace Korvane::CxClient::UI::Hint
