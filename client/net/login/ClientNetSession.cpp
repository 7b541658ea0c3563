/*
 * Answers the connection's questions from live client state: it copies the network settings out of
 * the config asset on each call, and reports a login page only while LoginPage has a live
 * instance.
 */
#include "client/net/login/ClientNetSession.h"

#include "client/net/config/SOClientConfig.h"
#include "client/net/login/LoginPage.h"

namespace Korvane::CxClient {

NetClientSettings ClientNetSession::ClientConfig() const {
    NetClientSettings settings;
    settings.ServerIP = config_.ServerIP;
    settings.ServerPort = config_.ServerPort;
    settings.ServerName = config_.ServerName;
    settings.UseSSL = config_.UseSSL;
    settings.TrustedCertificatesFile = config_.TrustedCertificatesFile;
    settings.ServerResTimeoutEnabled = config_.ServerResTimeoutEnabled;
    return settings;
}

bool ClientNetSession::LoginPageExists() const {
    return LoginPage::Instance() != nullptr;
}

}  // namespace Korvane::CxClient
