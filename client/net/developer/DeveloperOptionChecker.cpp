/*
 * Keeps the process-wide developer switch: the first initialising call sets it off, and other
 * calls return its current value.
 */
#include "client/net/developer/DeveloperOptionChecker.h"

namespace Korvane::CxClient::Developer {

bool DeveloperOptionChecker::CheckDeveloper(bool initialize) {
    if (!_initialized && initialize) {
        _initialized = true;
        _isDeveloper = false;
        return false;
    }
    return _isDeveloper;
}

}  // namespace Korvane::CxClient::Developer
