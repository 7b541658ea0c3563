#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Korvane::Engine {

class MainThreadQueue;

// The levels of the engine's log, with the values other code stores and compares.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view LogTypeName(LogType type);

// The engine's leveled log. Every message is echoed to standard error (unless switched off) and
// raised on MessageReceived on the main thread: a message written on another thread is echoed at
// once and raised at the start of the next frame.
class EngineLog {
public:
    explicit EngineLog(std::shared_ptr<MainThreadQueue> mainThread);

    void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
    void Error(std::string_view message) { Write(LogType::Error, message); }
    void Warning(std::string_view message) { Write(LogType::Warning, message); }
    void Log(std::string_view message) { Write(LogType::Log, message); }
    // Writes an Assert message when the condition does not hold; returns the condition.
    bool Assert(bool condition, std::string_view message);
    // The message is the exception's text; the trace names its type.
    void Exception(const std::exception& error);
    void Exception(std::exception_ptr error, std::string_view context = {});

    void SetEcho(bool echo) { echo_.store(echo, std::memory_order_relaxed); }

    // (message, stack trace, level), main thread only.
    Event<std::string_view, std::string_view, LogType> MessageReceived;

private:
    void Raise(LogType type, std::string_view message, std::string_view trace);

    std::shared_ptr<MainThreadQueue> mainThread_;
    std::mutex echoMutex_;
    std::atomic<bool> echo_{true};
};

// The demangled name of the dynamic type of an exception.
std::string ExceptionTypeName(const std::exception& error);
// The text of a stored exception, or a fixed text for one that is not a std::exception.
std::string ExceptionMessage(std::exception_ptr error);

}  // namespace Korvane::Engine
