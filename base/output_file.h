// Writing an output file without changing what its target is: a regular file is replaced whole
// once the new contents are complete (keeping its permissions), a symbolic link stays a link and
// the file it names is the one replaced, a device or a pipe is written where it is, and a name
// of an open descriptor (/dev/stdout, /dev/fd/N) is written through that descriptor.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

// File names are UTF-8 natively and UTF-16 on Windows, as the system's own path type has them.
using PathChar = std::filesystem::path::value_type;
using PathString = std::filesystem::path::string_type;

// An output being written. Whatever is not finished is thrown away when it is destroyed.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // False when not every byte was written (a full disk, a lost device).
    virtual bool Write(const char* data, std::size_t size) = 0;
    // Pushes everything to the device and closes the output. False when that failed.
    virtual bool Finish() = 0;
};

// What a target path turned out to be when it was opened for writing.
enum class OutputTargetKind {
    Missing,      // nothing there yet: a new file is made under `path`
    RegularFile,  // a file that a new one replaces under `path`
    Direct,       // a device, a pipe, an open descriptor: written through `direct`, never replaced
    Refused,      // cannot be written: read-only, locked, a folder, a pipe nobody reads
};

// How a replace of a target by its finished temporary file ended. Whatever fails, one of the
// two copies, the old file or the new output, is kept.
enum class ReplaceOutcome {
    Replaced,       // the new output stands under the target's name
    NotReplaced,    // the target is as it was; the temporary file may go
    KeptTemporary,  // the target's name is empty and the old file could not be put back there:
                    // the old file and the new output both stay under their own names
};

struct OutputTarget {
    OutputTargetKind kind = OutputTargetKind::Refused;
    // Missing and RegularFile: the file that the path finally names, every symbolic link
    // followed, so that the links themselves stay as they are.
    PathString path;
    // Direct: the target itself, open for writing.
    std::unique_ptr<OutputFile> direct;
};

// The few file operations an output needs, so that tests can record them or make them fail.
class OutputFileSystem {
public:
    virtual ~OutputFileSystem() = default;
    // Opens `path` for writing without changing it and says what it is. Never waits for a
    // reader: a pipe that nobody reads is Refused.
    virtual OutputTarget OpenTarget(const PathChar* path) = 0;
    // Creates `path` as a new, empty file; null when it exists already or cannot be created.
    // `replacing` (null for a new output) is the file it will take the place of: the new file
    // gets that file's permission bits, and its owner where the process may set it.
    virtual std::unique_ptr<OutputFile> CreateNew(const PathChar* path,
                                                  const PathChar* replacing) = 0;
    // Moves `from` into the place of `to` in one step, replacing `to` if it exists and keeping
    // the attributes that the system keeps for a file it replaces.
    virtual ReplaceOutcome Replace(const PathChar* from, const PathChar* to) = 0;
    virtual void Remove(const PathChar* path) = 0;
};

// The machine's own file system.
OutputFileSystem& SystemFileSystem();

enum class OutputStatus {
    Written,
    OpenFailed,   // the target cannot be written, or no new file can be made beside it
    WriteFailed,  // a write, the final flush or the replacement failed
};

// Writes the whole output to `out` and finishes it; false when a write or the finish failed.
using OutputContent = std::function<bool(OutputFile& out)>;

// Writes what `content` produces to `path`. A regular file (or a missing one) gets a new
// temporary file beside it, which takes its place only once everything was written and
// flushed, so that a failed write (or an exception out of `content`) leaves the old file as it
// was and nothing behind. Anything else (a device, a pipe, an open descriptor) is written
// directly: it has nothing that could be kept.
OutputStatus WriteOutputFile(const PathChar* path, const OutputContent& content,
                             OutputFileSystem& files = SystemFileSystem());

// A name beside `target` for a file of the writer's own: the target's name, a random part and
// `extension` ("tmp", "bak"). Random, so that files left by a crash never block a later output.
PathString SiblingName(const PathString& target, const char* extension);

// The name of standard output on the command line ("-o -"), as in most command-line tools.
inline constexpr char kStandardOutputName[] = "-";
