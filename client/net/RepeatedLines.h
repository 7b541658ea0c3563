#pragma once
// Collapses a flood of error lines: a hostile or broken server can make a line repeat for every
// frame it sends. The first few lines of a run of one line are written; the same line again
// within the window is only counted, and the count is written as one line ("... (repeated N more
// times)") when the window has passed or another line comes. Lines that differ (a number in each,
// two lines in turn) are capped too: past kWrittenPerWindow lines in one window the rest are only
// counted, and one line says how many were left out. Main thread only.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace Korvane::CxClient {

class RepeatedLines {
public:
    using Clock = std::chrono::steady_clock;
    using Writer = std::function<void(const std::string&)>;

    // Lines of one run written before counting starts.
    static constexpr std::size_t kWrittenPerRun = 3;
    // Lines of any text written in one window, counts included.
    static constexpr std::size_t kWrittenPerWindow = 20;

    explicit RepeatedLines(Clock::duration window = std::chrono::seconds(1)) : window_(window) {}

    void Write(const std::string& line, const Writer& write) {
        const Clock::time_point now = Clock::now();
        if (now - windowStart_ >= window_) {
            WriteLeftOut(write);
            windowStart_ = now;
            windowLines_ = 0;
        }
        if (line == last_ && now - runStart_ < window_) {
            if (++written_ <= kWrittenPerRun) {
                Emit(line, write);
            } else {
                ++repeats_;
            }
            return;
        }
        Flush(write);
        Emit(line, write);
        last_ = line;
        runStart_ = now;
        written_ = 1;
    }

    // Writes the count of the run so far, if any.
    void Flush(const Writer& write) {
        if (repeats_ > 0)
            Emit(last_ + " (repeated " + std::to_string(repeats_) + " more times)", write);
        repeats_ = 0;
        written_ = 0;
        last_.clear();
    }

    // Writes what is still counted and starts afresh, as if no line had come yet.
    void Finish(const Writer& write) {
        Flush(write);
        WriteLeftOut(write);
        windowStart_ = {};
        windowLines_ = 0;
    }

private:
    void Emit(const std::string& line, const Writer& write) {
        if (windowLines_ >= kWrittenPerWindow) {
            ++leftOut_;
            return;
        }
        ++windowLines_;
        write(line);
    }

    void WriteLeftOut(const Writer& write) {
        if (leftOut_ > 0)
            write(std::to_string(leftOut_) + " more error lines of this kind were left out");
        leftOut_ = 0;
    }

    Clock::duration window_;
    std::string last_;
    Clock::time_point runStart_{};
    std::size_t written_ = 0;
    std::size_t repeats_ = 0;
    Clock::time_point windowStart_{};
    std::size_t windowLines_ = 0;
    std::size_t leftOut_ = 0;
};

}  // namespace Korvane::CxClient
