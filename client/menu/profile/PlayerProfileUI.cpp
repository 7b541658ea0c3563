/*
 * Fills the profile screen and its statistic lines from the cached records. The own profile is
 * drawn at once, and an edited bio is sent when the screen is disabled. Another player's profile
 * can be requested on opening; the screen then stays in its loading state until the enemy record's
 * change event runs InitPlayerInfo. Each component keeps one subscription, taken on enable and
 * dropped on disable, so `owner` must not change in between.
 */
#include "client/menu/profile/PlayerProfileUI.h"

#include <exception>
#include <string>

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/utility/PlayerProfileTools.h"
#include "client/menu/PanelRequests.h"
#include "client/menu/profile/Clipboard.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/ProfileTextRules.h"

namespace Korvane::CxClient::UI::PlayerProfile {

using CxShared::Owner;
using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "PlayerProfile";
}

void PlayerProfileUI::OnEnable() {
    if (Tools::Loading* l = loading.Get())
        l->Show();
    for (const auto& object : objectsToControlActiveStatus) {
        if (Engine::GameObject* o = object.Get())
            o->SetActive(false);
    }
    // The own record needs no request, whatever the flag says. Another player's record without the
    // flag is shown as cached, with no subscription to later changes.
    if (owner == Owner::ours || !requestForProfileOnOpen) {
        InitPlayerInfo();
        if (owner == Owner::ours) {
            // A rename from the name panel over this screen shows at once (the bio being edited stays).
            Unsubscribe();
            Engine::Ref<PlayerProfileUI> self(this);
            // Only the name is set here. Running InitPlayerInfo instead would put the record's bio
            // back over the text being typed.
            changed_ = KCache::OurProfile().OnChanged.Subscribe([self] {
                PlayerProfileUI* screen = self.Get();
                const auto& record = KCache::OurProfile().Value();
                if (screen && record)
                    if (Engine::UiText* name = screen->playerName.Get())
                        name->SetText(record->username.value_or(""));
            });
        }
        return;
    }
    Unsubscribe();
    Engine::Ref<PlayerProfileUI> self(this);
    // Subscribing comes before the request goes out, so the change it brings cannot be missed.
    changed_ = KCache::EnemyProfile().OnChanged.Subscribe([self] {
        if (PlayerProfileUI* screen = self.Get())
            screen->InitPlayerInfo();
    });
    const auto& enemy = KCache::EnemyProfile().Value();
    if (!enemy || !enemy->hid || enemy->hid->empty()) {
        Utility::Log::Error("No player chosen to show", kSection);
        return;
    }
    PanelRequests().SendGetOtherPlayerProfile(CxShared::GetOtherPlayerProfileRequest(*enemy->hid));
}

void PlayerProfileUI::OnDisable() {
    // Only the own screen may save: the method compares the field with the own record, and another
    // player's bio would look like an edit.
    if (owner == Owner::ours)
        UpdatePlayerProfileOnServer();
    Unsubscribe();
}

void PlayerProfileUI::Unsubscribe() {
    // Zero stands for no subscription, which makes repeated calls harmless.
    if (changed_ != 0)
        KCache::GetProfile(owner).OnChanged.Unsubscribe(changed_);
    changed_ = 0;
}

void PlayerProfileUI::InitPlayerInfo() {
    if (Tools::Loading* l = loading.Get())
        l->Hide();
    for (const auto& object : objectsToControlActiveStatus) {
        if (Engine::GameObject* o = object.Get())
            o->SetActive(true);
    }
    const auto& record = KCache::GetProfile(owner).Value();
    // Without a record the loading display is already gone and the objects are visible, but the
    // name and bio fields keep their former contents.
    if (!record)
        return;
    if (Engine::UiText* name = playerName.Get())
        name->SetText(record->username.value_or(""));
    if (Engine::InputField* bio = bioInputField.Get()) {
        // The limit is in bytes, not characters, so a bio with accented letters or emoji reaches
        // it sooner.
        bio->byteLimit = static_cast<int>(CxShared::ProfileTextRules::kMaxBioBytes);  // as the command
        bio->SetText(record->bio.value_or(""));
        bio->SetInteractable(owner == Owner::ours);
    }
}

void PlayerProfileUI::UpdatePlayerProfileOnServer() {
    const auto& record = KCache::OurProfile().Value();
    Engine::InputField* bio = bioInputField.Get();
    if (!record || !bio)
        return;
    // An absent bio counts as empty, so leaving the field blank sends nothing, while clearing an
    // existing bio sends the empty text.
    if (bio->Text() != record->bio.value_or(""))
        Command::Execute("UpdateBio", bio->Text());
}

void PlayerProfileUI::PlayerNameUpdated(const std::string& value) {
    if (!value.empty())
        return;
    const auto& record = KCache::GetProfile(owner).Value();
    if (Engine::UiText* name = playerName.Get(); name && record)
        name->SetText(record->username.value_or(""));
}

void ProfileParameterUI::OnEnable() {
    Engine::Ref<ProfileParameterUI> self(this);
    changed_ = KCache::GetProfile(owner).OnChanged.Subscribe([self] {
        if (ProfileParameterUI* line = self.Get())
            line->Set();
    });
    Set();
}

void ProfileParameterUI::OnDisable() {
    KCache::GetProfile(owner).OnChanged.Unsubscribe(changed_);
    changed_ = 0;
}

std::optional<std::string> ProfileParameterUI::Text() const {
    const auto& record = KCache::GetProfile(owner).Value();
    if (!record)
        return std::nullopt;
    try {
        // The configuration is passed as a raw pointer that may be null. An exception from the
        // lookup is logged and turned into no value, so one failing statistic does not disturb the
        // rest of the screen.
        return PlayerProfileTools::GetParameter(*record, type, KCache::GameParam().Value().get());
    } catch (const std::exception& e) {
        Utility::Log::Error(std::string("No value for the statistic: ") + e.what(), kSection);
        return std::nullopt;
    }
}

void ProfileParameterUI::Set() {
    if (Engine::UiText* value = valueText.Get()) {
        // Without a value the label keeps the text it had; the title below is set regardless.
        if (std::optional<std::string> text = Text())
            value->SetText(*text);
    }
    if (withTitle && titleMap) {
        if (Engine::LocalizedLabel* label = title.Get())
            label->SetTerm(titleMap->GetValue(type).TermKey);
    }
}

void ProfileParameterUI::Copy() {
    // The text is worked out again from the record and not read from the label, so copying works
    // without a valueText.
    if (std::optional<std::string> text = Text())
        Clipboard().Copy(GetEngine(), *text);
}

}  // namespace Korvane::CxClient::UI::PlayerProfile
