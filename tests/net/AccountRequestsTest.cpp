/*
 * Sends a recover-user and a link-account request through default AccountRequests objects, then
 * reads the client's own log to check the route and body of each.
 */
#include "client/net/linking/AccountRequests.h"

#include <gtest/gtest.h>

#include "tests/net/LoginTestSupport.h"

namespace Korvane::CxClient {
namespace {

using CxClient::Testing::LoginSceneTest;

class AccountRequestsTest : public LoginSceneTest {
protected:
    // Only the start of a line is compared, so a longer route name beginning with the same text
    // would be counted too.
    std::vector<std::string> Sent(const std::string& route) const {
        std::vector<std::string> lines;
        for (const auto& line : clientLog_) {
            if (line.rfind("[KLOG Log][NetCtrl] SEND: " + route, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(AccountRequestsTest, TheDefaultsGoOutThroughTheRequestSendersOnTheirRoutes) {
    CxShared::RecoverUser recover;
    recover.Hid = "K7Q";
    recover.DeviceId = "device-1";
    AccountRequests().SendRecoverUser(recover);
    ASSERT_EQ(Sent("RecoverHid").size(), 1u);
    EXPECT_NE(Sent("RecoverHid")[0].find(R"({"Hid":"K7Q","DeviceId":"device-1"})"), std::string::npos);

    CxShared::LinkedAccount account;
    account.type = CxShared::LinkedAccountType::Google;
    account.token = "USER-SECRET";
    account.idToken = "ID-SECRET";
    account.authCode = "CODE-SECRET";
    account.email = "player@example.org";
    AccountRequests().SendLinkAccount(CxShared::LinkAccountRequestDTO(account, "device-1"));
    const auto link = Sent("LinkAccount");
    ASSERT_EQ(link.size(), 1u);
    // The email must stay readable in the log, while the three tokens share the word SECRET so
    // that one search covers them all.
    EXPECT_NE(link[0].find("player@example.org"), std::string::npos);
    EXPECT_EQ(link[0].find("SECRET"), std::string::npos) << "the logged body masks the tokens: " << link[0];
}

}  // namespace
}  // namespace Korvane::CxClient
