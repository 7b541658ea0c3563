#pragma once
// What the card-craft tab calls outside itself: the factory screen's floating message and the
// part preview. The factory's screen links serve it (FactoryScreenLinks); tests give their own.
// Main thread only.

#include "client/app/data/AssetReferences.h"
#include "client/app/localization/LocalizedString.h"
#include "shared/model/config/PartType.h"

namespace Korvane::CxClient {

class FactoryCards;

class ICardCraftLinks {
public:
    virtual ~ICardCraftLinks() = default;
    virtual void ShowFloatingMessage(const Engine::LocalizedString& message) = 0;
    // Opens the part preview screen of the template for the part.
    virtual void OpenPartPreview(FactoryCards& tab, const TemplateReference& preview,
                                 CxShared::PartType part) = 0;
};

}  // namespace Korvane::CxClient
