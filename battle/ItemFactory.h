#pragma once
// Turns a card or base item into the battle logic object that plays it, by its kind.

#include <memory>

#include "battle/ItemController.h"

namespace Korvane::CxClient {

class ItemFactory {
public:
    // Never null: a kind without a class of its own gives a plain ItemController.
    static std::unique_ptr<ItemController> initializeItem(const CxShared::Item& itemBase);
};

}  // namespace Korvane::CxClient
