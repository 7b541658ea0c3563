#pragma once
// Writes record files on a thread of its own, so no disk wait ever holds up the network thread.
// Each file is written whole or not at all (a temporary file, fsync, rename, fsync of the folder);
// the files pending at once are flushed in parallel and their folder once.
// A file submitted again before its turn is written once, with the newest text.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Korvane::CxServer {

class RecordWriter {
public:
    // Called on the writer's thread once the text (or a newer one) is on disk, or could not be written.
    using Done = std::function<void(bool written, const std::string& error)>;

    RecordWriter();
    // Writes everything submitted, then stops the thread.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void Submit(std::filesystem::path path, std::string text, Done done = {});
    // Waits until everything submitted before the call is on disk (or failed).
    void Flush();

    // Files written since the start (a coalesced submission counts once).
    std::uint64_t Written() const;

    // Holds the writing back while the returned token lives (submissions wait in the queue): lets
    // a test show that nothing else waits for the disk.
    std::shared_ptr<void> Hold();

private:
    struct Pending {
        std::string text;
        std::vector<Done> done;
    };
    void Run();
    // Returns how many of the batch's files were written; tells each its outcome.
    std::uint64_t WriteBatch(std::map<std::filesystem::path, Pending>& batch);

    static constexpr std::size_t kParallelStages = 8;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::filesystem::path, Pending> pending_;
    std::uint64_t submitted_ = 0;  // submissions so far
    std::uint64_t finished_ = 0;   // submissions written or failed
    std::uint64_t written_ = 0;
    int holds_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Korvane::CxServer
