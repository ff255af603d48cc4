// The output writer: which file operations each kind of target gets, and, on the machine's own
// file system, that writing the CSV export or a snapshot never changes what the target is.
#include "base/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/memory_output.h"
#include "tests/support/sibling_names.h"
#include "tests/support/whole_file.h"

namespace fs = std::filesystem;

namespace {

// A path as the recording file system notes it, with the random part of the writer's own
// file names ("final.csv.~1a2b3c4d.tmp") written as N, so that calls can be compared.
std::string Name(const PathChar* path) {
    // The writer passes null as the file to replace when the target does not exist yet, and
    // fs::path must not be built from a null pointer, so that case gets a word of its own.
    if (path == nullptr) return "nothing";
    // generic_string() separates folders with '/', so the expected strings hold where the native
    // separator is a backslash too.
    return WithoutRandomPart(fs::path(path).generic_string());
}

// A file system that hands out one chosen target and records every call in order.
class RecordingFileSystem : public OutputFileSystem {
public:
    // The three settings fix one scenario: what the target is, whether each Write fails, and what
    // each Replace answers.
    RecordingFileSystem(OutputTargetKind kind, bool writesFail, ReplaceOutcome replace)
        : kind_(kind), writesFail_(writesFail), replace_(replace) {}

    // The path handed back differs from the one asked for, as if "link.csv" were a link to
    // "folder/final.csv". The recorded calls therefore show that the temporary file and the
    // replace go by the resolved path and not by the name the caller gave.
    OutputTarget OpenTarget(const PathChar* path) override {
        calls.push_back("open " + Name(path));
        OutputTarget target;
        target.kind = kind_;
        target.path = fs::path("folder/final.csv").native();
        // Only a Direct target arrives with an open file. For the other kinds `direct` stays
        // empty, and the writer has to ask for a file through CreateNew.
        if (kind_ == OutputTargetKind::Direct) target.direct = std::make_unique<File>(*this);
        return target;
    }
    // `replacing` goes into the record because it is the one thing that tells the creation for an
    // existing file from that for a missing one.
    std::unique_ptr<OutputFile> CreateNew(const PathChar* path,
                                          const PathChar* replacing) override {
        calls.push_back("create " + Name(path) + " in place of " + Name(replacing));
        return std::make_unique<File>(*this);
    }
    // Nothing is moved here. The record names the target first and the temporary file second, the
    // reverse of the parameter order.
    ReplaceOutcome Replace(const PathChar* from, const PathChar* to) override {
        calls.push_back("replace " + Name(to) + " by " + Name(from));
        return replace_;
    }
    void Remove(const PathChar* path) override { calls.push_back("remove " + Name(path)); }

    // Calls on the file system and on the files it hands out share this one list, which is what
    // makes their relative order visible.
    std::vector<std::string> calls;

private:
    // As a nested class it may read the owner's private writesFail_. It holds only a reference, so
    // a file must not outlive the file system that made it.
    class File : public OutputFile {
    public:
        explicit File(RecordingFileSystem& owner) : owner_(owner) {}
        bool Write(const char* data, std::size_t size) override {
            // The call is noted before the result is decided, so a failing write appears in the
            // list as well.
            owner_.calls.push_back("write " + std::string(data, size));
            return !owner_.writesFail_;
        }
        bool Finish() override {
            owner_.calls.push_back("finish");
            return true;
        }

    private:
        RecordingFileSystem& owner_;
    };

