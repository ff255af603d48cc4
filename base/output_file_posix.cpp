// The output writer's file operations on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/output_file.h"

namespace {

// More links in one chain than this is taken for a loop, as the system itself does.
constexpr int kMaxLinkHops = 40;

// Permission bits, set-id bits and the sticky bit: what a replaced file keeps of its mode.
constexpr mode_t kKeptModeBits = 07777;

// A file made for a new output gets what the process's umask leaves of this, as any new file.
constexpr mode_t kNewFileMode = 0666;

// Until it has the replaced file's owner and mode, a temporary file is the caller's alone.
constexpr mode_t kPrivateMode = 0600;

// The write permission bits of owner, group and others: a file with none of them is read-only,
// also for a privileged process that the system would let write it.
constexpr mode_t kAnyWriteBits = 0222;

// The folders whose entries name the process's own open descriptors, as their numbers.
constexpr const char* kDescriptorFolders[] = {"/dev/fd", "/proc/self/fd", "/proc/thread-self/fd"};

// The names of the three standard descriptors, where the system does not make them links.
constexpr struct {
    const char* name;
    int descriptor;
} kStandardStreams[] = {{"/dev/stdin", 0}, {"/dev/stdout", 1}, {"/dev/stderr", 2}};

class PosixOutputFile : public OutputFile {
public:
    // `sync`: flush to the device on Finish. A device or a pipe has nothing to flush (and
    // refuses fsync), so it is only closed.
    PosixOutputFile(int fd, bool sync) : fd_(fd), sync_(sync) {}
    ~PosixOutputFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;

