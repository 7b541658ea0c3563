/*
 * Schedules local reminders when the application is paused and cancels them when it resumes, so
 * they reach only a player who stays away. The singleton's awake picks the platform, clears what
 * an earlier run left and registers the channel that each notification names.
 */
#include "client/menu/notifications/NotificationHandler.h"

#include "client/app/cache/KCache.h"
#include "engine/presentation/Presentation.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient::Tools {

void NotificationHandler::OnSingletonAwake() {
    if (_instance.Get() != this)
        return;  // a duplicate, going away
    // A platform set beforehand is kept; otherwise the desktop one is made and owned here.
    if (!platform_) {
        owned_ = std::make_unique<Platform::DesktopLocalNotifications>(GetEngine());
        platform_ = owned_.get();
    }
    platform_->CancelAll();
    SetupChannel();
}

void NotificationHandler::OnApplicationPause(bool paused) {
    if (!platform_)
        return;
    if (paused)
        SetupNotifications();
    else
        platform_->CancelAll();
}

void NotificationHandler::SetupChannel() {
    Platform::NotificationChannel channel;
    channel.id = ChannelID;
    channel.name = ChannelName;
    channel.description = ChannelDescription;
    platform_->RegisterChannel(channel);
}

void NotificationHandler::SetupNotifications() {
    const auto& profile = Utility::Cache::G::playerProfile();
    // One key an hour up to ten, counted from whole keys.
    if (profile && profile->keys <= 8)
        SetupNotification(Translate(keyFillTitle), Translate(killFillText), 36000 - profile->keys * 3600);
    // One, three and seven days, counted from the pause.
    SetupNotification(Translate(day1Title), Translate(day1Text), 86400);
    SetupNotification(Translate(day3Title), Translate(day3Text), 259200);
    SetupNotification(Translate(day7Title), Translate(day7Text), 604800);
}

void NotificationHandler::SetupNotification(const std::string& title, const std::string& text, int seconds) {
    if (seconds < 1 || !platform_)
        return;
    Platform::ScheduledNotification n;
    n.title = title;
    n.text = text;
    n.delaySeconds = seconds;
    n.channel = ChannelID;
    platform_->Schedule(n);
}

std::string NotificationHandler::Translate(const std::string& term) const {
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    return presentation ? presentation->Texts().Get(term) : term;
}

}  // namespace Korvane::CxClient::Tools
