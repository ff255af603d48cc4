// A test's reader at the other end of a named pipe (POSIX).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

// The program at the other end of a pipe: it has the pipe open before the output starts and
// reads everything until the writer closes it.
class PipeReader {
public:
    explicit PipeReader(const std::filesystem::path& pipe)
        : fd_(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
          thread_([this] { Run(); }) {}
    ~PipeReader() {
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    std::string Received() {
        thread_.join();
        return received_;
    }

private:
    // Longer than any writer of these tests takes, in idle waits of a millisecond.
    static constexpr int kPatienceMilliseconds = 20000;

    void Run() {
        // Before the writer comes the pipe reads as ended; once it has been and gone, too.
        bool writerCame = false;
        int waited = 0;
        while (fd_ >= 0 && waited < kPatienceMilliseconds) {
            char buffer[65536];
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got > 0) {
                received_.append(buffer, static_cast<std::size_t>(got));
                writerCame = true;
                continue;
            }
            if (got == 0 && writerCame) return;
            if (got < 0) writerCame = true;  // the writer is there, nothing to read yet
            ::usleep(1000);
            ++waited;
        }
    }

    int fd_;
    std::string received_;
    std::thread thread_;
};
