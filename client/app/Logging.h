#pragma once

#include <charconv>
#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "shared/Dictionary.h"

namespace Korvane::Engine {
class GameObject;
struct Color;
}  // namespace Korvane::Engine

namespace Korvane::Utility {

// The levels are the engine's log types (same values, same names in the line tag).
using LogLevel = Engine::LogType;

// Colour hints of the log calls. They never change the text of a line.
enum class Color {
    White = 0,
    Red = 1,
    Blue = 2,
    Green = 3,
    Yellow = 4,
    Grey = 5,
    Cyan = 6,
    Orange = 7,
    Brown = 8,
    Black = 9,
    Darkblue = 10,
    Lightblue = 11,
    Lime = 12,
    Magenta = 13,
    Maroon = 14,
    Navy = 15,
    Olive = 16,
    Purple = 17,
    Silver = 18,
    Teal = 19
};

// The text form of a logged value: strings as they are, numbers in their shortest round-trip form
// ("2", "1.5"), bools as "True"/"False", anything else through a ToString() member.
template <class T>
std::string LogText(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_enum_v<D>) {
        return std::to_string(static_cast<std::underlying_type_t<D>>(value));
    } else if constexpr (std::is_arithmetic_v<D>) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else {
        return value.ToString();
    }
}

// The client's log. Every call gives at most one line per message: "[KLOG <level>][<section>] <text>"
// (no section brackets for an empty section). Log and Warning lines only reach OnLogReceived (the
// stored client log keeps them); Error, Assert and Exception lines go to the engine's log at its
// plain level, from where the stored client log picks them up. Main thread only.
class Log {
public:
    // (line, section, level).
    using ReceivedEvent = Engine::Event<const std::string&, const std::string&, LogLevel>;
    static ReceivedEvent OnLogReceived;

    static void Initialize() {}
    static void CallLogReceived(const std::string& message, const std::string& section, LogLevel level);

    // The core: drops an empty text or a single space; the colour is not used.
    static void BaseLog(LogLevel level, std::string_view text, std::string_view section, Color color);
    template <class M>
    static void BaseLog(LogLevel level, const M& message, std::string_view section,
                        Color color = Color::White) {
        BaseLog(level, std::string_view(LogText(message)), section, color);
    }
    template <class M>
    static void BaseLog(LogLevel level, const M& message, std::string_view prefixMessage,
                        std::string_view section, Color color) {
        BaseLog(level, std::string_view(std::string(prefixMessage) + LogText(message)), section, color);
    }

    template <class M>
    static void Print(const M& message) {
        BaseLog(LogLevel::Log, message, "", Color::White);
    }
    template <class M>
    static void Print(const M& message, std::string_view section, Color color = Color::White) {
        BaseLog(LogLevel::Log, message, section, color);
    }
    template <class M>
    static void Print(const M& message, std::string_view prefixMessage, std::string_view section,
                      Color color) {
        BaseLog(LogLevel::Log, message, prefixMessage, section, color);
    }
    template <class M>
    static void Warn(const M& message, std::string_view section) {
        BaseLog(LogLevel::Warning, message, section, Color::White);
    }
    template <class M>
    static void Warn(const M& message, std::string_view prefixMessage, std::string_view section,
                     Color color) {
        BaseLog(LogLevel::Warning, message, prefixMessage, section, color);
    }
    template <class M>
    static void Error(const M& message, std::string_view section) {
        BaseLog(LogLevel::Error, message, section, Color::Red);
    }
    template <class M>
    static void Error(const M& message, std::string_view additionalMessage, std::string_view section) {
        BaseLog(LogLevel::Error, std::string_view(LogText(message) + std::string(additionalMessage)), section,
                Color::Red);
    }

    // Lists: one line per item (prefix + item), or with oneLine one line: prefix, then "\n" + item for
    // every item.
    static void Print(const std::vector<std::string>& items, bool oneLine, std::string_view prefixMessage,
                      std::string_view section, Color color = Color::White);
    static void Warn(const std::vector<std::string>& items, bool oneLine, std::string_view prefixMessage,
                     std::string_view section, Color color = Color::White);
    static void Error(const std::vector<std::string>& items, bool oneLine, std::string_view prefixMessage,
                      std::string_view section);
    // One line per pair, in the map's order: prefix + "Key: [k], Value: [v]".
    static void Print(const std::map<std::string, std::string>& dict, std::string_view prefixMessage,
                      std::string_view section, Color color = Color::White);
    static void Print(const std::vector<std::pair<std::string, std::string>>& pairs,
                      std::string_view prefixMessage, std::string_view section, Color color = Color::White);
    static void Print(const CxShared::Dictionary<std::string, std::string>& dict,
                      std::string_view prefixMessage, std::string_view section, Color color = Color::White);

    // Coordinates. oneLine: "[additional] [names] -> X: x | Y: y | Z: z"; otherwise a header line
    // "[additional] [names]" without section, then "X: x", "Y: y", "Z: z" with the section.
    static void Print(Engine::Vec3 v, std::string_view additionalMessage, std::string_view objectNames,
                      std::string_view section, bool oneLine, Color color = Color::White);
    static void Print(Engine::Vec2 v, std::string_view additionalMessage, std::string_view objectNames,
                      std::string_view section, bool oneLine, Color color = Color::White);
    // The object's world position.
    static void Print(const Engine::GameObject& object, std::string_view additionalMessage,
                      std::string_view objectNames, std::string_view section, bool oneLine,
                      Color color = Color::White);
    // "R: ", "G: ", "B: ", "A: ".
    static void Print(const Engine::Color& c, std::string_view additionalMessage,
                      std::string_view objectNames, std::string_view section, bool oneLine,
                      Color color = Color::White);
    static void Error(Engine::Vec3 v, std::string_view additionalMessage, std::string_view objectNames,
                      std::string_view section, bool oneLine);
    static void Error(Engine::Vec2 v, std::string_view additionalMessage, std::string_view objectNames,
                      std::string_view section, bool oneLine);

    // Text helpers of the rich-text labels.
    static std::string Bracketize(std::string_view text);
    static std::string Boldize(std::string_view text) { return std::string(text); }
    static std::string Colorize(std::string_view text, Color, bool /*hex*/ = false) {
        return std::string(text);
    }
    static std::string Colorize(int value, Color, bool /*hex*/ = false) { return LogText(value); }
    static std::string Colorize(float value, Color, bool /*hex*/ = false) { return LogText(value); }
    static std::string Colorize(std::string_view text, std::string_view color);

private:
    static void Items(LogLevel level, const std::vector<std::string>& items, bool oneLine,
                      std::string_view prefixMessage, std::string_view section, Color color);
    static void Components(LogLevel level, const char* const* names, const float* values, std::size_t count,
                           std::string_view additionalMessage, std::string_view objectNames,
                           std::string_view section, bool oneLine, Color color);
};

}  // namespace Korvane::Utility
