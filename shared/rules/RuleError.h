#pragma once
// The error the rules raise where a command or helper cannot go on: a configuration that lacks
// what a rule needs, a record the rules cannot read, or a value that cannot be decoded. Statuses
// the rules know about are never errors (see shared/commands/CommandStatusCode.h).

#include <stdexcept>

namespace Korvane::CxShared {

class RuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Korvane::CxShared
