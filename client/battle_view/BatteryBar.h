#pragma once
// The battery bar of a weapon or system view: the charge shown just above the item.

namespace Korvane::CxClient {

class ItemComponent;

// Makes the view's battery bar (`_barInstance`) from its template 0.25 above the item, as the
// item's child; nothing without the template.
void HangBatteryBar(ItemComponent& view);

}  // namespace Korvane::CxClient
