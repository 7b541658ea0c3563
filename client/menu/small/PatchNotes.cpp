/*
 * Decides which patch notes the player has not seen and shows them in a menu. The initiator asks
 * GetPatches shortly after it is enabled and opens the menu if something is new; the menu asks
 * again when enabled and builds one section per version. The state they share is the version
 * stored in the preferences, which changes when the menu is disabled, or when GetPatches is called
 * during the tutorial. So the menu's own call must come before PatchNoteRead, or its list would be
 * judged against the new mark.
 */
#include "client/menu/small/PatchNotes.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "client/app/utility/TransformEx.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::General::PatchNote {

namespace {

// Saved right away instead of waiting for a later save; without a running engine nothing is
// stored.
void StoreSeen(const std::string& version) {
    if (Engine::GameEngine* engine = Engine::GameEngine::Current()) {
        engine->Prefs().SetString(SOPatchNotes::LastVersionPrefsKey, version);
        engine->Prefs().Save();
    }
}

void LogError(const std::string& message) {
    if (Engine::GameEngine* engine = Engine::GameEngine::Current())
        engine->Log().Error(message);
}

// Positions past the end read as 0, so "1.2" has 0 as its third part.
int At(const std::vector<int>& v, std::size_t i) {
    return i < v.size() ? v[i] : 0;
}

}  // namespace

// The parts become numbers, so 10 ranks above 9, which a text comparison would get wrong. "1.12.3"
// gives 1, 12, 3.
std::optional<std::vector<int>> SOPatchNotes::ParseVersion(std::string_view text) {
    std::vector<int> out;
    for (;;) {
        const std::size_t dot = text.find('.');
        const std::string_view piece = text.substr(0, dot);
        int value = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // An empty part, trailing characters or a number too large for int rejects the whole text,
        // so "", "1..2", "1." and "1.2b" give nothing.
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size())
            return std::nullopt;
        out.push_back(value);
        if (dot == std::string_view::npos)
            return out;
        text.remove_prefix(dot + 1);
    }
}

void SOPatchNotes::Read(const nlohmann::json& fields) {
    versions = fields.value("versions", std::vector<std::string>{});
    tutorialName_ = fields.value("tutorial", std::string());
}

// Read keeps only the name; the handler is looked up on first use and then kept. One that is
// already set wins over the name.
SOTutorialEventHandler* SOPatchNotes::Tutorial() {
    if (!tutorial && !tutorialName_.empty())
        if (Engine::GameEngine* engine = Engine::GameEngine::Current())
            tutorial = engine->DataAssets().Get<SOTutorialEventHandler>(tutorialName_);
    return tutorial;
}

std::vector<std::string> SOPatchNotes::GetPatches() {
    const std::string& currentText = applicationVersion_;
    // During the tutorial the running version is marked as seen, so a new player is not shown
    // notes for it afterwards.
    if (SOTutorialEventHandler* t = Tutorial(); t && t->IsInTutorial()) {
        StoreSeen(currentText);
        return {};
    }
    const std::vector<int> current = ParseVersion(currentText).value_or(std::vector<int>{});
    // With no readable stored version the comparison starts from 0.0.0.
    std::vector<int> last{0, 0, 0};
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    if (engine && engine->Prefs().HasKey(LastVersionPrefsKey)) {
        const std::string stored = engine->Prefs().GetString(LastVersionPrefsKey);
        if (auto parsed = ParseVersion(stored))
            last = *parsed;
        else
            LogError("The stored version \"" + stored + "\" cannot be read; every patch note is new");
    }
    std::vector<std::string> patches;
    for (const std::string& text : versions) {
        const auto v = ParseVersion(text);
        if (!v) {
            // One bad entry is logged and skipped; the rest of the list is still checked.
            LogError("The patch-note version \"" + text + "\" cannot be read");
            continue;
        }
        const std::size_t n = std::min(v->size(), last.size());
        std::size_t j = 0;
        while (j < n && (*v)[j] == last[j])
            ++j;
        if (j == n)
            continue;
        if (last[j] < (*v)[j] && At(current, j) >= (*v)[j])
            patches.push_back(text);
    }
    return patches;
}

void SOPatchNotes::PatchNoteRead() {
    StoreSeen(applicationVersion_);
}

void PatchNoteInitiator::OnEnable() {
    StartRoutine(OpenWhenReady());
}

Engine::Routine PatchNoteInitiator::OpenWhenReady() {
    // The check waits for five frame ends, so it reads the tutorial state of that moment and not
    // the one at enabling.
    for (int i = 0; i < 5; ++i)
        co_await Engine::EndOfFrame{};
    if (data && patchNoteMenu && !data->GetPatches().empty())
        patchNoteMenu->Open();
}

void PatchNoteMenu::OnEnable() {
    if (!data || !sectionsParent)
        return;
    // Sections from an earlier opening are cleared, or they would show up twice.
    Utility::TransformEx::DestroyAllChildren(*sectionsParent);
    for (const std::string& version : data->GetPatches()) {
        Engine::Ref<Engine::GameObject> section =
            GetEngine().Instantiate(sectionTemplate, sectionsParent.Get());
        if (!section)
            continue;
        if (auto* s = section->GetComponent<PatchNoteSection>())
            s->Init(version);
        // Moving a new section to the top reverses the list: 1.1 followed by 1.2 shows 1.2 above
        // 1.1.
        section->GetTransform().SetAsFirstSibling();
    }
}

// Leaving the menu is what marks the notes as read, with the application's version and not the
// newest note's.
void PatchNoteMenu::OnDisable() {
    if (data)
        data->PatchNoteRead();
}

void PatchNoteSection::Init(const std::string& version) {
    if (versionText)
        versionText->SetParam("version", version);
    if (changesText)
        changesText->SetTerm("PatchNote/" + version);
}

}  // namespace Korvane::CxClient::General::PatchNote
