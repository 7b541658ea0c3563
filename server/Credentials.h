#pragma once
// Identifiers and credentials of accounts: random ids from the system's secure generator, and the
// session id kept only as a digest and compared in constant time.

#include <cstddef>
#include <string>
#include <string_view>

namespace Korvane::CxServer::Credentials {

// `bytes` random bytes as lowercase hex. Throws std::runtime_error when the generator fails.
std::string RandomHex(std::size_t bytes);

// A new public player id: 9 characters of upper-case letters and digits (no 0, O, 1 or I).
std::string NewHid();

// SHA-256 of the text as lowercase hex: how a session id is stored.
std::string Digest(std::string_view secret);

// Whether the secret's digest equals `digest`, compared without an early exit.
bool Matches(std::string_view secret, std::string_view digest);

// The shapes of the server's own ids; file names and look-ups use only ids that pass.
bool IsUserId(std::string_view text);     // 32 lowercase hex digits
bool IsSessionId(std::string_view text);  // 64 lowercase hex digits
bool IsHid(std::string_view text);        // as made by NewHid

}  // namespace Korvane::CxServer::Credentials
