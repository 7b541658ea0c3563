#include "server/RecordWriter.h"

#include "engine/platform/FileIo.h"
#include "server/ServerLog.h"

namespace Korvane::CxServer {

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
    return std::shared_ptr<void>(nullptr, [this](void*) {
        {
            std::lock_guard released(mutex_);
            --holds_;
        }
        wake_.notify_all();
    });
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
        const std::uint64_t covered = submitted_;
        lock.unlock();
        std::uint64_t written = 0;
        for (auto& [path, entry] : batch) {
            std::string error;
            const bool ok = Engine::WriteFileAtomically(path, entry.text, 0600, error);
            if (ok)
                ++written;
            else
                ServerLog::Info("Could not write {}: {}", path.filename().string(), error);
            for (const Done& done : entry.done)
                done(ok, error);
        }
        lock.lock();
        written_ += written;
        finished_ = covered;
        idle_.notify_all();
    }
}

}  // namespace Korvane::CxServer
