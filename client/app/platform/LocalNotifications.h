#pragma once
// The platform's local notifications and store page, as the re-engagement screens need them. The
// mobile stores' systems are not on this desktop build: DesktopLocalNotifications keeps the schedule
// in the engine's notification center (a file of the data folder; due entries show as toasts while
// the client runs) and logs every change; UrlStoreRatingPage opens a configured https page.

#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace Korvane::Engine {
class GameEngine;
class LocalNotificationCenter;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::Platform {

struct NotificationChannel {
    std::string id, name, description;
    int importance = 3;  // Default
    bool canBypassDnd = false, canShowBadge = false, enableLights = false, enableVibration = false;
};

struct ScheduledNotification {
    std::string title, text;
    std::string smallIcon = "icon_small", largeIcon = "icon_large";
    bool bigTextStyle = true;
    Engine::Color color{0, 0, 1, 1};
    double delaySeconds = 0;  // from now
    std::string channel;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    // Each returns false when the platform could not do it.
    virtual bool CancelAll() = 0;
    virtual bool RegisterChannel(const NotificationChannel& channel) = 0;
    virtual bool Schedule(const ScheduledNotification& notification) = 0;
};

class DesktopLocalNotifications final : public ILocalNotifications {
public:
    // The center of the engine's presentation; none (headless without presentation): nothing can be
    // scheduled and every call says so.
    explicit DesktopLocalNotifications(Engine::GameEngine& engine);
    DesktopLocalNotifications(Engine::GameEngine& engine, Engine::LocalNotificationCenter* center);

    bool CancelAll() override;
    bool RegisterChannel(const NotificationChannel& channel) override;
    bool Schedule(const ScheduledNotification& notification) override;

    const std::vector<NotificationChannel>& Channels() const { return channels_; }

private:
    Engine::GameEngine& engine_;
    Engine::LocalNotificationCenter* center_;
    std::vector<NotificationChannel> channels_;
    int next_ = 0;
};

class IStoreRatingPage {
public:
    virtual ~IStoreRatingPage() = default;
    // Opens this application's rating page; an error text, empty when it opened.
    virtual std::string Open() = 0;
};

// The page is a setting of the build (no store page is known here); an empty or non-https address
// opens nothing and says why.
class UrlStoreRatingPage final : public IStoreRatingPage {
public:
    explicit UrlStoreRatingPage(std::string url) : url_(std::move(url)) {}
    std::string Open() override;

private:
    std::string url_;
};

}  // namespace Korvane::CxClient::Platform
