// Loading a snapshot named on the command line, with the message of a file that cannot be read.
#include "cli/snapshot_file.h"

#include "cli/options.h"

namespace cli {

bool LoadSnapshotFile(const std::string& file, ImageMemory& memory,
                      std::uint32_t (&addresses)[kGameValueCount], CliConsole& console,
                      SnapshotImage* image) {
    const SnapshotStatus status = LoadSnapshot(PathOf(file), memory, addresses, image);
    if (status == SnapshotStatus::Ok) return true;
    console.Error("zelkor: " + file + ": " + SnapshotStatusText(status));
    return false;
}

}  // namespace cli
