/*
 * Turns a type's RTTI name into readable text, falling back to the raw name when demangling fails,
 * then puts a dot for each "::".
 */
#include "client/app/GameServiceList.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Korvane::CxClient {

std::string ServiceTypeName(const std::type_info& type) {
    return ServiceTypeName(std::type_index(type));
}

std::string ServiceTypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Skips both colons of a pair, so "A::B" becomes "A.B"; a lone colon is kept.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}

}  // namespace Korvane::CxClient