    OutputTargetKind kind_;
    bool writesFail_;
    ReplaceOutcome replace_;
};

// Each row is compared with the complete list of calls, so an extra, missing or reordered call
// fails just as a wrong status does.
TEST(OutputWriter, AFileIsReplacedWholeOnlyOnceCompleteAndAnythingElseIsWrittenWhereItIs) {
    using K = OutputTargetKind;
    using R = ReplaceOutcome;
    // "link.csv" appears in this call alone; the later ones use the path that OpenTarget returned.
    const std::string open = "open link.csv";
    const std::string create = "create folder/final.csv.~N.tmp in place of folder/final.csv";
    const std::string createNew = "create folder/final.csv.~N.tmp in place of nothing";
    const std::string replace = "replace folder/final.csv by folder/final.csv.~N.tmp";
    // Expected where the output did not replace the target and the old file is still in place.
    // After KeptTemporary it must be absent.
    const std::string remove = "remove folder/final.csv.~N.tmp";
    const struct {
        const char* what;
        K kind;
        bool writesFail;
        R replace;
        OutputStatus status;
        std::vector<std::string> calls;
    } cases[] = {
        {"a file",
         K::RegularFile,
         false,
         R::Replaced,
         OutputStatus::Written,
         {open, create, "write text", "finish", replace}},
        {"no file yet",
         K::Missing,
         false,
         R::Replaced,
         OutputStatus::Written,
         {open, createNew, "write text", "finish", replace}},
        {"a file on a full disk",
         K::RegularFile,
         true,
         R::Replaced,
         OutputStatus::WriteFailed,
         {open, create, "write text", remove}},
        {"a file that cannot be replaced",
         K::RegularFile,
         false,
         R::NotReplaced,
         OutputStatus::WriteFailed,
         {open, create, "write text", "finish", replace, remove}},
        // The old file could not be put back: the new output may be the only copy left.
        {"a file whose replace failed half-way",
         K::RegularFile,
         false,
         R::KeptTemporary,
         OutputStatus::WriteFailed,
         {open, create, "write text", "finish", replace}},
        // A device is never replaced, and never removed when a write to it fails.
        {"a device",
         K::Direct,
         false,
         R::Replaced,
         OutputStatus::Written,
         {open, "write text", "finish"}},
        {"a full device",
         K::Direct,
         true,
         R::Replaced,
         OutputStatus::WriteFailed,
         {open, "write text"}},
        {"a refused target", K::Refused, false, R::Replaced, OutputStatus::OpenFailed, {open}},
    };
    // A new file system for each row starts with an empty list, so no calls carry over from the
    // row before.
    for (const auto& c : cases) {
        RecordingFileSystem files(c.kind, c.writesFail, c.replace);
        // The && skips Finish after a failed Write, which is why the rows with writesFail have no
        // "finish" in their lists.
        const OutputStatus status = WriteOutputFile(
            fs::path("link.csv").c_str(),
            [](OutputFile& out) { return out.Write("text", 4) && out.Finish(); }, files);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(files.calls, c.calls) << c.what;
    }

    // A null path and an empty one are refused before the file system is asked, so not even an
    // "open" may be recorded.
    RecordingFileSystem files(K::RegularFile, false, R::Replaced);
    // Just the terminator, written as a number, so that it fits PathChar whatever its character
    // type is.
    const PathChar empty[] = {0};
    const auto content = [](OutputFile& out) { return out.Finish(); };
    EXPECT_EQ(WriteOutputFile(nullptr, content, files), OutputStatus::OpenFailed);
    EXPECT_EQ(WriteOutputFile(empty, content, files), OutputStatus::OpenFailed);
    EXPECT_TRUE(files.calls.empty());
}

TEST(OutputWriter, AnExceptionWhileWritingRemovesTheTemporaryFileAndLeavesTheTarget) {
    RecordingFileSystem files(OutputTargetKind::RegularFile, false, ReplaceOutcome::Replaced);
    // The exception has to reach the caller unchanged, after the writer has cleaned up; turning it
    // into a status would fail here.
    EXPECT_THROW(WriteOutputFile(
                     fs::path("link.csv").c_str(),
                     [](OutputFile& out) -> bool {
                         // Writing first puts data into the temporary file, so the exception
                         // strikes when there is something to clean up.
                         out.Write("half", 4);
                         throw std::runtime_error("out of memory");
                     },
                     files),
                 std::runtime_error);
    // Neither "finish" nor "replace" may appear: half an output must not take the place of the old
    // file.
    EXPECT_EQ(files.calls,
              (std::vector<std::string>{
                  "open link.csv", "create folder/final.csv.~N.tmp in place of folder/final.csv",
                  "write half", "remove folder/final.csv.~N.tmp"}));
}

}  // namespace

#ifndef _WIN32

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "gamelink/snapshot.h"
#include "pages/csv_export.h"
#include "tests/support/pipe_reader.h"