    bool Write(const char* data, std::size_t size) override {
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    bool Finish() override {
        // The data must be on the device before the file replaces the old one.
        const bool synced = !sync_ || ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return synced && closed;
    }

private:
    int fd_;
    bool sync_;
};

// The folder part of `name` (up to its last slash) and the rest.
void SplitName(const std::string& name, std::string& folder, std::string& entry) {
    const std::string::size_type slash = name.rfind('/');
    folder = slash == std::string::npos ? "." : name.substr(0, slash == 0 ? 1 : slash);
    entry = slash == std::string::npos ? name : name.substr(slash + 1);
}

// A whole decimal number, as a descriptor's name is.
bool DescriptorNumber(const std::string& text, int& number) {
    if (text.empty() || text.size() > 9) return false;
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

// The real path of one of the descriptor folders of this process (/proc/self/fd is
// /proc/<pid>/fd, /dev/fd a link to it), so that any spelling of it is recognised.
bool IsDescriptorFolder(const std::string& folder) {
    char* real = ::realpath(folder.c_str(), nullptr);
    if (real == nullptr) return false;
    const std::string resolved = real;
    std::free(real);
    for (const char* known : kDescriptorFolders) {
        char* knownReal = ::realpath(known, nullptr);
        if (knownReal == nullptr) continue;
        const bool same = resolved == knownReal;
        std::free(knownReal);
        if (same) return true;
    }
    return false;
}

// The descriptor that `name` stands for: /dev/stdout, /dev/fd/N, /proc/self/fd/N and the like.
// Such a name is no file to replace: it is a way to reach a descriptor that the caller (the
// shell's ">>", say) opened, with its own position and its own appending.
bool NamedDescriptor(const std::string& name, int& descriptor) {
    for (const auto& stream : kStandardStreams) {
        if (name == stream.name) {
            descriptor = stream.descriptor;
            return true;
        }
    }
    std::string folder, entry;
    SplitName(name, folder, entry);
    int number = 0;
    if (!DescriptorNumber(entry, number) || !IsDescriptorFolder(folder)) return false;
    descriptor = number;
    return true;
}

// The name that `path` finally stands for: each symbolic link in turn replaced by what it
// names (relative to the link's own folder), up to a name that is not a link or names nothing,
// or up to the name of an open descriptor (then `descriptor` is set, -1 otherwise). False for a
// loop or a chain that cannot be read.
bool FinalName(const char* path, std::string& name, int& descriptor) {
    name = path;
    descriptor = -1;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        if (NamedDescriptor(name, descriptor)) return true;
        struct stat entry;
        if (::lstat(name.c_str(), &entry) != 0) return errno == ENOENT;
        if (!S_ISLNK(entry.st_mode)) return true;
        // Links in /proc report no size of their own, so there is always room for a full path.
        const std::size_t room =
            std::max(static_cast<std::size_t>(entry.st_size), static_cast<std::size_t>(PATH_MAX));
        std::string link(room + 1, '\0');
        const ssize_t length = ::readlink(name.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return false;
        link.resize(static_cast<std::size_t>(length));
        if (link[0] == '/') {
            name = link;
        } else {
            const std::string::size_type slash = name.rfind('/');
            name = slash == std::string::npos ? link : name.substr(0, slash + 1) + link;
        }
    }
    return false;
}

// The target for an open descriptor of this process: a copy of it, written where it stands and
// as it appends, never opened anew (which would start at the beginning of its file) nor replaced.
OutputTarget DescriptorTarget(int descriptor) {
    OutputTarget target;
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return target;
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return target;
    target.kind = OutputTargetKind::Direct;
    target.direct = std::make_unique<PosixOutputFile>(copy, false);
    return target;
}

class PosixFileSystem : public OutputFileSystem {
public:
    OutputTarget OpenTarget(const char* path) override {
        OutputTarget target;
        std::string name;
        int descriptor = -1;
        if (!FinalName(path, name, descriptor)) return target;
        if (descriptor >= 0) return DescriptorTarget(descriptor);
        // Non-blocking, so that a pipe without a reader fails instead of waiting for one; no
        // terminal becomes the process's controlling terminal by being written to.
        const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            // Nothing there (or a link that names nothing): the file to make is the one the
            // links name.
            if (errno == ENOENT) {
                target.kind = OutputTargetKind::Missing;
                target.path = name;
            }
            return target;
        }
        struct stat opened;
        if (::fstat(fd, &opened) != 0) {
            ::close(fd);
            return target;
        }
        if (!S_ISREG(opened.st_mode)) {
            // Written where it is; blocking again, so that a slow reader is waited for.
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
                ::close(fd);
                return target;
            }
            target.kind = OutputTargetKind::Direct;
            target.direct = std::make_unique<PosixOutputFile>(fd, false);
            return target;
        }
        ::close(fd);
        // A file that nobody may write is refused, also where privilege would let this process.
        if ((opened.st_mode & kAnyWriteBits) == 0) return target;
        // The name to replace must be the file that was opened: a link into /proc that names
        // an open file of another process rather than a path has no such name.
        struct stat named;
        if (::stat(name.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino) {
            return target;
        }
        target.kind = OutputTargetKind::RegularFile;
        target.path = name;
        return target;
    }

    std::unique_ptr<OutputFile> CreateNew(const char* path, const char* replacing) override {
        struct stat old;
        const bool keep = replacing != nullptr && ::stat(replacing, &old) == 0;
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              keep ? kPrivateMode : kNewFileMode);
        if (fd < 0) return nullptr;
        if (keep) {
            // The owner first: changing it clears the set-id bits that the mode then restores.
            // Only a privileged process may give a file away; otherwise the file stays the
            // caller's, and then it must not become set-user-id for the caller. The group is
            // kept on its own where the caller belongs to it, and so is set-group-id with it.
            // Both are kept where the file system can: one without owners and modes (FAT)
            // refuses them, and the output is written all the same.
            mode_t mode = old.st_mode & kKeptModeBits;
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                mode &= ~mode_t{S_ISUID};
                if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
                    mode &= ~mode_t{S_ISGID};
                }
            }
            (void)::fchmod(fd, mode);
        }
        return std::make_unique<PosixOutputFile>(fd, true);
    }

    // rename() replaces in one step: it either happened or changed nothing.
    ReplaceOutcome Replace(const char* from, const char* to) override {
        return std::rename(from, to) == 0 ? ReplaceOutcome::Replaced : ReplaceOutcome::NotReplaced;
    }

    void Remove(const char* path) override { ::unlink(path); }
};

}  // namespace

OutputFileSystem& SystemFileSystem() {
    static PosixFileSystem files;
    return files;
}
