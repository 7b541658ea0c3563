/*
 * Passes notifications on to the engine's notification center and logs how each request went. The
 * center is optional, and each operation tests for it first. Channels are kept only in this
 * object's list: a notification carries its channel as plain text, which is not checked against
 * that list. The store rating page at the end shares nothing with this but the log section.
 */
#include "client/app/platform/LocalNotifications.h"

#include <cmath>

#include <fmt/format.h>

#include "client/app/Logging.h"
#include "engine/core/Clock.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/SystemServices.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::Platform {

namespace {
constexpr const char* kSection = "LocalNotifications";

Engine::LocalNotificationCenter* CenterOf(Engine::GameEngine& engine) {
    Engine::Presentation* presentation = Engine::Presentation::Of(engine);
    return presentation ? presentation->Notifications() : nullptr;
}
}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(Engine::GameEngine& engine)
    : DesktopLocalNotifications(engine, CenterOf(engine)) {}

// The center is borrowed, not owned, and must outlive this object, as must the engine.
DesktopLocalNotifications::DesktopLocalNotifications(Engine::GameEngine& engine,
                                                     Engine::LocalNotificationCenter* center)
    : engine_(engine), center_(center) {}

bool DesktopLocalNotifications::CancelAll() {
    if (!center_) {
        Utility::Log::Error("No local notifications on this platform: nothing to cancel", kSection);
        return false;
    }
    if (!center_->CancelAll()) {
        Utility::Log::Error("The local notifications cannot be cancelled: " + center_->LastError(), kSection);
        return false;
    }
    Utility::Log::Print("All local notifications cancelled", kSection);
    return true;
}

bool DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (!center_) {
        Utility::Log::Error(
            "No local notifications on this platform: channel " + channel.id + " not registered", kSection);
        return false;
    }
    for (NotificationChannel& known : channels_) {
        // Registering a known id again replaces its settings in place, so the list holds one entry
        // per id.
        if (known.id == channel.id) {
            known = channel;
            return true;
        }
    }
    channels_.push_back(channel);
    Utility::Log::Print("Notification channel registered: " + channel.id + " (" + channel.name + ")",
                        kSection);
    return true;
}

bool DesktopLocalNotifications::Schedule(const ScheduledNotification& n) {
    if (!center_) {
        Utility::Log::Error("No local notifications on this platform: \"" + n.title + "\" not scheduled",
                            kSection);
        return false;
    }
    Engine::LocalNotification entry;
    // One counter serves all channels, so ids never repeat within this object: "daily/0" may be
    // followed by "offers/1". It advances even if the center then refuses the entry.
    entry.id = n.channel + "/" + std::to_string(next_++);
    entry.title = n.title;
    entry.body = n.text;
    entry.channel = n.channel;
    // The relative delay becomes an absolute wall-clock time: a delay of 90 seconds adds 90,000
    // milliseconds to the present.
    entry.fireAtMilliseconds = engine_.Clock().WallMilliseconds() + n.delaySeconds * 1000.0;
    if (!center_->Schedule(entry)) {
        Utility::Log::Error(
            "The notification \"" + n.title + "\" cannot be scheduled: " + center_->LastError(), kSection);
        return false;
    }
    // Rounding affects only this message: 2.5 is logged as 3, while the entry keeps the fraction.
    Utility::Log::Print(fmt::format("Notification \"{}\" scheduled in {} s on {}", n.title,
                                    std::llround(n.delaySeconds), n.channel),
                        kSection);
    return true;
}

std::string UrlStoreRatingPage::Open() {
    // An empty address never reaches OpenUrl. Either error is both logged and returned, so a
    // caller need not log it again.
    std::string error = url_.empty() ? std::string("No store rating page is configured for this build")
                                     : Engine::OpenUrl(url_);
    if (!error.empty())
        Utility::Log::Error("The store rating page cannot be opened: " + error, kSection);
    return error;
}

}  // namespace Korvane::CxClient::Platform