namespace {

// Longer than any output of these tests can take: past it, the writer is waiting for something.
// (The clocks come with <condition_variable>: <chrono> itself has a literal that code page 932
// cannot hold.)
constexpr std::chrono::seconds kHangLimit(20);

// The mode is set by a separate chmod because the mode a file is created with is cut down by the
// process's umask, while chmod sets exactly the bits given.
void Put(const fs::path& path, const std::string& bytes, mode_t mode) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its mode changes.
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

// Uses lstat, so a link is described itself instead of the file it names. The return type needs
// the word `struct` because a function called stat exists too.
struct stat Stat(const fs::path& path) {
    // Zeroed first, so that a failed lstat does not hand back whatever was on the stack.
    struct stat entry = {};
    ::lstat(path.c_str(), &entry);
    return entry;
}

// The mask keeps the permissions with the set-user-id, set-group-id and sticky bits, and drops the
// bits that give the file's type.
mode_t Mode(const fs::path& path) {
    return Stat(path).st_mode & 07777;
}

// What the link `link` names; "not a link" when it is none (any more).
std::string LinkText(const fs::path& link) {
    // With an error code, read_symlink reports a path that is no link without throwing, and the
    // caller gets a text to compare.
    std::error_code error;
    const fs::path text = fs::read_symlink(link, error);
    return error ? "not a link" : text.string();
}

// Lists everything below `dir`, folders included, so a temporary file left behind in a subfolder
// shows up as well.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // lexically_relative works on the text of the path alone. fs::relative would resolve links
        // first and list a link under the name of its target.
        names.push_back(entry.path().lexically_relative(dir).generic_string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a written list.
    std::sort(names.begin(), names.end());
    return names;
}

// Ends the test program when an output takes longer than any could, naming it, instead of
// leaving the whole test run waiting.
class HangGuard {
public:
    explicit HangGuard(std::string what)
        : what_(std::move(what)), thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              // The condition is tested before waiting and after each wake-up, so a finish that
              // comes before this thread starts to wait is not missed. The result is false only
              // when the limit has passed and done_ is still false.
              if (!doneChanged_.wait_for(lock, kHangLimit, [this] { return done_; })) {
                  std::fprintf(stderr, "the output to %s did not return\n", what_.c_str());
                  // The thread under test is stuck inside a blocking call and cannot report a
                  // failure itself, so ending the process is the way out.
                  std::abort();
              }
          }) {}
    // An output that returned in time ends the wait at once: the flag is set under the lock, the
    // lock is released so that the woken thread can take it, and the thread is joined. Destroying
    // a std::thread that is still joinable would terminate the program.
    ~HangGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        doneChanged_.notify_all();
        thread_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
    // Has to stay the last member. Members are constructed in the order of their declaration, and
    // the thread may use the name, the mutex, the condition variable and the flag as soon as it
    // starts.
    std::thread thread_;
};

// A list of many rows, so that the CSV is larger than a pipe holds at once.
class LongList : public CsvListSource {
public:
    int ColumnCount() override { return 3; }
    // 4000 rows of 3 columns make 12000 cells of eight characters and a number. Even at one byte a
    // character that is over 96000 bytes, more than the 65536 a Linux pipe holds by default, so
    // the writer has to wait for the reader part-way.
    int RowCount() override { return 4000; }
    void HeaderText(int column, std::string& text) override {
        text = "列" + std::to_string(column);
    }
    void CellText(int row, int column, std::string& text) override {
        // Numbers the cells without repeats, from 0 to 11999: row 1, column 2 gives 5. A piece of
        // output that is lost, doubled or out of place therefore changes the bytes.
        text = "アイネスフウジン" + std::to_string(row * 3 + column);
    }
};

// One way of writing an output: what it must write, and what it returns for each outcome.
struct Writer {
    const char* what;
    // The expected content, made once in memory and compared with what `write` puts into the real
    // target.
    std::string bytes;
    std::function<int(const fs::path&)> write;
    int written, openFailed, writeFailed;

    // Translates the table's common status into this writer's own result code, so that one table
    // of cases serves writers with different codes.
    int Expected(OutputStatus status) const {
        switch (status) {
            case OutputStatus::Written:
                return written;
            case OutputStatus::OpenFailed:
                return openFailed;
            case OutputStatus::WriteFailed:
                // Leaves the switch for the return below it. With no default label, a compiler can
                // warn when OutputStatus gains a value that is not handled here.
                break;
        }
        return writeFailed;
    }
};

