#pragma once

#include <string_view>

namespace Korvane::CxClient {

// The version of this build as the stores and the general configuration's update versions name it.
inline constexpr std::string_view kApplicationVersion = "1.0.0";

}  // namespace Korvane::CxClient
