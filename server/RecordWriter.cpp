/*
 * Submit queues text by path under the mutex; one thread swaps out the whole queue, writes it with
 * the mutex released and then wakes those waiting in Flush. Counting submissions rather than files
 * lets Flush compare two numbers: the total it saw on entry and the total the last finished batch
 * covered. Completion callbacks run on that thread before the finished count moves, so a callback
 * may submit again but would wait forever in Flush.
 */
#include "server/RecordWriter.h"

#include "engine/platform/FileIo.h"
#include "server/ServerLog.h"

#include <algorithm>
#include <atomic>
#include <set>

namespace Korvane::CxServer {

// thread_ is declared last, so the mutex, conditions and counters that Run uses are already built
// when it starts.
RecordWriter::RecordWriter() : thread_([this] { Run(); }) {}

RecordWriter::~RecordWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RecordWriter::Submit(std::filesystem::path path, std::string text, Done done) {
    {
        std::lock_guard lock(mutex_);
        // A path already queued keeps its one entry: the text is replaced, the callbacks add up,
        // and submitted_ still rises with the call.
        Pending& entry = pending_[std::move(path)];
        entry.text = std::move(text);
        if (done)
            entry.done.push_back(std::move(done));
        ++submitted_;
    }
    wake_.notify_one();
}

void RecordWriter::Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = submitted_;
    idle_.wait(lock, [&] { return finished_ >= target; });
}

std::uint64_t RecordWriter::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::shared_ptr<void> RecordWriter::Hold() {
    std::lock_guard lock(mutex_);
    ++holds_;
    // A shared_ptr runs its deleter even for a null pointer, so the last copy of the token lowers
    // holds_. It must go before the writer does, as Run cannot finish while held.
    return std::shared_ptr<void>(nullptr, [this](void*) {
        {
            std::lock_guard released(mutex_);
            --holds_;
        }
        wake_.notify_all();
    });
}

std::uint64_t RecordWriter::WriteBatch(std::map<std::filesystem::path, Pending>& batch) {
    struct File {
        const std::filesystem::path* path;
        Pending* entry;
        bool ok = false;
        std::string error;
    };
    if (batch.empty())
        return 0;
    std::vector<File> files;
    files.reserve(batch.size());
    for (auto& [path, entry] : batch)
        files.push_back({&path, &entry});

    // Each file's flush waits on the disk; flushes issued together are committed together, so a
    // batch of many players costs a few disk waits rather than one per player.
    std::atomic<std::size_t> next{0};
    const auto stage = [&] {
        for (std::size_t at = next++; at < files.size(); at = next++) {
            File& file = files[at];
            file.ok = Engine::StageFile(*file.path, file.entry->text, 0600, file.error);
        }
    };
    // This thread stages too, so 3 files need 2 helpers and 20 files need 7. An empty batch has
    // already returned, so the subtraction cannot wrap.
    const std::size_t helpers = std::min<std::size_t>(kParallelStages, files.size()) - 1;
    std::vector<std::thread> stagers;
    stagers.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i)
        stagers.emplace_back(stage);
    stage();
    for (std::thread& stager : stagers)
        stager.join();

    std::set<std::filesystem::path> folders;
    for (File& file : files) {
        if (file.ok)
            file.ok = Engine::CommitStagedFile(*file.path, file.error);
        if (file.ok)
            folders.insert(Engine::FolderOf(*file.path));
    }
    for (const std::filesystem::path& folder : folders)
        Engine::SyncFolder(folder);

    std::uint64_t written = 0;
    for (File& file : files) {
        if (file.ok)
            ++written;
        else
            ServerLog::Info("Could not write {}: {}", file.path->filename().string(), file.error);
        for (const Done& done : file.entry->done)
            done(file.ok, file.error);
    }
    return written;
}

void RecordWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return (stopping_ || !pending_.empty()) && holds_ == 0; });
        if (pending_.empty())
            return;  // stopping, and everything is written
        // Take every pending file at once; submissions made meanwhile wait for the next round.
        std::map<std::filesystem::path, Pending> batch;
        batch.swap(pending_);
        // Read under the same lock as the swap, so it covers exactly the submissions in this batch
        // and earlier ones.
        const std::uint64_t covered = submitted_;
        lock.unlock();
        const std::uint64_t written = WriteBatch(batch);
        lock.lock();
        written_ += written;
        finished_ = covered;
        idle_.notify_all();
    }
}

}  // namespace Korvane::CxServer