// The expected bytes come from WriteCsv into memory, while `write` runs the whole export to a
// path, so the comparison covers what the file handling does to the content.
Writer CsvExport() {
    LongList list;
    MemoryFile csv;
    WriteCsv(list, csv);
    return {"the CSV export",
            csv.bytes,
            [](const fs::path& path) {
                // The list above is gone by the time this runs, so the export gets one of its own
                // with the same cells.
                LongList exported;
                return static_cast<int>(ExportListToCsv(exported, path.c_str()));
            },
            0,
            static_cast<int>(ResultCode::OutputOpenFailed),
            static_cast<int>(ResultCode::OutputWriteFailed)};
}

Writer SnapshotSave() {
    // Static because the returned function uses the memory and the addresses after SnapshotSave
    // has returned; as statics they need no capture.
    static ImageMemory memory;
    // Only the first entry is set and the rest are zero. 0x00401000 lies 4096 bytes into the
    // region mapped below, which runs from 0x00400000 for 100000 bytes.
    static std::uint32_t addresses[kGameValueCount] = {0x00401000};
    // The memory outlives the call, so the region is mapped and filled only while there is none.
    if (memory.Regions().empty()) {
        std::uint8_t* bytes = memory.Map(0x00400000, 100000);
        // The cast keeps the low eight bits: byte 36 is 252, and byte 37 is 259 - 256 = 3.
        for (std::uint32_t i = 0; i < 100000; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    }
    const std::vector<std::uint8_t> file = SnapshotBytes(memory, addresses);
    // Saving a snapshot has one code for a target that cannot be opened and for a failed write, so
    // the last two results are the same.
    return {"the snapshot save",
            std::string(file.begin(), file.end()),
            [](const fs::path& path) {
                return static_cast<int>(SaveSnapshot(path, memory, addresses));
            },
            static_cast<int>(SnapshotStatus::Ok),
            static_cast<int>(SnapshotStatus::WriteFailed),
            static_cast<int>(SnapshotStatus::WriteFailed)};
}

// Gives each test a folder of its own below the system's temporary folder and removes it with
// everything in it afterwards.
class OutputTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random number keeps test programs that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("zelkor-output-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // An immutable file cannot be deleted, not even by root, so the flag is cleared first or
        // remove_all would leave the folder behind. The error codes keep the clean-up from
        // throwing.
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
            // Pipes and devices are passed over, so the clean-up opens regular files only.
            if (entry.is_regular_file(ignored)) SetImmutable(entry.path(), false);
        }
        fs::remove_all(dir_, ignored);
    }

    // Makes a file that even a privileged process cannot open for writing: immutable where the
    // file system offers it (mode 0444 does not stop root), read-only for anyone else.
    static bool SetImmutable(const fs::path& path, bool on) {
        // Reading access is enough to get at the flags, which matters for a file of mode 0444.
        // O_NONBLOCK keeps the open from waiting.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // The flags are written only when the bit has to change. Clearing it on an ordinary file
        // therefore asks for no privilege and still counts as done.
        if (done && ((flags & FS_IMMUTABLE_FL) != 0) != on) {
            // Changes this one bit and writes the file's other flags back as they were read.
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        // False where the file system has no such flags or the process may not set them; the
        // read-only case is then skipped for root.
        return done;
    }

    fs::path dir_;
};

