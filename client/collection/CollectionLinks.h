#pragma once
// The links the collection's screens reach outside themselves, installed once by the composition
// root. Main thread only.

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {
class IShopOpener;
}

namespace Korvane::CxClient::Collection {

struct CollectionLinks {
    // The information panel's "not enough coins" answer opens the shop with it.
    DeckSelectionV2::InfoPanel::IShopOpener* shop = nullptr;
};

// Installs every link at once; a default `CollectionLinks{}` takes them out again.
void InstallCollectionLinks(const CollectionLinks& links);

// The installed shop opener, null when none is.
DeckSelectionV2::InfoPanel::IShopOpener* InstalledShopOpener();

}  // namespace Korvane::CxClient::Collection
