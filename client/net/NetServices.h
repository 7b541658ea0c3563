#pragma once
// What the connection needs from parts of the client that live elsewhere: the network settings and
// the screens' state held by the root object and the login page, the battle model's flags and its
// offline event queue, and the analytics sender for ping statistics. Each is a narrow interface with
// a null implementation; the root object supplies the real ones when it creates the connection.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle/BattleEvent.h"

namespace Korvane::CxClient {

// The client network settings the connection reads.
struct NetClientSettings {
    std::string ServerIP = "127.0.0.1";  // name or literal address
    std::int32_t ServerPort = 0;
    std::string ServerName;  // host name the server's certificate must carry
    bool UseSSL = false;
    bool ServerResTimeoutEnabled = true;  // whether an unanswered ping leads to recovery
    // Extra trusted certificates (PEM file) besides the system's store; empty for none.
    std::string TrustedCertificatesFile;
};

// The root object's settings and the screens' state, as the connection sees them.
class INetSession {
public:
    virtual ~INetSession() = default;
    virtual NetClientSettings ClientConfig() const { return {}; }
    // The login page exists (it chooses the time-out and what a time-out does).
    virtual bool LoginPageExists() const { return false; }
};

// The running battle, as the connection and the senders see it. BattleNetLink reads the battle
// model itself.
class INetBattle {
public:
    virtual ~INetBattle() = default;
    // A battle is running (the event queue's inBattle flag).
    virtual bool InBattle() const { return false; }
    // The running battle is played offline (against the built-in bot).
    virtual bool IsOfflineBattle() const { return false; }
    // The battle clock's current time in milliseconds.
    virtual double CurrentTime() const { return 0; }
    // Appends an event to the offline battle's local event queue.
    virtual void AddEvent(const BattleEvent&) {}
};

// Ping statistics for analytics.
class INetAnalytics {
public:
    virtual ~INetAnalytics() = default;
    virtual void MeanPingEvent(float /*pingTime*/) {}
    virtual void CriticalPingEvent(float /*pingTime*/) {}
};

// A one-shot timer whose expiry runs on a thread of its own (never the main thread). Tests inject
// timers they fire by hand.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // No expiry after this returns (an expiry already running may still finish).
    virtual void Stop() = 0;
};

class ITimerFactory {
public:
    virtual ~ITimerFactory() = default;
    virtual std::shared_ptr<OneShotTimer> Start(double milliseconds, std::function<void()> onElapsed) = 0;
};

struct NetServices {
    std::shared_ptr<INetSession> session;
    // Null: the battle model's own state (BattleNetLink).
    std::shared_ptr<INetBattle> battle;
    std::shared_ptr<INetAnalytics> analytics;
    // Null: timers on the connection's own thread.
    std::shared_ptr<ITimerFactory> timers;
};

}  // namespace Korvane::CxClient
