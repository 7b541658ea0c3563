/*
 * Leads the player from the part list to a started production. The list builds one entry per
 * craftable recipe; clicking an entry opens the amount panel, and confirming there sends the entry
 * back through the list to the craft tab, closing both screens. The handler Refs form that chain
 * and are tested before use, since a screen may close first. The amount panel has a second use as
 * a preview of an owned part, which sets up no picker and so ignores amount changes.
 */
#include "client/factory/craft/FactoryCraftSelectionPanel.h"

#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "client/factory/FactoryTutorial.h"
#include "client/factory/craft/FactoryCraft.h"
#include "client/ui/screens/UIComponent.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/FactoryRules.h"

namespace Korvane::CxClient {

using CxShared::FactoryRules;
using CxShared::PartType;
using Utility::Utilities;
using Utility::Cache::KCache;

namespace {

void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (text)
        text->SetText(std::move(value));
}

void SetTerm(const Engine::Ref<Engine::LocalizedLabel>& label, const FactoryItem& item) {
    if (label)
        label->SetTerm(item.localizationKey.TermKey);
}

void Show(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool shown) {
    for (const auto& o : objects)
        if (o)
            o->SetActive(shown);
}

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Covers labels, texts and images, which are shown or hidden through the object they sit on.
template <class Label>
void Show(const Engine::Ref<Label>& component, bool shown) {
    if (component)
        component->GetGameObject().SetActive(shown);
}

// Without a map the item is a default one, so callers need no null check of their own.
FactoryItem ItemOf(const SOFactoryItemsMap* map, PartType type) {
    return map ? map->GetValue(type) : FactoryItem{};
}

// An entry's start time 0 as a time of day: midnight.
std::string StartText(double startTimestamp) {
    return Utilities::GetTournamentTime(startTimestamp / 1000);
}

}  // namespace

// --- the part list ---

void FactoryCraftSelectionPanel::SetHandler(FactoryCraft& tab) {
    handler = Engine::Ref<FactoryCraft>(&tab);
}
FactoryCraft* FactoryCraftSelectionPanel::Handler() const {
    return handler.Get();
}

void FactoryCraftSelectionPanel::Refresh() {
    if (!selectionGrid)
        return;
    // Counts down because each removal shifts the children behind it.
    for (std::size_t i = selectionGrid->ChildCount(); i-- > 0;)
        GetEngine().DestroyImmediate(&selectionGrid->ChildAt(i));
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    if (!profile || !param)
        return;
    // Entries come sorted by the units the stock allows, so the parts that can be made stand first
    // and the unaffordable ones fill the end of the grid.
    for (const CxShared::PartCraftProcessSelectPanelDTO& entry : CraftSelection::Entries(*profile, *param)) {
        const TemplateReference& tile = entry.amount <= 0 ? itemSelectTemplateDeactive : itemSelectTemplate;
        Engine::Ref<Engine::GameObject> object = GetEngine().Instantiate(tile.address, selectionGrid.Get());
        if (auto* item = object ? object->GetComponent<FactoryCraftItemSelection>() : nullptr)
            item->SetData(*this, entry, ItemOf(sOFactoryItemsMap, entry.type),
                          ItemOf(sOFactoryItemsMap, entry.ingredient1),
                          ItemOf(sOFactoryItemsMap, entry.ingredient2));
    }
}

// The tab starts the production before the list closes. If the tab is gone, the choice is dropped
// and the list still closes.
void FactoryCraftSelectionPanel::SetItemInActiveSlot(const CxShared::PartCraftProcessSelectPanelDTO& entry) {
    if (FactoryCraft* tab = handler.Get())
        tab->SetItemInActiveSlot(entry);
    CloseScreenOf(*this);
}

void FactoryCraftSelectionPanel::Update() {
    if (!selectionGrid || selectionGrid->ChildCount() == 0)
        return;
    // The first child is the entry with the largest amount, so the tutorial points at a part the
    // stock can make if there is one.
    Engine::GameObject& first = selectionGrid->ChildAt(0);
    Engine::Ref<FactoryCraftItemSelection> entry(first.GetComponent<FactoryCraftItemSelection>());
    // Runs the entry's own click handler, so the tutorial opens the amount panel in the same way
    // as a normal click.
    FactoryTutorial::TryPoint("A_CraftItemSelected", processedTutorialIndex, first, [entry] {
        if (entry)
            entry->OnClick();
    });
}

// --- a list entry ---

void FactoryCraftItemSelection::SetData(FactoryCraftSelectionPanel& panel,
                                        const CxShared::PartCraftProcessSelectPanelDTO& entry,
                                        const FactoryItem& item, const FactoryItem& gradient1,
                                        const FactoryItem& gradient2) {
    handler = Engine::Ref<FactoryCraftSelectionPanel>(&panel);
    // The entry and its items are kept because OnClick hands them on to the amount panel later.
    itemData = entry;
    itm = item;
    g1 = gradient1;
    g2 = gradient2;
    SetTerm(title, item);
    SetText(amountGradient1, std::to_string(entry.amountGradient1));
    SetText(amountGradient2, std::to_string(entry.amountGradient2));
    startTimestamp = 0;
    SetText(remainingTime, StartText(entry.startTimestamp));
}

void FactoryCraftItemSelection::OnClick() {
    FactoryCraftSelectionPanel* panel = handler.Get();
    // Each stage depends on the one before: without the list, the template or the panel component,
    // the click does nothing.
    UIComponent* screen = panel ? UIComponent::LoadTemplate(GetEngine(), verifyPanel.address) : nullptr;
    auto* verify = screen ? screen->OpenAndGet<FactoryCraftSelectionVerifyPanel>() : nullptr;
    if (verify)
        verify->SetData(*panel, itemData, itm, g1, g2);
}

