#pragma once
// The one switch of the developer tools. Nothing in the client turns it on: it is initialised once
// per process, always to the non-developer state, so every tool it gates stays inert.

namespace Korvane::CxClient::Developer {

class DeveloperOptionChecker {
public:
    DeveloperOptionChecker() = delete;

    // Whether the tools are on. The first call with `initialize` set initialises the switch (off).
    static bool CheckDeveloper(bool initialize);
    static bool Initialized() { return _initialized; }

private:
    // Only the tests' own access type (defined in the tests, nowhere in the client) can set it.
    friend struct DeveloperOptionCheckerTestAccess;

    static inline bool _initialized = false;
    static inline bool _isDeveloper = false;
};

}  // namespace Korvane::CxClient::Developer
