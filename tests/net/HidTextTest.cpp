#include "client/net/login/HidText.h"

#include <gtest/gtest.h>

namespace Korvane::CxClient::LoginScene {
namespace {

TEST(HidTextTest, BlanksAndOuterHashesAreTrimmedInsideHashesStay) {
    const std::pair<const char*, const char*> cases[] = {
        {"  #ABC123  ", "ABC123"},
        {"#AB#C", "AB#C"},
        {"ABC", "ABC"},
        {"##X##", "X"},
        {"# X #", "X"},                         // white space, hashes, white space again
        {" #\tQ7 # ", "Q7"},                    // "#\tQ7 #" -> "\tQ7 " -> "Q7"
        {"\xC2\xA0#XYZ\xE2\x80\x83\n", "XYZ"},  // no-break and em spaces of a pasted text
        {"A B", "A B"},
        {"\xC2\xA0", ""},
        {"#", ""},
        {"   ", ""},
        {"", ""},
        {"\xD8\xB4#", "\xD8\xB4"},  // a multi-byte letter is not white space
    };
    for (const auto& [typed, sent] : cases)
        EXPECT_EQ(CleanHid(typed), sent) << "[" << typed << "]";
}

}  // namespace
}  // namespace Korvane::CxClient::LoginScene
