/*
 * Keeps the collection's outside link in a file-local slot that the install function fills and the
 * getter reads, so a screen needs no reference to its provider.
 */
#include "client/collection/CollectionLinks.h"

#include "client/app/wiring/LinkSlot.h"
#include "client/collection/info/ItemInfoLinks.h"

namespace Korvane::CxClient::Collection {

namespace {
Wiring::LinkSlot<DeckSelectionV2::InfoPanel::IShopOpener> shopSlot{"collection", "IShopOpener"};
}  // namespace

void InstallCollectionLinks(const CollectionLinks& links) {
    shopSlot.Install(links.shop);
}

DeckSelectionV2::InfoPanel::IShopOpener* InstalledShopOpener() {
    return shopSlot.Get();
}

}  // namespace Korvane::CxClient::Collection
