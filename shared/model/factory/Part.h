#pragma once
// A stack of one kind of factory part.

#include "shared/model/config/PartType.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct Part {
    PartType type{};
    int amount = 0;

    Part Clone() const { return *this; }

    CX_RECORD(Part, type, amount)
};

}  // namespace Korvane::CxShared
