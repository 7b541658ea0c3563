#pragma once

#include <string>

namespace Korvane::Engine {

class IClock;
class DataFolder;
class EngineLog;
class Preferences;
struct EngineOptions;

// A moment of the wall clock in the device's time zone.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int utcOffsetSeconds = 0;
    std::string zoneAbbreviation;  // "CET"
};

// What the game may ask about the device: a stable install id, the display's refresh rate, the
// locale, the local time and the time zone, and how many times the application has started.
class DeviceInfo {
public:
    DeviceInfo(const IClock& clock, DataFolder& dataFolder, EngineLog& log, const EngineOptions& options);

    // A random identifier in the form 8-4-4-4-12 of lower-case hex digits, made on the first start
    // and kept in the data folder ("install-id"); without a data folder it lasts one run.
    const std::string& InstallId();
    static std::string NewGuid();

    float RefreshRate() const { return refreshRate_; }
    void SetRefreshRate(float hz) { refreshRate_ = hz; }

    // "en_US" from "en_US.UTF-8"; "en" for the C locale.
    const std::string& Locale() const { return locale_; }
    std::string LanguageCode() const;
    std::string RegionCode() const;
    static std::string NormalizeLocale(std::string_view raw);

    LocalTime Now() const;
    // The IANA name, as in "Europe/Berlin"; "UTC" when the system does not say.
    std::string TimeZoneId() const;

    // The count of starts, this one included, kept in the preferences.
    int SessionNumber() const { return sessionNumber_; }
    void BeginSession(Preferences& preferences);

    static constexpr const char* kSessionCountKey = "EngineSessionCount";
    static constexpr const char* kInstallIdFile = "install-id";

private:
    const IClock& clock_;
    DataFolder& dataFolder_;
    EngineLog& log_;
    std::string installId_;
    float refreshRate_;
    std::string locale_;
    int sessionNumber_ = 0;
};

}  // namespace Korvane::Engine
