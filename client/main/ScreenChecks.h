#pragma once
// What the screen tour checks on every screen, from the live UI tree: no two siblings of a layout
// group overlap, no text needs more than its box, nothing a player can tap lies outside the output
// (a scroll view's content may), and no picture was missing.

#include <string>
#include <vector>

namespace Korvane::Engine {
class Presentation;
}

namespace Korvane::CxClient::Main {

// Each problem found, as a line naming the objects by path; empty when the screen is sound.
std::vector<std::string> CheckScreen(Engine::Presentation& view);

// What the sprite source logs for an address it has no picture for (the tour fails on each).
inline constexpr const char* kMissingPictureLog = "No picture for the sprite address ";

}  // namespace Korvane::CxClient::Main
