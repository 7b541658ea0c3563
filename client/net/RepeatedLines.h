#pragma once
// Collapses a flood of one error line: a hostile or broken server can make the same line repeat
// for every frame it sends. The first few lines of a run are written; the same line again within
// the window is only counted, and the count is written as one line ("... (repeated N more
// times)") when the window has passed or another line comes. Main thread only.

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

    explicit RepeatedLines(Clock::duration window = std::chrono::seconds(1)) : window_(window) {}

    void Write(const std::string& line, const Writer& write) {
        const Clock::time_point now = Clock::now();
        if (line == last_ && now - runStart_ < window_) {
            if (++written_ <= kWrittenPerRun) {
                write(line);
            } else {
                ++repeats_;
            }
            return;
        }
        Flush(write);
        write(line);
        last_ = line;
        runStart_ = now;
        written_ = 1;
    }

    // Writes the count of the run so far, if any.
    void Flush(const Writer& write) {
        if (repeats_ > 0)
            write(last_ + " (repeated " + std::to_string(repeats_) + " more times)");
        repeats_ = 0;
        written_ = 0;
        last_.clear();
    }

private:
    Clock::duration window_;
    std::string last_;
    Clock::time_point runStart_{};
    std::size_t written_ = 0;
    std::size_t repeats_ = 0;
};

}  // namespace Korvane::CxClient
