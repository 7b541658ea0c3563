/*
 * Takes the typed name, checks it and carries the change through the client. A click leads to
 * AcceptedName, which trims the text and measures it with Utf16Length; a refused text ends the
 * click with no visible effect. An accepted one starts the animation, is sent, advances the
 * tutorial, closes the screen and is written to the cached own record without waiting for a reply.
 */
#include "client/menu/profile/PanelPlayerName.h"

#include "client/app/cache/KCache.h"
#include "client/menu/PanelRequests.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

using Utility::Cache::KCache;

namespace {

// Only these six ASCII characters are trimmed; other Unicode spaces stay in the name and count
// towards its length.
bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

// Decodes one code point per round. The bytes F0 9F 98 80 give 0x1F600, which is at least 0x10000
// and so counts as 2 units; seven such characters fill the limit of 14.
std::optional<std::size_t> PanelPlayerName::Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // Catches a sequence cut off by the end of the text before its bytes are read: E2 82 alone
        // has i = 0, extra = 2 and size 2, so it is refused.
        if (i + extra >= text.size())
            return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, values beyond Unicode and surrogates. C0 80 decodes to 0, below
        // the least value 0x80 for two bytes.
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        units += code >= 0x10000 ? 2 : 1;
        i += extra + 1;
    }
    return units;
}

std::optional<std::string> PanelPlayerName::AcceptedName(std::string_view input) {
    const std::string_view name = Trimmed(input);
    const std::optional<std::size_t> length = Utf16Length(name);
    if (!length || *length < kMinLength || *length > kMaxLength)
        return std::nullopt;
    return std::string(name);
}

void PanelPlayerName::Awake() {
    if (!screen)
        screen = GetComponent<UIComponent>();
    if (Engine::Button* b = confirmButton.Get()) {
        Engine::Ref<PanelPlayerName> self(this);
        b->OnClick.Subscribe([self] {
            if (PanelPlayerName* p = self.Get())
                p->OnChangeNameClicked();
        });
    }
}

void PanelPlayerName::OnChangeNameClicked() {
    Engine::InputField* input = nameInput.Get();
    if (!input)
        return;
    const std::optional<std::string> name = AcceptedName(input->Text());
    if (!name)
        return;
    if (Engine::Animator* a = animator.Get())
        a->SetTrigger(kRegisterTrigger);
    CxShared::RenameUsername request;
    request.username = *name;
    PanelRequests().SendRename(request);
    if (tutorialHandler)
        tutorialHandler->MoveNext(this);
    if (UIComponent* s = screen.Get(); s && !s->IsTemplate())
        s->Close();
    // Updated() tells the listeners, among them an own profile screen lying under this panel, to
    // show the new name.
    if (const auto& record = KCache::OurProfile().Value()) {
        record->username = *name;
        KCache::OurProfile().Updated();
    }
}

}  // namespace Korvane::CxClient
