#pragma once
// The built-in templates of the profile screens (the player's own and another player's), the
// avatar selection with its avatar image, the achievement image and the name panel, as object
// trees. The picture and title maps are the "Main" data assets.

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::ProfileTemplates {

inline constexpr const char* kOwnProfile = "Prefabs/Profile/PlayerProfile";
inline constexpr const char* kOtherProfile = "Prefabs/Profile/OtherPlayerProfile";
inline constexpr const char* kAvatarSelection = "Prefabs/Profile/AvatarSelection";
inline constexpr const char* kAvatarImage = "Prefabs/Profile/AvatarImage";
inline constexpr const char* kAchievementImage = "Prefabs/Profile/AchievementImage";
inline constexpr const char* kPlayerName = "Prefabs/Profile/PanelPlayerName";
inline constexpr const char* kDataName = "Main";
// The name panel's texts.
inline constexpr const char* kChooseNameTerm = "Profile/Profile_ChooseName";
inline constexpr const char* kChooseAvatarTerm = "Profile/Profile_ChooseAvatar";
inline constexpr const char* kFavoriteCardsTerm = "Profile/Profile_FavoriteCards";
inline constexpr const char* kConfirmTerm = "UI/UIE_Ok_Text";
inline constexpr const char* kRenameTerm = "Profile/Profile_Rename";
// Slots of the favourite cards on the profile screen.
inline constexpr int kFavoriteSlots = 4;

void BuildOwnProfile(Engine::GameObject& root);
void BuildOtherProfile(Engine::GameObject& root);
void BuildAvatarSelection(Engine::GameObject& root);
void BuildAvatarImage(Engine::GameObject& root);
void BuildAchievementImage(Engine::GameObject& root);
void BuildPlayerName(Engine::GameObject& root);

void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::ProfileTemplates