// --- the amount panel and the part preview ---

void FactoryCraftSelectionVerifyPanel::SetData(FactoryCraftSelectionPanel& panel,
                                               const CxShared::PartCraftProcessSelectPanelDTO& entry,
                                               const FactoryItem& item, const FactoryItem& gradient1,
                                               const FactoryItem& gradient2) {
    // The two looks exclude each other: an amount of 0 shows the deactive objects, 1 or more the
    // active ones.
    Show(activeStateObjects, entry.amount > 0);
    Show(deactiveStateObjects, entry.amount <= 0);
    handler = Engine::Ref<FactoryCraftSelectionPanel>(&panel);
    itemData = entry;
    SetTerm(title, item);
    SetTerm(grandient1Name, gradient1);
    SetTerm(grandient2Name, gradient2);
    SetText(remainingTime, StartText(entry.startTimestamp));
    const auto& profile = KCache::OurProfile().Value();
    // Kept in a member because the picker holds a reference to the configuration for as long as it
    // lives.
    param_ = KCache::GameParam().Value();
    if (!profile || !param_)
        return;
    picker_.emplace(*profile, *param_, entry);
    // Fills the texts for the initial amount and replaces the start time written above with the
    // production time.
    ChangeProductionAmount(0);
}

// Steps the picker and then redraws every amount text from it. A refused step redraws the same
// numbers, and before a picker exists the call does nothing.
void FactoryCraftSelectionVerifyPanel::ChangeProductionAmount(int changeAmount) {
    if (!picker_)
        return;
    // A change of 0 only redraws, since the picker has already clamped its amount in the
    // constructor.
    if (changeAmount != 0)
        picker_->ChangeProductionAmount(changeAmount);
    SetText(amount, picker_->AmountText());
    SetText(amountGradient1, std::to_string(picker_->NeededGradient1()));
    SetText(amountGradient2, std::to_string(picker_->NeededGradient2()));
    SetText(availableGradient1, picker_->AvailableGradient1());
    SetText(availableGradient2, picker_->AvailableGradient2());
    SetText(remainingTime, Utilities::GetHarborTime(picker_->ProductionTime() / 1000));
}

void FactoryCraftSelectionVerifyPanel::VerifyClicked() {
    // Works on a copy because amount changes its meaning here: in itemData it is what the stock
    // allows, in the entry sent on it is the number to produce.
    CxShared::PartCraftProcessSelectPanelDTO entry = itemData;
    entry.amount = AmountNumber();
    // Goes through the list, not straight to the tab, so that the list closes as well; this panel
    // then closes itself.
    if (FactoryCraftSelectionPanel* panel = handler.Get())
        panel->SetItemInActiveSlot(entry);
    CloseScreenOf(*this);
}

// Fills the panel as a preview: the part's ingredients, the owned amount and the recipes that use
// it. A part without a recipe gets its title and nothing more.
void FactoryCraftSelectionVerifyPanel::SetData(const CxShared::Part& p) {
    const FactoryItem item = ItemOf(soItems, p.type);
    if (title)
        title->SetTerm(item.localizationKey.TermKey);
    const auto& param = KCache::GameParam().Value();
    const CxShared::PartConfig* recipe = param ? FactoryRules::FindRecipe(*param, p.type) : nullptr;
    if (recipe == nullptr)
        return;
    // AddItem as first ingredient marks a part with no ingredients, so the whole materials section
    // is hidden.
    if (recipe->g1 == PartType::AddItem) {
        // A raw material is made of nothing.
        Show(gradient1Image, false);
        Show(gradient2Image, false);
        Show(grandient1Name, false);
        Show(grandient2Name, false);
        Show(requiredMaterialsTitle, false);
    } else {
        SetTerm(grandient1Name, ItemOf(soItems, recipe->g1));
        SetTerm(grandient2Name, ItemOf(soItems, recipe->g2));
        SetText(amountGradient1, std::to_string(recipe->aG1));
        SetText(amountGradient2, std::to_string(recipe->aG2));
    }
    const auto& profile = KCache::OurProfile().Value();
    const int owned = profile ? FactoryRules::PartAmount(*profile, p.type) : 0;
    // The text that shows stock against need in the amount panel holds the owned count here, for
    // example 12X, or 0X without a profile.
    SetText(availableGradient1, std::to_string(owned) + "X");
    applications_.clear();
    for (const CxShared::PartConfig& use : *param->factoryConfig->partConfig) {
        // A recipe counts once even if it takes the part for both ingredients.
        if (use.g1 != p.type && use.g2 != p.type)
            continue;
        // Recorded before the layout check, so the list of uses is complete even when there is no
        // place or template to draw them.
        applications_.push_back(use.t);
        if (horizontalLayout && !applicationMatTemplate.address.empty())
            GetEngine().Instantiate(applicationMatTemplate.address, horizontalLayout.Get());
    }
    // With no recipe using the part, the heading would stand over an empty row.
    if (applications_.empty())
        Show(applicationsTitle, false);
}

void FactoryCraftSelectionVerifyPanel::Update() {
    // The picker exists only after the amount overload of SetData, so the preview never answers
    // the tutorial step.
    if (!verifyButon || !picker_)
        return;
    Engine::Ref<Engine::Button> button = verifyButon;
    FactoryTutorial::TryPoint("A_CraftItemVerified", processedTutorialIndex, button->GetGameObject(),
                              [button] {
                                  // Fires the button's own click event, so whatever is bound to
                                  // the button runs as it would for a normal press.
                                  if (button)
                                      button->OnClick.Invoke();
                              });
}

}  // namespace Korvane::CxClient
