#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/config/ApplicationVersion.h"
#include "engine/assets/DataAsset.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient {
class SOTutorialEventHandler;
class UIComponent;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::General::PatchNote {

// The versions with a patch note, and which of them the player has not seen yet: those released
// after the version stored under "LastVersion" and not after this build. Fields: "versions"
// (texts of integers joined by "."), "tutorial" (the step machine's asset name).
class SOPatchNotes : public Engine::DataAsset {
public:
    static constexpr std::string_view kAssetType = "SOPatchNotes";
    static constexpr const char* LastVersionPrefsKey = "LastVersion";

    std::vector<std::string> versions;
    SOTutorialEventHandler* tutorial = nullptr;

    // The unseen versions in list order; none (and this build stored as seen) during the tutorial.
    std::vector<std::string> GetPatches();
    // Stores this build's version as seen.
    void PatchNoteRead();

    // The integers of a version text; none when a piece is not a whole number.
    static std::optional<std::vector<int>> ParseVersion(std::string_view text);

    // This build's version; tests set another one.
    const std::string& ApplicationVersion() const { return applicationVersion_; }
    void SetApplicationVersion(std::string version) { applicationVersion_ = std::move(version); }

    void Read(const nlohmann::json& fields) override;

private:
    SOTutorialEventHandler* Tutorial();

    std::string applicationVersion_{kApplicationVersion};
    std::string tutorialName_;
};

// Opens the patch-notes screen 5 frames after it is shown when there is something unseen.
class PatchNoteInitiator : public Engine::Component {
public:
    Engine::Ref<UIComponent> patchNoteMenu;  // screen template
    SOPatchNotes* data = nullptr;

protected:
    void OnEnable() override;

private:
    Engine::Routine OpenWhenReady();
};

// The patch-notes screen: one section per unseen version, the last listed on top; closing it
// marks this build as seen.
class PatchNoteMenu : public Engine::Component {
public:
    std::string sectionTemplate;  // address of a template with a PatchNoteSection
    Engine::Ref<Engine::GameObject> sectionsParent;
    SOPatchNotes* data = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class PatchNoteSection : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> versionText, changesText;

    void Init(const std::string& version);
};

}  // namespace Korvane::CxClient::General::PatchNote
