/*
 * Keeps timed notifications in memory and mirrors them to a JSON array in the data folder. The
 * constructor loads the list once; after that Schedule, Cancel, CancelAll and TakeDue change the
 * list in memory first and then rewrite the whole file through Save. No timer runs here: an entry
 * leaves the list as due only when a caller polls TakeDue.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/platform/DataFolder.h"

namespace Korvane::Engine {

LocalNotificationCenter::LocalNotificationCenter(DataFolder& folder, const IClock& clock)
    : folder_(folder), clock_(clock) {
    Load();
}

void LocalNotificationCenter::Load() {
    pending_.clear();
    auto text = folder_.ReadText(kFile);
    if (!text)
        return;  // nothing scheduled yet
    // With exceptions turned off, bad JSON comes back as a discarded value, so it cannot throw out
    // of the constructor.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error_ = "the notification schedule is damaged; starting empty";
        return;
    }
    for (const auto& e : doc) {
        // The cap counts entries kept, so malformed ones skipped below use up no room.
        if (pending_.size() >= kMaxEntries)
            break;
        // One entry without a string id or a numeric time is dropped and the rest still load; a
        // missing or mistyped text field just keeps the struct's default.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("fireAt") ||
            !e["fireAt"].is_number())
            continue;
        LocalNotification n;
        n.id = e["id"].get<std::string>();
        n.fireAtMilliseconds = e["fireAt"].get<double>();
        if (e.contains("title") && e["title"].is_string())
            n.title = e["title"].get<std::string>();
        if (e.contains("body") && e["body"].is_string())
            n.body = e["body"].get<std::string>();
        if (e.contains("channel") && e["channel"].is_string())
            n.channel = e["channel"].get<std::string>();
        if (std::isfinite(n.fireAtMilliseconds))
            pending_.push_back(std::move(n));
    }
}

bool LocalNotificationCenter::Save() {
    nlohmann::json doc = nlohmann::json::array();
    for (const LocalNotification& n : pending_)
        doc.push_back({{"id", n.id},
                       {"title", n.title},
                       {"body", n.body},
                       {"fireAt", n.fireAtMilliseconds},
                       {"channel", n.channel}});
    // Running without a data folder counts as success: Schedule returns true while error_ holds
    // the notice.
    if (!folder_.IsAvailable()) {
        error_ = "no data folder: notifications are kept for this run only";
        return true;
    }
    if (!folder_.WriteText(kFile, doc.dump())) {
        error_ = folder_.LastError();
        return false;
    }
    return true;
}

bool LocalNotificationCenter::Schedule(LocalNotification n) {
    if (n.id.empty() || !std::isfinite(n.fireAtMilliseconds)) {
        error_ = "a notification needs an id and a finite time";
        return false;
    }
    // A pending id is overwritten in place, so the cap does not apply to it: with 256 entries an
    // update still works and a new id is refused.
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const LocalNotification& p) { return p.id == n.id; });
    if (it != pending_.end()) {
        *it = std::move(n);
    } else {
        if (pending_.size() >= kMaxEntries) {
            error_ = "too many scheduled notifications";
            return false;
        }
        pending_.push_back(std::move(n));
    }
    return Save();
}

bool LocalNotificationCenter::Cancel(const std::string& id) {
    auto before = pending_.size();
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const LocalNotification& p) { return p.id == id; }),
                   pending_.end());
    // An unknown id gives false and skips the write.
    return pending_.size() != before && Save();
}

bool LocalNotificationCenter::CancelAll() {
    pending_.clear();
    return Save();
}

std::vector<LocalNotification> LocalNotificationCenter::TakeDue() {
    double now = clock_.WallMilliseconds();
    std::vector<LocalNotification> due;
    // One clock reading serves this pass and the erase below; a second reading could erase an
    // entry that was never copied to `due`.
    for (const LocalNotification& n : pending_)
        if (n.fireAtMilliseconds <= now)
            due.push_back(n);
    if (due.empty())
        return due;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const LocalNotification& p) { return p.fireAtMilliseconds <= now; }),
                   pending_.end());
    Save();
    // With now = 600 and pending times A 500, B 300, C 500 the result is B, A, C: equal times keep
    // their pending order.
    std::stable_sort(due.begin(), due.end(), [](const LocalNotification& a, const LocalNotification& b) {
        return a.fireAtMilliseconds < b.fireAtMilliseconds;
    });
    return due;
}

}  // namespace Korvane::Engine
