#pragma once

#include <memory>
#include <string>

#include "client/app/Singletons.h"
#include "client/app/platform/LocalNotifications.h"

namespace Korvane::CxClient::Tools {

// Re-engagement reminders: scheduled when the application is paused (keys full again, and after 1,
// 3 and 7 days), cancelled when it comes back. One instance, kept across scene loads.
class NotificationHandler
    : public Utility::Singleton::SingletonPersistantExistingComponent<NotificationHandler> {
public:
    static constexpr const char* ChannelID = "Corsalis_Notif";
    static constexpr const char* ChannelName = "CorsalisNotificationChannel";
    static constexpr const char* ChannelDescription = "Announcement Notifications";

    // Term keys of the texts, in the current language when scheduled.
    std::string keyFillTitle = "Notification/Notif_KeysFull_Title",
                killFillText = "Notification/Notif_KeysFull_Text";
    std::string day1Title = "Notification/Notif_Day1_Title", day1Text = "Notification/Notif_Day1_Text";
    std::string day3Title = "Notification/Notif_Day3_Title", day3Text = "Notification/Notif_Day3_Text";
    std::string day7Title = "Notification/Notif_Day7_Title", day7Text = "Notification/Notif_Day7_Text";

    // The platform's notifications; set before the object is active, else the desktop's.
    void SetPlatform(Platform::ILocalNotifications* platform) { platform_ = platform; }

    void SetupChannel();
    void SetupNotifications();
    // Nothing for a delay below 1 s.
    void SetupNotification(const std::string& title, const std::string& text, int seconds);

protected:
    void OnSingletonAwake() override;
    void OnApplicationPause(bool paused) override;

private:
    std::string Translate(const std::string& term) const;

    Platform::ILocalNotifications* platform_ = nullptr;
    std::unique_ptr<Platform::ILocalNotifications> owned_;
};

}  // namespace Korvane::CxClient::Tools