TEST_F(OutputTargetTest, EachKindOfTargetIsWrittenWithoutChangingWhatItIs) {
    // A device node of the machine's own null or full device, made here: /dev is never used.
    const auto device = [](const fs::path& path, unsigned minor) {
        // Making a device node needs privilege. The empty path returned on failure makes the loop
        // below skip the case. On Linux, major number 1 with minor 3 is the null device and with
        // minor 7 the full one.
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0 ? path : fs::path();
    };
    // Checks the type and the device number, so a regular file put in place of the node, or a
    // different node, is noticed.
    const auto isDevice = [](const fs::path& path, unsigned minor) {
        const struct stat entry = Stat(path);
        EXPECT_TRUE(S_ISCHR(entry.st_mode));
        EXPECT_EQ(entry.st_rdev, makedev(1, minor));
    };
    // The variables from here to `descriptor` carry what a case's `make` sets up over to its
    // `check`; both capture them by reference.
    std::unique_ptr<PipeReader> reader;
    uid_t owner = 0;
    int folders = 0;
    // A descriptor as a shell opens one for the command ("> file", ">> file"), and its name.
    int descriptor = -1;
    const auto openAs = [&descriptor](const fs::path& file, int flags, const std::string& first) {
        // `flags` makes the difference between the shell's two forms: O_APPEND for ">>", O_TRUNC
        // for ">".
        descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
        // Leaves the descriptor standing behind `first`, as if an earlier command had written
        // there. Writing to the -1 of a failed open fails too, so the result is -1 in both cases.
        if (::write(descriptor, first.data(), first.size()) < 0) descriptor = -1;
        return descriptor;
    };

    // `make` prepares the folder and returns the path to write to, `status` is the outcome common
    // to both writers, and `check` looks at the folder afterwards. Most checks end by listing all
    // names, which shows that no temporary file stayed behind.
    const struct {
        const char* what;
        std::function<fs::path(const fs::path& dir)> make;  // empty: not possible here
        OutputStatus status;
        std::function<void(const fs::path& dir, const std::string& bytes)> check;
    } cases[] = {
        // Files an earlier crash left beside the target, named as such files once were, do not
        // stop an output and are not touched.
        {"a file among leftovers of earlier outputs",
         [](const fs::path& dir) {
             for (int n = 0; n < 100; ++n) {
                 Put(dir / ("old.csv.~" + std::to_string(n) + ".tmp"), "left", 0600);
             }
             Put(dir / "old.csv", "old", 0644);
             return dir / "old.csv";
         },
         OutputStatus::Written,
         [](const fs::path& dir, const std::string& bytes) {
             EXPECT_EQ(ReadWholeFile(dir / "old.csv"), bytes);
             EXPECT_EQ(ReadWholeFile(dir / "old.csv.~99.tmp"), "left");
             // The 100 leftovers and the target itself: one more would be a new temporary file,
             // one fewer a leftover removed.
             EXPECT_EQ(Names(dir).size(), 101u);
         }},
        {"a missing file", [](const fs::path& dir) { return dir / "new.csv"; },
         OutputStatus::Written,
         [](const fs::path& dir, const std::string& bytes) {
             EXPECT_EQ(ReadWholeFile(dir / "new.csv"), bytes);
             EXPECT_EQ(Names(dir), std::vector<std::string>{"new.csv"});
         }},
        {"a file of mode 0640 and another owner",
         [&owner](const fs::path& dir) {
             Put(dir / "old.csv", "old", 0640);
             // Giving a file away needs privilege; without it the owner is simply the caller.
             const bool givenAway = ::chown((dir / "old.csv").c_str(), 1234, 1234) == 0;
             // Where chown is refused the file still belongs to the user who made it, so the check
             // holds with privilege and without.
             owner = givenAway ? 1234 : ::geteuid();
             return dir / "old.csv";
         },
         OutputStatus::Written,
         [&owner](const fs::path& dir, const std::string& bytes) {
             EXPECT_EQ(ReadWholeFile(dir / "old.csv"), bytes);
             // The output arrives as a new file that takes the old one's place, so mode and owner
             // have to be carried over to it. By itself it would have those of the writing
             // process.
             EXPECT_EQ(Mode(dir / "old.csv"), 0640u);
             EXPECT_EQ(Stat(dir / "old.csv").st_uid, owner);
             EXPECT_EQ(Names(dir), std::vector<std::string>{"old.csv"});
         }},
        {"a link to a file",
         [](const fs::path& dir) {
             Put(dir / "real.csv", "old", 0640);
             // A relative link counts from the folder the link is in, not from the current
             // directory of the test.
             fs::create_symlink("real.csv", dir / "link.csv");
             return dir / "link.csv";
         },
         OutputStatus::Written,
         [](const fs::path& dir, const std::string& bytes) {
             // Replacing the link itself would leave a regular file here and the old text in
             // real.csv.
             EXPECT_EQ(LinkText(dir / "link.csv"), "real.csv");
             EXPECT_EQ(ReadWholeFile(dir / "real.csv"), bytes);
             EXPECT_EQ(Mode(dir / "real.csv"), 0640u);
             EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.csv", "real.csv"}));
         }},
        {"a chain of links, relative and absolute, into another folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "data");
             Put(dir / "data" / "real.csv", "old", 0600);
             // The chain goes from first.csv by the relative "data/last" to a link inside `data`,
             // and from there by an absolute path to real.csv. Both kinds of step have to be
             // resolved, each from its own folder.
             fs::create_symlink(dir / "data" / "real.csv", dir / "data" / "last");
             fs::create_symlink("data/last", dir / "first.csv");
             return dir / "first.csv";
         },
         OutputStatus::Written,
         [](const fs::path& dir, const std::string& bytes) {
             EXPECT_EQ(LinkText(dir / "first.csv"), "data/last");
             EXPECT_EQ(LinkText(dir / "data" / "last"), (dir / "data" / "real.csv").string());
             EXPECT_EQ(ReadWholeFile(dir / "data" / "real.csv"), bytes);
             EXPECT_EQ(Mode(dir / "data" / "real.csv"), 0600u);
             EXPECT_EQ(Names(dir), (std::vector<std::string>{"data", "data/last", "data/real.csv",
                                                             "first.csv"}));
         }},
        {"a link naming no file yet",
         [](const fs::path& dir) {
             // The link dangles: the output has to create made.csv, the name it gives, and leave
             // the link in place.
             fs::create_symlink("made.csv", dir / "link.csv");
             return dir / "link.csv";
         },
         OutputStatus::Written,
         [](const fs::path& dir, const std::string& bytes) {
             EXPECT_EQ(LinkText(dir / "link.csv"), "made.csv");
             EXPECT_EQ(ReadWholeFile(dir / "made.csv"), bytes);
             EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.csv", "made.csv"}));
         }},
        {"a loop of links",
         [](const fs::path& dir) {
             // The two links name each other, so following them reaches no file. The writer has to
             // give up by itself; one that followed them for ever would be ended by the HangGuard.
             fs::create_symlink("b.csv", dir / "a.csv");
             fs::create_symlink("a.csv", dir / "b.csv");
             return dir / "a.csv";
         },
         OutputStatus::OpenFailed,
         [](const fs::path& dir, const std::string&) {
             EXPECT_EQ(LinkText(dir / "a.csv"), "b.csv");
             EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.csv", "b.csv"}));
         }},
        {"a null device", [&device](const fs::path& dir) { return device(dir / "null", 3); },
         OutputStatus::Written,
         [&isDevice](const fs::path& dir, const std::string&) {
             // The null device throws away what it is given, so there are no bytes to compare,
             // only the node to check.
             isDevice(dir / "null", 3);
             EXPECT_EQ(Names(dir), std::vector<std::string>{"null"});
         }},
        {"a full device", [&device](const fs::path& dir) { return device(dir / "full", 7); },
         OutputStatus::WriteFailed,
         [&isDevice](const fs::path& dir, const std::string&) {
             // Opening this device succeeds and each write to it fails for lack of space, hence
             // WriteFailed and not OpenFailed. The node must still be there after the failure.
             isDevice(dir / "full", 7);
             EXPECT_EQ(Names(dir), std::vector<std::string>{"full"});
         }},
        {"a pipe with a reader",
         [&reader](const fs::path& dir) {
             ::mkfifo((dir / "pipe").c_str(), 0600);
             // The reader has to be there before the output starts: a pipe without one is refused,
             // as the next case expects.
             reader = std::make_unique<PipeReader>(dir / "pipe");
             return dir / "pipe";
         },
         OutputStatus::Written,
         [&reader](const fs::path& dir, const std::string& bytes) {
             // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, far over
             // 90000 bytes for the CSV.
             EXPECT_TRUE(reader->Received() == bytes) << "the reader got other bytes";
             EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "pipe")));
             EXPECT_EQ(Names(dir), std::vector<std::string>{"pipe"});
         }},
        {"a pipe that nobody reads",
         [](const fs::path& dir) {
             ::mkfifo((dir / "pipe").c_str(), 0600);
             // A plain blocking open for writing would wait here until a reader came. The output
             // has to fail instead, and the HangGuard catches it if it waits.
             return dir / "pipe";
         },
         OutputStatus::OpenFailed,
         [](const fs::path& dir, const std::string&) {
             EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "pipe")));
             EXPECT_EQ(Names(dir), std::vector<std::string>{"pipe"});
         }},
        {"a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "taken.csv");
             return dir / "taken.csv";
         },
         OutputStatus::OpenFailed,
         [](const fs::path& dir, const std::string&) {
             EXPECT_TRUE(fs::is_directory(dir / "taken.csv"));
             EXPECT_EQ(Names(dir), std::vector<std::string>{"taken.csv"});
         }},
        {"a read-only file",
         [](const fs::path& dir) {
             Put(dir / "kept.csv", "kept", 0444);
             // The condition is the whole "not root, or made immutable". For an ordinary user mode
             // 0444 is enough and SetImmutable is not called; for root the case is skipped if the
             // flag cannot be set.
             return ::geteuid() != 0 || SetImmutable(dir / "kept.csv", true) ? dir / "kept.csv"
                                                                             : fs::path();
         },
         OutputStatus::OpenFailed,
         [](const fs::path& dir, const std::string&) {
             EXPECT_EQ(ReadWholeFile(dir / "kept.csv"), "kept");
             EXPECT_EQ(Names(dir), std::vector<std::string>{"kept.csv"});
         }},
        // Mode 0444 alone, which a privileged process could write: refused all the same.
        {"a file of mode 0444, for any user",
         [](const fs::path& dir) {
             // Root can open this file for writing, so trying to open it is not enough: the
             // refusal has to come from the mode. The case needs no skip for any user.
             Put(dir / "kept.csv", "kept", 0444);
             return dir / "kept.csv";
         },
         OutputStatus::OpenFailed,
         [](const fs::path& dir, const std::string&) {
             EXPECT_EQ(ReadWholeFile(dir / "kept.csv"), "kept");
             EXPECT_EQ(Mode(dir / "kept.csv"), 0444u);
             EXPECT_EQ(Names(dir), std::vector<std::string>{"kept.csv"});
         }},
        // "zelkor export ... -o /dev/stdout >> all.csv": the shell's descriptor appends.
        {"the name of a descriptor that appends",
         [&openAs](const fs::path& dir) {
             // The output runs in this same process, so the number in the path names this very
             // descriptor.
             const int fd = openAs(dir / "all.csv", O_APPEND, "precious\n");
             return fs::path("/dev/fd") / std::to_string(fd);
         },
         OutputStatus::Written,
         [](const fs::path& dir, const std::string& bytes) {
             // The earlier line must survive: replacing the file, or emptying it on opening, would
             // lose it.
             EXPECT_EQ(ReadWholeFile(dir / "all.csv"), "precious\n" + bytes);
             EXPECT_EQ(Names(dir), std::vector<std::string>{"all.csv"});
         }},
        // "{ echo hdr; zelkor ... -o /dev/stdout; echo tail; } > f.csv": written where the
        // descriptor stands, so that what comes after it follows.
        {"the name of a descriptor part-way into its file, through a link",
         [&openAs](const fs::path& dir) {
             // The descriptor stands at offset 4, behind "hdr\n". On Linux, opening such a name
             // anew starts at offset 0, which would write over the header.
             const int fd = openAs(dir / "f.csv", O_TRUNC, "hdr\n");
             fs::create_symlink(fs::path("/proc/self/fd") / std::to_string(fd), dir / "out.csv");
             return dir / "out.csv";
         },
         OutputStatus::Written,
         [&descriptor](const fs::path& dir, const std::string& bytes) {
             // Writes through the descriptor the shell would still hold. The text lands behind the
             // output only if the output moved this descriptor's own position.
             EXPECT_EQ(::write(descriptor, "tail\n", 5), 5);
             EXPECT_EQ(ReadWholeFile(dir / "f.csv"), "hdr\n" + bytes + "tail\n");
             // rfind with position 0 asks whether the text starts with the prefix; the
             // descriptor's number after it can differ from run to run.
             EXPECT_EQ(LinkText(dir / "out.csv").rfind("/proc/self/fd/", 0), 0u);
             EXPECT_EQ(Names(dir), (std::vector<std::string>{"f.csv", "out.csv"}));
         }},
        {"the name of a descriptor open only for reading",
         [&descriptor](const fs::path& dir) {
             // Mode 0644 would let the owner write to the file. The descriptor is open for reading
             // alone, and that has to decide.
             Put(dir / "in.csv", "input", 0644);
             descriptor = ::open((dir / "in.csv").c_str(), O_RDONLY | O_CLOEXEC);
             return fs::path("/dev/fd") / std::to_string(descriptor);
         },
         OutputStatus::OpenFailed,
         [](const fs::path& dir, const std::string&) {
             EXPECT_EQ(ReadWholeFile(dir / "in.csv"), "input");
             EXPECT_EQ(Names(dir), std::vector<std::string>{"in.csv"});
         }},
        {"the name of a descriptor that is not open",
         [](const fs::path&) { return fs::path("/proc/self/fd/987654"); }, OutputStatus::OpenFailed,
         [](const fs::path& dir, const std::string&) { EXPECT_TRUE(Names(dir).empty()); }},
    };

    // Both writers go through all the cases, each with its own expected bytes and result codes.
    for (const Writer& writer : {CsvExport(), SnapshotSave()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.what) + " to " + c.what);
            // The counter runs on across both writers, so each case starts in an empty folder and
            // Names sees that case's files alone.
            const fs::path dir = dir_ / std::to_string(++folders);
            fs::create_directory(dir);
            const fs::path target = c.make(dir);
            if (target.empty()) {
                // Reported as a line of output, not as a failure, because the machine or the
                // user's rights may rule a case out.
                std::printf("skipped %s: not possible for this process here\n", c.what);
            } else {
                int result = 0;
                {
                    // Lives only around the write, so the limit does not count the time of `make`
                    // and `check`, and its thread has ended before the check starts.
                    HangGuard guard(std::string(writer.what) + " to " + c.what);
                    result = writer.write(target);
                }
                EXPECT_EQ(result, writer.Expected(c.status));
                c.check(dir, writer.bytes);
            }
            // Ends what this case opened before the next begins. Setting the descriptor to -1
            // keeps a later round from closing the same number again, when it might belong to
            // another file.
            reader.reset();
            if (descriptor >= 0) ::close(descriptor);
            descriptor = -1;
        }
    }
}

}  // namespace

