#pragma once

#include <stdexcept>
#include <string_view>

#include <pugixml.hpp>

namespace Korvane::Utility {

// Raised for a route step or a modification that does not exist.
class XmlRouteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Small edits of XML documents by "."-separated routes of child element names.
class XMLHelper {
public:
    // The element reached from `element` by following the child names of `route` (empty parts are
    // skipped; each step takes the first child of that name). Throws XmlRouteError naming the
    // missing step ("<name> element is null").
    static pugi::xml_node GetElementByRoute(pugi::xml_node element, std::string_view route);

    // For every "add" child of the modification's root, in document order: appends a copy of each
    // of its child elements to the element of `source` that its "route" attribute names. Throws
    // XmlRouteError when the modification has no root, an "add" has no route or the route misses;
    // the source is then left as it was.
    static void AddElements(pugi::xml_document& source, const pugi::xml_document& modification);
};

}  // namespace Korvane::Utility
