/*
 * Gathers facts about the machine and this installation from the environment, system files, the
 * clock and the data folder. The constructor settles the locale once, whereas the time and the
 * time zone are read afresh on each call. InstallId is made or loaded on first use and then
 * cached. BeginSession must run before SessionNumber gives anything but 0.
 */
#include "engine/platform/DeviceInfo.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>

#include "engine/core/Clock.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/Preferences.h"

namespace Korvane::Engine {

namespace {

// Checks the form only: 36 characters, hyphens at 8, 13, 18 and 23, lower-case hex elsewhere. The
// version digit is not tested, and upper-case letters are refused.
bool IsGuid(std::string_view s) {
    if (s.size() != 36)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

}  // namespace

DeviceInfo::DeviceInfo(const IClock& clock, DataFolder& dataFolder, EngineLog& log,
                       const EngineOptions& options)
    : clock_(clock), dataFolder_(dataFolder), log_(log), refreshRate_(options.refreshRate) {
    std::string raw = options.locale;
    if (raw.empty()) {
        // The order is the POSIX precedence for messages: LC_ALL overrides LC_MESSAGES, which
        // overrides LANG. A variable that is set but empty is skipped.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* v = std::getenv(name); v && *v) {
                raw = v;
                break;
            }
        }
    }
    locale_ = NormalizeLocale(raw);
}

std::string DeviceInfo::NewGuid() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t r = device();
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<std::uint8_t>(r >> (8 * j));
    }
    // The high four bits are replaced and the low four kept: 0xAB becomes 0x4B. In byte 8 only the
    // top two bits are fixed, so 0xFF becomes 0xBF and its first digit is 8, 9, a or b.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, as each byte prints
        // two digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
    }
    return out;
}

const std::string& DeviceInfo::InstallId() {
    if (!installId_.empty())
        return installId_;
    if (dataFolder_.IsAvailable()) {
        // A missing file yields nothing and leads quietly to a new id. Only a file that was read
        // but holds no valid id causes the warning.
        if (auto stored = dataFolder_.ReadText(kInstallIdFile)) {
            const std::string id = FirstLine(*stored);
            if (IsGuid(id)) {
                installId_ = id;
                return installId_;
            }
            log_.Warning("The stored install id is damaged; a new one is made");
        }
        installId_ = NewGuid();
        // If storing fails, the new id still serves this run, and the next start will make
        // another.
        if (!dataFolder_.WriteText(kInstallIdFile, installId_ + "\n")) {
            log_.Error("The install id cannot be stored: " + dataFolder_.LastError());
        }
        return installId_;
    }
    installId_ = NewGuid();
    return installId_;
}

std::string DeviceInfo::NormalizeLocale(std::string_view raw) {
    // "de_DE.UTF-8@euro" is cut at the first '.' or '@' to "de_DE". "C.UTF-8" becomes "C" and so
    // "en".
    std::string s(raw.substr(0, raw.find_first_of(".@")));
    if (s.empty() || s == "C" || s == "POSIX")
        return "en";
    return s;
}

std::string DeviceInfo::LanguageCode() const {
    return locale_.substr(0, locale_.find_first_of("_-"));
}

std::string DeviceInfo::RegionCode() const {
    const auto sep = locale_.find_first_of("_-");
    return sep == std::string::npos ? std::string() : locale_.substr(sep + 1);
}

LocalTime DeviceInfo::Now() const {
    const double wall = clock_.WallMilliseconds();
    // Floor keeps the milliseconds from going negative before 1970: -250 ms gives second -1 and
    // millisecond 750, where truncation would give 0 and -250.
    const double seconds = std::floor(wall / 1000.0);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.millisecond = static_cast<int>(wall - seconds * 1000.0);
    lt.utcOffsetSeconds = static_cast<int>(tm.tm_gmtoff);
    lt.zoneAbbreviation = tm.tm_zone ? tm.tm_zone : "";
    return lt;
}

// Tries TZ, then /etc/timezone, then the link target of /etc/localtime, and takes the first that
// gives a name. For paths only the part after "zoneinfo/" counts:
// ":/usr/share/zoneinfo/Europe/Berlin" yields "Europe/Berlin".
std::string DeviceInfo::TimeZoneId() const {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string_view v(tz);
        if (v.front() == ':')
            v.remove_prefix(1);
        constexpr std::string_view kZoneInfo = "zoneinfo/";
        if (auto at = v.find(kZoneInfo); at != std::string_view::npos)
            v.remove_prefix(at + kZoneInfo.size());
        if (!v.empty())
            return std::string(v);
    }
    std::string text;
    std::string error;
    if (ReadFile("/etc/timezone", text, error, 4096)) {
        const std::string line = FirstLine(text);
        if (!line.empty())
            return line;
    }
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec) {
        const std::string s = target.string();
        constexpr std::string_view kZoneInfo = "zoneinfo/";
        if (auto at = s.find(kZoneInfo); at != std::string::npos)
            return s.substr(at + kZoneInfo.size());
    }
    return "UTC";
}

void DeviceInfo::BeginSession(Preferences& preferences) {
    const std::string stored = preferences.GetString(kSessionCountKey, "0");
    char* end = nullptr;
    const long previous = std::strtol(stored.c_str(), &end, 10);
    // Text after the number, a negative count or a huge one restarts the count at 1. The upper
    // bound also keeps the addition below within int.
    const bool valid = end && *end == '\0' && previous >= 0 && previous < 2000000000;
    sessionNumber_ = static_cast<int>(valid ? previous : 0) + 1;
    preferences.SetString(kSessionCountKey, std::to_string(sessionNumber_));
    // Saved at once, so the count does not depend on a later save.
    preferences.Save();
}

}  // namespace Korvane::Engine
