/*
 * Decides whether a request carrying credentials would travel unencrypted to another machine. It
 * only gives the answer; acting on it is up to the caller.
 */
#include "client/net/CredentialTransport.h"

#include <string>

#include <asio/ip/address.hpp>

namespace Korvane::CxClient {

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost")
        return true;
    std::error_code ec;
    const asio::ip::address address = asio::ip::make_address(std::string(host), ec);
    if (ec)
        return false;  // any other name may resolve anywhere
    // An IPv4 loopback address in mapped IPv6 form is not the IPv6 loopback, so it is unwrapped
    // before the test.
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).is_loopback();
    }
    return address.is_loopback();
}

bool RefusedInClear(const NetClientSettings& settings, CxShared::ServerRoutes route) {
    using R = CxShared::ServerRoutes;
    const bool credentials = route == R::Register || route == R::Login || route == R::LinkAccount;
    // Login without SSL to a remote host gives true; the same to localhost, or over SSL, gives
    // false.
    return credentials && !settings.UseSSL && !IsLoopbackHost(settings.ServerIP);
}

}  // namespace Korvane::CxClient
