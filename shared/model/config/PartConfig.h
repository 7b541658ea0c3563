#pragma once
// The craft recipe and value of one part kind.

#include "shared/model/config/PartType.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The recipe of one part; -1 (AddItem) in g1 and g2 marks a raw material.
struct PartConfig {
    PartType t{};   // the part made
    PartType g1{};  // first ingredient
    int aG1 = 0;
    PartType g2{};  // second ingredient
    int aG2 = 0;
    int v = 0;  // the part's value; craft time and prices scale with it

    CX_RECORD(PartConfig, t, g1, aG1, g2, aG2, v)
};

}  // namespace Korvane::CxShared
