#pragma once

#include <string>
#include <string_view>

namespace Korvane::CxClient::LoginScene {

// A player hid as typed or pasted: white space (Unicode's, as pasted text may carry no-break
// spaces) trimmed from both ends, then '#' characters from both ends, then white space again.
// A '#' inside the hid stays.
std::string CleanHid(std::string_view typed);

}  // namespace Korvane::CxClient::LoginScene
