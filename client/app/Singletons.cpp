/*
 * Supplies the singleton templates with type names for addresses and messages, and with the
 * running engine, throwing when there is none.
 */
#include "client/app/Singletons.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Korvane::Utility::Singleton::Detail {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Drop the namespaces, keep template arguments whole.
    const std::size_t bracket = full.find('<');
    // Searching backwards from the first "<" ignores "::" inside template arguments:
    // "A::Box<B::C>" gives "Box<B::C>". Without "<", bracket is npos and the whole name is
    // searched.
    const std::size_t colon = full.rfind("::", bracket);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

Engine::GameEngine& CurrentEngine() {
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    if (!engine)
        throw std::logic_error("A singleton was asked for while no engine is running");
    return *engine;
}

}  // namespace Korvane::Utility::Singleton::Detail
