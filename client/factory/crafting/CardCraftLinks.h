#pragma once
// What the card-craft tab calls outside itself: the factory screen's floating message and the
// part preview (screens of the factory screen, not built yet; the null implementation does
// nothing). Main thread only.

#include "client/app/data/AssetReferences.h"
#include "client/app/localization/LocalizedString.h"
#include "shared/model/config/PartType.h"

namespace Korvane::CxClient {

class ICardCraftLinks {
public:
    virtual ~ICardCraftLinks() = default;
    virtual void ShowFloatingMessage(const Engine::LocalizedString& /*message*/) {}
    // Opens the part preview screen of the template for the part.
    virtual void OpenPartPreview(const TemplateReference& /*preview*/, CxShared::PartType /*part*/) {}
};

}  // namespace Korvane::CxClient
