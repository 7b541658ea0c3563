/*
 * Shows avatar pictures from the cached profile records and lets the player choose a new one.
 * AvatarSetter redraws after a record change or a closed panel. AvatarSelection builds one
 * AvatarImage per permitted avatar; a click goes from the image to the menu, which remembers the
 * ID and closes its panel. The choice is saved only when the menu is disabled, and the own
 * record's change event then refreshes the other pictures.
 */
#include "client/menu/profile/Avatars.h"

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/utility/TransformEx.h"
#include "engine/core/GameEngine.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/ProfileTextRules.h"

namespace Korvane::CxClient::UI::PlayerProfile {

using Utility::Cache::KCache;

void AvatarSetter::OnEnable() {
    Engine::Ref<AvatarSetter> self(this);
    // The callback holds a Ref and checks it on each event, so it does nothing when the component
    // can no longer be reached.
    auto refresh = [self] {
        if (AvatarSetter* setter = self.Get())
            setter->SetAvatarImage();
    };
    changed_ = KCache::GetProfile(owner).OnChanged.Subscribe(refresh);
    closed_ = KCache::PanelClosed.Subscribe(refresh);
    SetAvatarImage();
}

void AvatarSetter::OnDisable() {
    KCache::GetProfile(owner).OnChanged.Unsubscribe(changed_);
    KCache::PanelClosed.Unsubscribe(closed_);
    changed_ = closed_ = 0;
}

void AvatarSetter::SetAvatarImage() {
    // The change events can arrive at an inactive component; no routine is started for it, and
    // OnEnable sets the picture anyway.
    if (IsActiveAndEnabled())
        StartRoutine(SetAtEndOfFrame());
}

Engine::Routine AvatarSetter::SetAtEndOfFrame() {
    co_await Engine::EndOfFrame{};
    // The record is read after the wait, so the picture reflects the state at the end of the frame
    // and not the one at the time of the event. Without a map or a record the reference is empty;
    // a record without an avatar looks up the empty ID.
    const auto& record = KCache::GetProfile(owner).Value();
    shown_ = avatarMap && record ? avatarMap->GetValue(record->avatarId.value_or("")) : SpriteReference{};
    UI::ShowSprite(avatar.Get(), shown_);
}

void AvatarImage::Awake() {
    if (Engine::Button* b = button.Get()) {
        Engine::Ref<AvatarImage> self(this);
        b->OnClick.Subscribe([self] {
            if (AvatarImage* i = self.Get())
                i->Select();
        });
    }
}

void AvatarImage::Init(AvatarSelection* menu, const SOMapSpriteID* imageMap, const std::string& id) {
    _menu = menu;
    ID = id;
    shown_ = imageMap ? imageMap->GetValue(id) : SpriteReference{};
    UI::ShowSprite(image.Get(), shown_);
    SetSelectionStatus(false);
}

void AvatarImage::Select() {
    Engine::GameObject* indicator = selectionIndicator.Get();
    // The lit indicator doubles as the selected state: clicking the current avatar neither reports
    // a choice nor closes the panel.
    if (indicator && indicator->ActiveSelf())
        return;
    SetSelectionStatus(true);
    if (AvatarSelection* menu = _menu.Get())
        menu->AvatarSelected(ID);
}

void AvatarImage::SetSelectionStatus(bool value) {
    if (Engine::GameObject* indicator = selectionIndicator.Get())
        indicator->SetActive(value);
}

AvatarImage* AvatarSelection::ImageOf(const std::string& id) const {
    for (const auto& image : _images) {
        if (AvatarImage* i = image.Get(); i && i->ID == id)
            return i;
    }
    return nullptr;
}

void AvatarSelection::OnEnable() {
    const auto& record = KCache::OurProfile().Value();
    _selectedAvatar = record ? record->avatarId.value_or("") : "";
    _images.clear();
    Engine::GameObject* parent = imagesParent.Get();
    if (!parent || !avatarImages)
        return;
    // The old pictures go before new ones are made, since each opening rebuilds the whole list
    // under the same parent.
    Utility::TransformEx::DestroyAllChildren(parent->GetTransform(), true);
    const auto& param = KCache::GameParam().Value();
    for (const auto& entry : avatarImages->Map()) {
        // The command refuses an avatar the configuration does not list: it is not offered.
        if (!param || !CxShared::ProfileTextRules::IsListedAvatar(*param, entry.Key))
            continue;
        Engine::Ref<Engine::GameObject> made = GetEngine().Instantiate(imageTemplate.address, parent);
        AvatarImage* image = made ? made->GetComponent<AvatarImage>() : nullptr;
        if (!image) {
            Utility::Log::Error("No avatar image at \"" + imageTemplate.address + "\"", "PlayerProfile");
            return;
        }
        image->Init(this, avatarImages, entry.Key);
        _images.emplace_back(image);
    }
    // The current avatar may not be among the offered ones; then no indicator is lit, but
    // _selectedAvatar still holds it, so closing without a choice changes nothing.
    if (AvatarImage* current = ImageOf(_selectedAvatar))
        current->SetSelectionStatus(true);
}

void AvatarSelection::AvatarSelected(const std::string& id) {
    // The previous image has to be found before _selectedAvatar is overwritten, or its indicator
    // would stay lit beside the new one.
    if (AvatarImage* previous = ImageOf(_selectedAvatar))
        previous->SetSelectionStatus(false);
    _selectedAvatar = id;
    if (UIComponent* screen = panel.Get())
        screen->Close();
}

void AvatarSelection::OnDisable() {
    const auto& record = KCache::OurProfile().Value();
    // Comparing with the record means that reopening the screen, or closing it without a new
    // choice, sends no command.
    if (!record || record->avatarId.value_or("") == _selectedAvatar)
        return;
    Command::Execute("UpdateAvatar", _selectedAvatar);
    // Every avatar picture follows the record's change event.
    KCache::OurProfile().Updated();
}

}  // namespace Korvane::CxClient::UI::PlayerProfile
