/*
 * Formats engine messages and exceptions, echoes them and raises them to subscribers. Messages and
 * exceptions all pass through Write, which echoes on the calling thread and then either raises the
 * message directly or posts it to the main-thread queue. Exceptions become text first, with their
 * demangled type name ahead of their message.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/LogEcho.h"
#include "engine/core/MainThreadQueue.h"

namespace Korvane::Engine {

std::string_view LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

std::string ExceptionTypeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler returns malloc'ed memory, so it is released with free. On failure the pointer
    // is null, and the mangled name is used instead.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return name;
}

std::string ExceptionMessage(std::exception_ptr error) {
    if (!error)
        return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

namespace {

EchoLevel EchoLevelOf(LogType type, std::string_view message) {
    // The client's error lines reach this log at its plain level with their own level in the tag.
    if (message.starts_with("[KLOG ")) {
        // For "[KLOG Error] x" the name is compared from index 6 and "]" must follow at index 11.
        // Only the echo level changes; subscribers still get the type passed to Write.
        for (const LogType tagged : {LogType::Error, LogType::Assert, LogType::Exception, LogType::Warning}) {
            const std::string_view name = LogTypeName(tagged);
            if (message.substr(6, name.size()) == name && message.substr(6 + name.size(), 1) == "]") {
                type = tagged;
                break;
            }
        }
    }
    switch (type) {
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception:
            return EchoLevel::Error;
        case LogType::Warning:
            return EchoLevel::Warning;
        case LogType::Log:
            // The analytics stand-in's record of every call it was given is for debugging only.
            return message.starts_with("Analytics ") ? EchoLevel::Debug : EchoLevel::Info;
    }
    return EchoLevel::Info;
}

}  // namespace

EngineLog::EngineLog(std::shared_ptr<MainThreadQueue> mainThread) : mainThread_(std::move(mainThread)) {}

void EngineLog::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    if (echo_.load(std::memory_order_relaxed))
        EchoLine(EchoLevelOf(type, message), message);
    // Without a queue the message is raised on whichever thread wrote it.
    if (!mainThread_ || mainThread_->IsMainThread()) {
        Raise(type, message, stackTrace);
        return;
    }
    // The caller's views may be gone before the queue runs this, so both texts are copied.
    mainThread_->Post([this, type, text = std::string(message), trace = std::string(stackTrace)] {
        Raise(type, text, trace);
    });
}

bool EngineLog::Assert(bool condition, std::string_view message) {
    if (!condition)
        Write(LogType::Assert, message);
    return condition;
}

void EngineLog::Exception(const std::exception& error) {
    const std::string type = ExceptionTypeName(error);
    // A std::runtime_error holding "no file" is written as "std::runtime_error: no file", with the
    // type name alone as the trace.
    Write(LogType::Exception, type + ": " + error.what(), type);
}

// A null pointer writes nothing. The stored exception is rethrown to get at its object, and
// catching it by reference keeps the dynamic type for the name.
void EngineLog::Exception(std::exception_ptr error, std::string_view context) {
    if (!error)
        return;
    std::string prefix = context.empty() ? std::string() : std::string(context) + ": ";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const std::string type = ExceptionTypeName(e);
        Write(LogType::Exception, prefix + type + ": " + e.what(), type);
    } catch (...) {
        Write(LogType::Exception, prefix + "unknown exception", "unknown");
    }
}

void EngineLog::Raise(LogType type, std::string_view message, std::string_view trace) {
    MessageReceived.Invoke(message, trace, type);
}

}  // namespace Korvane::Engine
