#pragma once
// The repository tab: the parts the player owns, largest stacks first; a tapped part opens the
// part preview. Its tile is also the reward tile of the harbor report.

#include "client/factory/FactoryMaps.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/factory/Part.h"

namespace Korvane::CxClient {

class FactoryRepositoryItem : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> title;
    Engine::Ref<Engine::UiText> amount;
    Engine::Ref<Engine::UiImage> itemImage;
    TemplateReference partPreview;  // the part preview's screen template

    void SetData(const CxShared::Part& p, const FactoryItem& itm);
    void OnPartClicked();
    const CxShared::Part& Shown() const { return p; }

private:
    CxShared::Part p{};
};

class FactoryRepository : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> itemGrid;
    TemplateReference storageItemTemplate;
    const SOFactoryItemsMap* sOFactoryItemsMap = nullptr;

    // Sorts the cached record's parts by amount (the record keeps the order) and shows every
    // part with an amount other than 0.
    void Refresh();
    void OnEnable() override { Refresh(); }
};

}  // namespace Korvane::CxClient