namespace {

// A user who may not give a file away keeps at least its group, where the user belongs to it,
// and with it the set-group-id bit; the set-user-id bit goes, as the file is now the user's.
TEST_F(OutputTargetTest, AnotherUsersFileKeepsItsGroupWhereOnlyItsOwnerCannotBeKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs privilege to act as another user";
    // Four different numbers, so the result tells where each id came from: 8765 as the file's
    // group would mean the writer's own group had been used.
    constexpr uid_t kOwner = 1234, kWriter = 5678;
    constexpr gid_t kFileGroup = 4321, kWriterGroup = 8765;
    // The folder is opened to everybody next, because the writer runs as another user and has to
    // create its temporary file in it.
    const fs::path file = dir_ / "shared.csv";
    ::chmod(dir_.c_str(), 0777);
    Put(file, "old", 0664);
    ASSERT_EQ(::chown(file.c_str(), kOwner, kFileGroup), 0);
    // Comes after chown, which can clear the set-user-id and set-group-id bits. 06664 is both of
    // these bits with 0664, and the group's write permission is what lets the writer replace the
    // file.
    ASSERT_EQ(::chmod(file.c_str(), 06664), 0);

    // A process that has given up root this way cannot take it back, so a child becomes the writer
    // while the parent stays privileged for the checks.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: its own group first, the file's group as a supplementary one.
        const gid_t groups[] = {kWriterGroup, kFileGroup};
        // The order matters: setgroups and setgid need the privilege that setuid gives up, so the
        // user id changes last. The chain stops at the first call that fails.
        const bool becameWriter =
            ::setgroups(2, groups) == 0 && ::setgid(kWriterGroup) == 0 && ::setuid(kWriter) == 0;
        LongList list;
        // A child that could not change its ids reports failure without exporting, as an export by
        // root would prove nothing here. It leaves by _exit, so the copied test program does not
        // go on to run tests or exit handlers.
        const bool written =
            becameWriter && ExportListToCsv(list, file.c_str()) == ResultCode::Success;
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only when the child ended normally, so WIFEXITED is asked first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the export failed";
    const struct stat entry = Stat(file);
    EXPECT_EQ(entry.st_uid, kWriter);
    EXPECT_EQ(entry.st_gid, kFileGroup);
    // 06664 without the set-user-id bit 04000 leaves 02664.
    EXPECT_EQ(entry.st_mode & 07777, 02664u);
    EXPECT_NE(ReadWholeFile(file), "old");
}

}  // namespace

#endif
