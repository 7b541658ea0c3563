/*
 * Builds each log line as one string and sends it one of two ways by level. The list, pair and
 * vector overloads only shape text; they end in calls of BaseLog, which drops empty texts, puts
 * the tag in front and chooses the route. Log and Warning lines go to the listeners of the static
 * OnLogReceived event, the one state shared here; the other levels go to the current engine's log,
 * or to stderr when there is none.
 */
#include "client/app/Logging.h"

#include <cstdio>

#include "engine/core/GameEngine.h"
#include "engine/render/Color.h"

namespace Korvane::Utility {

Log::ReceivedEvent Log::OnLogReceived;

// Passes the message on as given: tag and empty-text check belong to BaseLog, so a direct caller
// gets neither. Without listeners the message is dropped.
void Log::CallLogReceived(const std::string& message, const std::string& section, LogLevel level) {
    if (OnLogReceived.HasListeners())
        OnLogReceived.Invoke(message, section, level);
}

void Log::BaseLog(LogLevel level, std::string_view text, std::string_view section, Color /*color*/) {
    // Tests the text after callers have joined their prefix, so an empty item behind the prefix
    // "P: " still gives a line. Only exactly one space counts as blank; two spaces are logged.
    if (text.empty() || text == " ")
        return;
    std::string line = "[KLOG ";
    line += Engine::LogTypeName(level);
    line += ']';
    if (!section.empty()) {
        line += '[';
        line += section;
        line += ']';
    }
    line += ' ';
    line += text;
    // Returning here keeps these two levels out of the engine log and stderr, even when no
    // listener took the line.
    if (level == LogLevel::Warning || level == LogLevel::Log) {
        CallLogReceived(line, std::string(section), level);
        return;
    }
    // Looked up anew for each line, so no pointer is kept that could outlive the engine.
    if (Engine::GameEngine* engine = Engine::GameEngine::Current())
        engine->Log().Log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());  // before or after the engine's life
}

void Log::Items(LogLevel level, const std::vector<std::string>& items, bool oneLine,
                std::string_view prefixMessage, std::string_view section, Color color) {
    if (!oneLine) {
        // The string_view cast picks the plain BaseLog overload; a std::string would match the
        // template better and be copied once more by LogText. The joined temporary lives until the
        // call returns, so the view stays valid.
        for (const auto& item : items)
            BaseLog(level, std::string_view(std::string(prefixMessage) + item), section, color);
        return;
    }
    // Items "a" and "b" with prefix "P" give "P\na\nb" under one tag. An empty list leaves the
    // bare prefix, which BaseLog drops if that is empty too.
    std::string text(prefixMessage);
    for (const auto& item : items) {
        text += '\n';
        text += item;
    }
    BaseLog(level, std::string_view(text), section, color);
}

void Log::Print(const std::vector<std::string>& items, bool oneLine, std::string_view prefixMessage,
                std::string_view section, Color color) {
    Items(LogLevel::Log, items, oneLine, prefixMessage, section, color);
}

void Log::Warn(const std::vector<std::string>& items, bool oneLine, std::string_view prefixMessage,
               std::string_view section, Color color) {
    Items(LogLevel::Warning, items, oneLine, prefixMessage, section, color);
}

void Log::Error(const std::vector<std::string>& items, bool oneLine, std::string_view prefixMessage,
                std::string_view section) {
    Items(LogLevel::Error, items, oneLine, prefixMessage, section, Color::Red);
}

namespace {

// One line per pair, in the container's own order: prefix + "Key: [k], Value: [v]".
template <class Pairs>
void PrintPairs(const Pairs& pairs, std::string_view prefixMessage, std::string_view section, Color color) {
    for (const auto& [key, value] : pairs)
        Log::BaseLog(LogLevel::Log,
                     std::string_view(std::string(prefixMessage) + "Key: " + Log::Bracketize(key) +
                                      ", Value: " + Log::Bracketize(value)),
                     section, color);
}

}  // namespace

