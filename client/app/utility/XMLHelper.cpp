/*
 * Finds elements by dotted routes and grafts new elements onto them. AddElements uses
 * GetElementByRoute to resolve its targets first and edits the source in a second pass.
 */
#include "client/app/utility/XMLHelper.h"

#include <string>
#include <utility>
#include <vector>

namespace Korvane::Utility {

pugi::xml_node XMLHelper::GetElementByRoute(pugi::xml_node element, std::string_view route) {
    pugi::xml_node current = element;
    std::size_t start = 0;
    // The "<=" gives an empty route one pass with an empty name, which returns the starting
    // element. "a..b" visits a, skips the empty part, then visits b.
    while (start <= route.size()) {
        const std::size_t dot = route.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? route.size() : dot;
        const std::string name(route.substr(start, end - start));
        if (!name.empty()) {
            current = current.child(name.c_str());
            if (!current)
                throw XmlRouteError(name + " element is null");
        }
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return current;
}

void XMLHelper::AddElements(pugi::xml_document& source, const pugi::xml_document& modification) {
    const pugi::xml_node root = modification.document_element();
    if (!root)
        throw XmlRouteError("Modification doc Root is null");

    // Every route is resolved before anything is appended, so a bad "add" changes nothing.
    std::vector<std::pair<pugi::xml_node, pugi::xml_node>> edits;  // (target, add element)
    for (pugi::xml_node add = root.child("add"); add; add = add.next_sibling("add")) {
        const pugi::xml_attribute route = add.attribute("route");
        if (!route)
            throw XmlRouteError("add element has no route");
        // Routes start below the source's root, so they leave out the root's own name. Since
        // appending comes later, a route cannot reach an element that an earlier "add" brings in.
        edits.emplace_back(GetElementByRoute(source.document_element(), route.value()), add);
    }
    for (auto& [target, add] : edits) {
        for (pugi::xml_node child = add.first_child(); child; child = child.next_sibling()) {
            // Text and comments directly inside the "add" are left out; those nested in a copied
            // element come along with it.
            if (child.type() == pugi::node_element)
                target.append_copy(child);
        }
    }
}

}  // namespace Korvane::Utility
