#pragma once

namespace Korvane::CxClient {

// Messages of the connection's network-state bus. Only Disconnected and RetryLogin are published.
enum class NetworkMessage : int { Disconnected = 0, WeakConnection = 1, RetryLogin = 2 };

// The argument of a network-state message: carries nothing.
struct EmptyEventArgs {};

// A publisher that is a type rather than an object ("the connection client", "the battle clock"),
// as the sender of a network-state message; the listener reads its name.
struct TypeSender {
    const char* name;
};
inline constexpr TypeSender kCxTcpClientSender{"CxTcpClient"};
inline constexpr TypeSender kNetCtrlBattleSender{"NetCtrlBattle"};

}  // namespace Korvane::CxClient
