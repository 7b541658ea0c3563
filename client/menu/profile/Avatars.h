#pragma once
// Avatar pictures that follow the cached records, and the avatar selection screen, whose choice
// is stored with the command "UpdateAvatar" when it closes.

#include <string>
#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMaps.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shared/model/Owner.h"

namespace Korvane::CxClient::UI::PlayerProfile {

// The owner's avatar, set at the end of the frame after the record changes or a screen closes.
class AvatarSetter : public Engine::Component {
public:
    CxShared::Owner owner = CxShared::Owner::ours;
    Engine::Ref<Engine::UiImage> avatar;
    const SOMapSpriteID* avatarMap = nullptr;

    void SetAvatarImage();
    // The picture shown, as its authored reference.
    const SpriteReference& Shown() const { return shown_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine SetAtEndOfFrame();

    SpriteReference shown_;
    Engine::SubscriptionId changed_ = 0, closed_ = 0;
};

class AvatarSelection;

// One selectable avatar.
class AvatarImage : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> selectionIndicator;
    Engine::Ref<Engine::UiImage> image;
    Engine::Ref<Engine::Button> button;
    std::string ID;

    void Init(AvatarSelection* menu, const SOMapSpriteID* imageMap, const std::string& id);
    void Select();
    void SetSelectionStatus(bool value);
    const SpriteReference& Shown() const { return shown_; }

protected:
    void Awake() override;

private:
    Engine::Ref<AvatarSelection> _menu;
    SpriteReference shown_;
};

class AvatarSelection : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> imagesParent;
    TemplateReference imageTemplate;  // carries an AvatarImage
    Engine::Ref<UIComponent> panel;   // the screen that a choice closes
    const SOMapSpriteID* avatarImages = nullptr;

    void AvatarSelected(const std::string& id);
    const std::string& SelectedAvatar() const { return _selectedAvatar; }
    const std::vector<Engine::Ref<AvatarImage>>& Images() const { return _images; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AvatarImage* ImageOf(const std::string& id) const;

    std::string _selectedAvatar;
    std::vector<Engine::Ref<AvatarImage>> _images;
};

}  // namespace Korvane::CxClient::UI::PlayerProfile
