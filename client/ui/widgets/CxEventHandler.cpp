/*
 * Each drag callback writes its log line first and then invokes its event with the same pointer
 * data, so the logged position is the one from before subscribers run.
 */
#include "client/ui/widgets/CxEventHandler.h"

#include <fmt/format.h>

#include "engine/core/GameEngine.h"

namespace Korvane::CxClient::UI {

namespace {
// Rounds to one decimal: 12.34 and 7 give "(12.3, 7.0)".
std::string Where(const Engine::PointerEventData& e) {
    return fmt::format("({:.1f}, {:.1f})", e.position.x, e.position.y);
}
}  // namespace

void CxEventHandler::OnBeginDrag(Engine::PointerEventData& e) {
    GetEngine().Log().Log("OnBeginDrag: " + Where(e));
    OnBeginDragEvent.Invoke(e);
}

void CxEventHandler::OnDrag(Engine::PointerEventData& e) {
    GetEngine().Log().Log("OnDrag: " + Where(e));
    OnDragEvent.Invoke(e);
}

void CxEventHandler::OnEndDrag(Engine::PointerEventData& e) {
    GetEngine().Log().Log("OnEndDrag: " + Where(e));
    OnEndDragEvent.Invoke(e);
}

}  // namespace Korvane::CxClient::UI
