/*
 * Reads whole files with a size limit and replaces files so that a reader sees the old content or
 * the new, not a mixture. A write goes to a temporary beside the target in StageFile,
 * CommitStagedFile renames it over the target, and SyncFolder then flushes the folder entry. The
 * order matters: the data must reach the disk before the name points to it. Failures are reported
 * as false with a text in error, except in SyncFolder, which is best effort.
 */
#include "engine/platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Korvane::Engine {

namespace {

std::string Quote(const std::filesystem::path& path) {
    std::string quoted;
    quoted.reserve(path.native().size() + 2);
    quoted += '"';
    quoted += path.native();
    quoted += '"';
    return quoted;
}

std::string Reason(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + Quote(path) + ": " + std::strerror(err);
}

// Owns one descriptor and closes it on scope exit, so the early returns below cannot leak it.
// Copying is deleted because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    int Close() {
        int result = 0;
        if (fd_ >= 0)
            result = ::close(fd_);
        // Forgetting the number makes a second Close, or the destructor after an explicit one, do
        // nothing. Otherwise it could close a descriptor that has since been reused.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

}  // namespace

// On failure out keeps its old content, since the data is collected in a local and moved over only
// at the end.
bool ReadFile(const std::filesystem::path& path, std::string& out, std::string& error, std::size_t maxBytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = Reason("Cannot open", path, errno);
        return false;
    }
    struct stat st {};
    // Inspects the open descriptor, not the path, so the checks apply to the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd.Get(), &st) != 0) {
        error = Reason("Cannot inspect", path, errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = Quote(path) + " is not a regular file";
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        error = Quote(path) + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = Reason("Cannot read", path, errno);
            return false;
        }
        if (n == 0)
            break;
        // Checked again because the file may grow after fstat reported its size.
        if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = Quote(path) + " is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    out = std::move(data);
    return true;
}

namespace {

// "save.json" gives "save.json.tmp". Staying in the same folder keeps both names on one file
// system, which rename needs. The fixed name lets staging and committing agree without passing it
// along.
std::filesystem::path TemporaryOf(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

}  // namespace

bool StageFile(const std::filesystem::path& path, std::string_view data, mode_t mode, std::string& error) {
    const std::filesystem::path temporary = TemporaryOf(path);
    // A temporary left by an interrupted save is stale; it never replaced the target.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        error = Reason("Cannot remove", temporary, errno);
        return false;
    }
    // O_EXCL insists on a new file and O_NOFOLLOW refuses a symbolic link, so the data cannot land
    // in something that already stands at this name.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.Get() < 0) {
        error = Reason("Cannot create", temporary, errno);
        return false;
    }
    const auto fail = [&](const std::string& what, const std::filesystem::path& p) {
        // Saved first, because close and unlink may overwrite errno and the message would then
        // give the wrong reason.
        const int err = errno;
        fd.Close();
        ::unlink(temporary.c_str());
        error = Reason(what, p, err);
        return false;
    };
    // The umask can only remove bits; this makes the mode exact.
    if (::fchmod(fd.Get(), mode) != 0)
        return fail("Cannot set the mode of", temporary);
    std::size_t written = 0;
    while (written < data.size()) {
        // write may accept only part: if 60 of 100 bytes are taken, the next pass sends the
        // remaining 40 from offset 60.
        const ssize_t n = ::write(fd.Get(), data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("Cannot write", temporary);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.Get()) != 0)
        return fail("Cannot flush", temporary);
    // Closed explicitly because close can still report a write error, which the destructor would
    // drop.
    if (fd.Close() != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        error = Reason("Cannot close", temporary, err);
        return false;
    }
    return true;
}

bool CommitStagedFile(const std::filesystem::path& path, std::string& error) {
    const std::filesystem::path temporary = TemporaryOf(path);
    // rename replaces an existing target in one step. If it fails, the target is untouched and the
    // temporary is removed.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        error = Reason("Cannot replace", path, err);
        return false;
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

// A bare name such as "a.txt" has no parent, and an empty path could not be opened, so "." stands
// for the working folder.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, mode_t mode,
                         std::string& error, const AtomicWriteHook& afterTemporaryWritten) {
    if (!StageFile(path, data, mode, error))
        return false;
    // The hook runs when the temporary is complete but the target still has its old content.
    if (afterTemporaryWritten)
        afterTemporaryWritten(TemporaryOf(path));
    if (!CommitStagedFile(path, error))
        return false;
    SyncFolder(FolderOf(path));
    return true;
}

bool EnsureDirectory(const std::filesystem::path& path, mode_t mode, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return true;
    // Only the last folder gets the given mode. Missing parents are created with default
    // permissions.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = "Cannot create " + Quote(path.parent_path()) + ": " + ec.message();
            return false;
        }
    }
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) {
        error = Reason("Cannot create", path, errno);
        return false;
    }
    return true;
}

}  // namespace Korvane::Engine