void Log::Print(const std::map<std::string, std::string>& dict, std::string_view prefixMessage,
                std::string_view section, Color color) {
    PrintPairs(dict, prefixMessage, section, color);
}

void Log::Print(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view prefixMessage,
                std::string_view section, Color color) {
    PrintPairs(pairs, prefixMessage, section, color);
}

void Log::Print(const CxShared::Dictionary<std::string, std::string>& dict, std::string_view prefixMessage,
                std::string_view section, Color color) {
    PrintPairs(dict, prefixMessage, section, color);
}

void Log::Components(LogLevel level, const char* const* names, const float* values, std::size_t count,
                     std::string_view additionalMessage, std::string_view objectNames,
                     std::string_view section, bool oneLine, Color color) {
    // With both texts empty this is a single space, which BaseLog drops, so the multi-line form
    // then starts directly with the first component.
    std::string header = Bracketize(additionalMessage) + " " + Bracketize(objectNames);
    if (oneLine) {
        std::string text = header;
        for (std::size_t i = 0; i < count; ++i) {
            // Values 1, 2.5 and 0 append " -> X: 1 | Y: 2.5 | Z: 0" to the header.
            text += i == 0 ? " -> " : " | ";
            text += names[i];
            text += ": ";
            text += LogText(values[i]);
        }
        BaseLog(level, std::string_view(text), section, color);
        return;
    }
    BaseLog(level, std::string_view(header), "", color);
    for (std::size_t i = 0; i < count; ++i)
        BaseLog(level, std::string_view(std::string(names[i]) + ": " + LogText(values[i])), section, color);
}

namespace {
constexpr const char* kXyz[] = {"X", "Y", "Z"};
constexpr const char* kRgba[] = {"R", "G", "B", "A"};
}  // namespace

void Log::Print(Engine::Vec3 v, std::string_view additionalMessage, std::string_view objectNames,
                std::string_view section, bool oneLine, Color color) {
    const float values[] = {v.x, v.y, v.z};
    Components(LogLevel::Log, kXyz, values, 3, additionalMessage, objectNames, section, oneLine, color);
}

void Log::Print(Engine::Vec2 v, std::string_view additionalMessage, std::string_view objectNames,
                std::string_view section, bool oneLine, Color color) {
    // Goes through the 3D form, so a 2D vector also prints "Z: 0".
    Print(Engine::Vec3{v.x, v.y, 0.0f}, additionalMessage, objectNames, section, oneLine, color);
}

void Log::Print(const Engine::GameObject& object, std::string_view additionalMessage,
                std::string_view objectNames, std::string_view section, bool oneLine, Color color) {
    Print(object.GetTransform().Position(), additionalMessage, objectNames, section, oneLine, color);
}

void Log::Print(const Engine::Color& c, std::string_view additionalMessage, std::string_view objectNames,
                std::string_view section, bool oneLine, Color color) {
    const float values[] = {c.r, c.g, c.b, c.a};
    Components(LogLevel::Log, kRgba, values, 4, additionalMessage, objectNames, section, oneLine, color);
}

void Log::Error(Engine::Vec3 v, std::string_view additionalMessage, std::string_view objectNames,
                std::string_view section, bool oneLine) {
    const float values[] = {v.x, v.y, v.z};
    Components(LogLevel::Error, kXyz, values, 3, additionalMessage, objectNames, section, oneLine,
               Color::Red);
}

void Log::Error(Engine::Vec2 v, std::string_view additionalMessage, std::string_view objectNames,
                std::string_view section, bool oneLine) {
    Error(Engine::Vec3{v.x, v.y, 0.0f}, additionalMessage, objectNames, section, oneLine);
}

std::string Log::Bracketize(std::string_view text) {
    // Empty text gives no "[]" at all, so a logged pair with an empty value prints as "Key: [k],
    // Value: ".
    if (text.empty())
        return {};
    return "[" + std::string(text) + "]";
}

std::string Log::Colorize(std::string_view text, std::string_view color) {
    return "<color=" + std::string(color) + ">" + std::string(text) + "</color>";
}

}  // namespace Korvane::Utility
