#pragma once
#include <string>
#include <vector>

namespace Korvane::Engine {

class DataFolder;
class IClock;

struct LocalNotification {
    std::string id;
    std::string title;
    std::string body;
    double fireAtMilliseconds = 0;  // wall clock, ms since 1970 UTC
    std::string channel = "Corsalis_Notif";
};

// Local notifications as a small layer of ours: scheduled entries are kept in a file of the data
// folder (replaced atomically on every change, so a crash never loses the schedule) and fall due
// while the client runs, when the presentation shows them as toasts. A damaged file is set aside as
// empty (and reported) rather than failing the client.
class LocalNotificationCenter {
public:
    static constexpr const char* kFile = "/LocalNotifications.json";
    static constexpr const char* kChannelName = "CorsalisNotificationChannel";
    static constexpr size_t kMaxEntries = 256;

    LocalNotificationCenter(DataFolder& folder, const IClock& clock);

    // Adds or replaces (same id) an entry; false when it cannot be stored (the reason in LastError()).
    bool Schedule(LocalNotification notification);
    bool Cancel(const std::string& id);
    bool CancelAll();
    const std::vector<LocalNotification>& Pending() const { return pending_; }
    // Removes and returns the entries due by now, earliest first.
    std::vector<LocalNotification> TakeDue();
    const std::string& LastError() const { return error_; }

private:
    void Load();
    bool Save();
    DataFolder& folder_;
    const IClock& clock_;
    std::vector<LocalNotification> pending_;
    std::string error_;
};

}  // namespace Korvane::Engine
