/*
 * Looks up the term with its parameters and writes the result to the UiText on the same object,
 * again on each language change while enabled.
 */
#include "engine/ui/LocalizedLabel.h"

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine {

void LocalizedLabel::SetTerm(std::string term) {
    term_ = std::move(term);
    Refresh();
}

// Pass false for `refresh` when setting several parameters, then refresh once.
void LocalizedLabel::SetParam(const std::string& name, std::string value, bool refresh) {
    params_[name] = std::move(value);
    if (refresh)
        Refresh();
}

void LocalizedLabel::Refresh() {
    Presentation* p = Presentation::Of(GetEngine());
    UiText* text = GetComponent<UiText>();
    // With no term set, the text keeps what it already shows.
    if (!p || !text || term_.empty())
        return;
    text->SetText(p->Texts().Get(term_, params_));
}

void LocalizedLabel::OnEnable() {
    if (Presentation* p = Presentation::Of(GetEngine())) {
        Ref<LocalizedLabel> self(this);
        // The listener holds a Ref and tests it when called, so it does nothing once the label is
        // gone.
        token_ = p->Texts().OnLanguageChanged([self] {
            if (LocalizedLabel* l = self.Get())
                l->Refresh();
        });
    }
    // Catches up with a language change missed while disabled.
    Refresh();
}

void LocalizedLabel::OnDisable() {
    if (Presentation* p = Presentation::Of(GetEngine()); p && token_)
        p->Texts().RemoveListener(token_);
    token_ = 0;
}

}  // namespace Korvane::Engine
