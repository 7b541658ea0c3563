/*
 * Checks how a dotted route is walked through an XML tree and how the add elements of one document
 * are merged into another. Parse builds the inputs from literals, and Text flattens the merged
 * tree to a single string, so results are compared as whole documents. Failures must arrive as
 * XmlRouteError with the exact message.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "client/app/utility/XMLHelper.h"

namespace Korvane::Utility {
namespace {

pugi::xml_document Parse(const char* text) {
    // A bad literal is reported but does not stop the test: gtest's fatal assertions cannot be
    // used in a function that returns a value.
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text)) << text;
    return doc;
}

std::string Text(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

constexpr const char* kManifest =
    "<manifest><application><activity name='a'/><activity name='b'/></application></manifest>";

TEST(XMLHelper, RoutesFollowTheFirstChildOfEachNameAndSkipEmptyParts) {
    pugi::xml_document doc = Parse("<r><a><b id='1'/><b id='2'/></a><a><b id='3'/></a></r>");
    // Both a elements match, but the walk enters the first and takes its first b, hence 1 and not
    // 2 or 3.
    EXPECT_EQ(XMLHelper::GetElementByRoute(doc.document_element(), "a.b").attribute("id").as_int(), 1);
    EXPECT_EQ(XMLHelper::GetElementByRoute(doc.document_element(), ".a..b.").attribute("id").as_int(), 1);
    EXPECT_EQ(XMLHelper::GetElementByRoute(doc.document_element(), ""), doc.document_element());
}

TEST(XMLHelper, AMissingStepNamesItself) {
    pugi::xml_document doc = Parse(kManifest);
    try {
        XMLHelper::GetElementByRoute(doc.document_element(), "application.service");
        FAIL() << "no error";
    } catch (const XmlRouteError& e) {
        EXPECT_STREQ(e.what(), "service element is null");
    }
}

TEST(XMLHelper, AddElementsAppendsEachAddsChildrenAtItsRouteInOrder) {
    pugi::xml_document source = Parse(kManifest);
    pugi::xml_document modification = Parse(
        "<mods><add route='application'><service name='s'/><receiver name='r'/></add>"
        "<skip route='application'><service name='never'/></skip>"
        "<add route=''><permission name='p'/></add></mods>");
    // The skip element's route would resolve too, so its absence below shows that the element name
    // decides. The empty route means the root, which puts p after application.
    XMLHelper::AddElements(source, modification);
    EXPECT_EQ(Text(source),
              "<manifest><application><activity name=\"a\"/><activity name=\"b\"/><service name=\"s\"/>"
              "<receiver name=\"r\"/></application><permission name=\"p\"/></manifest>");
}

TEST(XMLHelper, AFailingModificationLeavesTheSourceAsItWas) {
    struct Case {
        const char* modification;
        const char* error;
    };
    const Case cases[] = {
        {"", "Modification doc Root is null"},
        {"<mods><add route='application'><x/></add><add route='nowhere'><y/></add></mods>",
         "nowhere element is null"},
        {"<mods><add route='application'><x/></add><add><y/></add></mods>", "add element has no route"},
    };
    for (const Case& c : cases) {
        pugi::xml_document source = Parse(kManifest);
        pugi::xml_document modification;
        // The result goes unchecked, unlike in Parse, because a case may have no root element,
        // which pugixml reports as a parse error.
        modification.load_string(c.modification);
        try {
            XMLHelper::AddElements(source, modification);
            ADD_FAILURE() << "no error for " << c.modification;
        } catch (const XmlRouteError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // The later cases start with a valid add, so an x here would mean changes were made before
        // every route was checked.
        EXPECT_EQ(Text(source), Text(Parse(kManifest))) << c.modification;
    }
}

}  // namespace
}  // namespace Korvane::Utility
