// The snapshot file's parser and writer: the header and each region checked against the bytes
// really there before any memory is taken, from a buffer or straight from the file.
#include "gamelink/snapshot.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "base/byte_reader.h"

namespace {

// Stores the low byte first by shifting, so the file reads the same whatever the byte order of the
// machine that wrote it: 0x00012345 becomes 45 23 01 00. `p` must have room for four bytes.
void PutWord(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Where the parser takes its bytes from: a buffer or an open file. `Remaining` is exact, so a
// region length can be checked against the bytes really there before any memory is taken.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Hands over exactly `size` bytes or returns false; there is no partial success to handle. The
    // parser gives up at the first false, so a source need not be usable after one.
    virtual bool Take(void* out, std::size_t size) = 0;
    virtual std::uint64_t Remaining() const = 0;
};

// Reads from memory the caller owns, which must outlive the source. A refused Take moves nothing,
// as the size is compared before the copy.
class BufferSource : public ByteSource {
public:
    BufferSource(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
    bool Take(void* out, std::size_t size) override {
        if (size > left_) return false;
        // The pointer may be null when the buffer is empty, and memcpy must not be given a null
        // pointer even for zero bytes.
        if (size > 0) std::memcpy(out, data_, size);
        data_ += size;
        left_ -= size;
        return true;
    }
    std::uint64_t Remaining() const override { return left_; }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

// Counts down from a size measured beforehand instead of asking the file, so `Remaining` is only
// as true as that measurement. This is why Take can still fail within the count, and why AtEnd
// exists.
class FileSource : public ByteSource {
public:
    FileSource(std::FILE* file, std::uint64_t size) : file_(file), left_(size) {}
    bool Take(void* out, std::size_t size) override {
        // The count is tested first, so bytes past the measured size are never read here. After a
        // short fread the file position may have moved while `left_` has not.
        if (size > left_ || std::fread(out, 1, size, file_) != size) return false;
        left_ -= size;
        return true;
    }
    std::uint64_t Remaining() const override { return left_; }
    // True when the file really ends where its size said it would.
    bool AtEnd() { return std::fgetc(file_) == EOF && !std::ferror(file_); }

private:
    // Borrowed: LoadSnapshot's FileCloser closes it.
    std::FILE* file_;
    std::uint64_t left_;
};

// The image ranges of a whole snapshot, read after its 72-byte head.
SnapshotStatus ParseImageRanges(ByteSource& source, std::vector<ImageRange>& ranges) {
    std::uint8_t countField[4];
    if (!source.Take(countField, sizeof countField)) return SnapshotStatus::Truncated;
    const std::uint32_t count = ByteReader(countField).U32(0);
    // Multiplied in 64 bits: a count of 0x20000000 needs 2^32 bytes, which would wrap to 0 in 32
    // bits and pass. The check also bounds the reserve below by what the source really holds.
    if (std::uint64_t{count} * 8 > source.Remaining()) return SnapshotStatus::Truncated;
    ranges.clear();
    ranges.reserve(count);
    for (std::uint32_t n = 0; n < count; ++n) {
        std::uint8_t range[8];
        if (!source.Take(range, sizeof range)) return SnapshotStatus::Truncated;
        const ImageRange r{ByteReader(range).U32(0), ByteReader(range).U32(4)};
        // Ends are exclusive, so ranges may touch: after 0x1000-0x2000 a range starting at 0x2000
        // is accepted and one starting at 0x1FFF is refused. An empty range (end equal to start)
        // is refused too.
        if (r.end <= r.start || (n > 0 && r.start < ranges.back().end)) {
            return SnapshotStatus::BadImageRanges;
        }
        ranges.push_back(r);
    }
    return SnapshotStatus::Ok;
}

// Works through the source strictly front to back, as it cannot seek, and gathers everything in
// locals. The caller's objects are assigned only after the last check, so each early return leaves
// them untouched.
SnapshotStatus Parse(ByteSource& source, ImageMemory& memory,
                     std::uint32_t (&addresses)[kGameValueCount], SnapshotImage* image) {
    // 76 - 4 = 72 bytes: magic, version and addresses. The word that follows is the region count
    // in version 1 but the image range count in version 2, so it can be read only once the version
    // is known.
    constexpr std::size_t kHeadSize = kSnapshotHeaderSize - 4;  // up to the first count
    std::uint8_t header[kHeadSize];
    if (!source.Take(header, sizeof header)) return SnapshotStatus::Truncated;
    if (std::memcmp(header, kSnapshotMagic, sizeof kSnapshotMagic) != 0) {
        return SnapshotStatus::BadMagic;
    }
    ByteReader fields(header);
    const std::uint32_t version = fields.U32(8);
    if (version != kSnapshotVersion && version != kWholeSnapshotVersion) {
        return SnapshotStatus::BadVersion;
    }
    const bool whole = version == kWholeSnapshotVersion;

    std::uint32_t readAddresses[kGameValueCount];
    // The addresses start behind the 8-byte magic and the 4-byte version: the first is at 12, the
    // fifteenth at 12 + 4 * 14 = 68, ending exactly at 72.
    for (int i = 0; i < kGameValueCount; ++i) readAddresses[i] = fields.U32(12 + 4 * i);
    SnapshotImage readImage;
    readImage.whole = whole;
    if (whole) {
        const SnapshotStatus ranges = ParseImageRanges(source, readImage.ranges);
        if (ranges != SnapshotStatus::Ok) return ranges;
    }
    std::uint8_t countField[4];
    if (!source.Take(countField, sizeof countField)) return SnapshotStatus::Truncated;
    const std::uint32_t regionCount = ByteReader(countField).U32(0);
    // Each region takes at least its 8-byte head and one byte.
    if (std::uint64_t{regionCount} * 9 > source.Remaining()) return SnapshotStatus::Truncated;
    const std::uint64_t maxMemory = whole ? kWholeSnapshotMaxMemory : kSnapshotMaxMemory;

    ImageMemory loaded;
    // 64 bits wide because a region may end at 2^32 itself: address 0xFFFFF000 with length 0x1000
    // is valid, and a 32-bit end would wrap to 0 and let any later region pass the order check.
    std::uint64_t previousEnd = 0;
    std::uint64_t total = 0;
    for (std::uint32_t n = 0; n < regionCount; ++n) {
        std::uint8_t head[8];
        if (!source.Take(head, sizeof head)) return SnapshotStatus::Truncated;
        ByteReader headFields(head);
        const std::uint32_t address = headFields.U32(0);
        const std::uint32_t length = headFields.U32(4);
        const std::uint64_t end = std::uint64_t{address} + length;
        if (length == 0) return SnapshotStatus::EmptyRegion;
        if (end > (std::uint64_t{1} << 32)) return SnapshotStatus::RegionPastEnd;
        // A region may start right where the one before it ended; only a lower address is refused.
        if (n > 0 && address < previousEnd) return SnapshotStatus::RegionsOutOfOrder;
        total += length;
        // Regions that passed the checks above cannot overlap, so their sum never exceeds 2^32. In
        // practice this limit therefore stops only version 1 files, at more than 1 GiB.
        if (total > maxMemory) return SnapshotStatus::TooLarge;
        if (length > source.Remaining()) return SnapshotStatus::Truncated;

        std::uint8_t* bytes = nullptr;
        try {
            bytes = loaded.Map(address, length);
        } catch (const std::bad_alloc&) {
            return SnapshotStatus::OutOfMemory;
        }
        // The checks above rule out every reason Map has to refuse.
        if (bytes == nullptr) return SnapshotStatus::RegionsOutOfOrder;
        // Fills the mapped bytes in place, without a second buffer. The length was checked against
        // `Remaining`, so this fails only for a file that shrank or could not be read after it was
        // measured.
        if (!source.Take(bytes, length)) return SnapshotStatus::Truncated;
        previousEnd = end;
    }
    if (source.Remaining() != 0) return SnapshotStatus::TrailingBytes;

    // From here on nothing is refused any more; the results are handed over together.
    memory = std::move(loaded);
    std::memcpy(addresses, readAddresses, sizeof readAddresses);
    if (image != nullptr) *image = std::move(readImage);
    return SnapshotStatus::Ok;
}

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
    // On Windows the path's native characters are wide, so the name goes through without
    // conversion. Binary mode matters there: text mode would turn CR LF pairs into LF and shift
    // all that follows.
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

// Closes the file on each way out of LoadSnapshot, exceptions included. It cannot be copied, since
// two owners would close the same file twice.
class FileCloser {
public:
    explicit FileCloser(std::FILE* file) : file_(file) {}
    ~FileCloser() {
        if (file_ != nullptr) std::fclose(file_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    std::FILE* file_;
};

// Everything before the first region: the header, and for a whole snapshot its image ranges.
std::vector<std::uint8_t> Header(const ImageMemory& memory,
                                 const std::uint32_t (&addresses)[kGameValueCount],
                                 const SnapshotImage* image) {
    // An image that is given but not marked whole counts as none: version 1 is written and its
    // ranges are left out.
    const bool whole = image != nullptr && image->whole;
    std::vector<std::uint8_t> header(kSnapshotHeaderSize - 4);
    std::memcpy(header.data(), kSnapshotMagic, sizeof kSnapshotMagic);
    PutWord(header.data() + 8, whole ? kWholeSnapshotVersion : kSnapshotVersion);
    for (int i = 0; i < kGameValueCount; ++i) PutWord(header.data() + 12 + 4 * i, addresses[i]);
    // Grown first, then written in place: copying a word in with insert made GCC 12's optimiser
    // warn of a write past the vector's old end (a false array-bounds warning in Release).
    const auto putWord = [&header](std::uint32_t value) {
        const std::size_t at = header.size();
        header.resize(at + 4);
        PutWord(header.data() + at, value);
    };
    if (whole) {
        putWord(static_cast<std::uint32_t>(image->ranges.size()));
        for (const ImageRange& r : image->ranges) {
            putWord(r.start);
            putWord(r.end);
        }
    }
    // The region count ends the header in both versions. Version 1 comes to 72 + 4 = 76 bytes; a
    // whole snapshot with two image ranges to 72 + 4 + 2 * 8 + 4 = 96.
    putWord(static_cast<std::uint32_t>(memory.Regions().size()));
    return header;
}

// Taking the array by reference holds callers to exactly eight bytes at compile time.
void RegionHead(const ImageMemory::Region& region, std::uint8_t (&head)[8]) {
    PutWord(head, region.address);
    PutWord(head + 4, static_cast<std::uint32_t>(region.bytes.size()));
}

}  // namespace

// Returns string literals, so the caller frees nothing. The switch has no default; a value outside
// the enumeration falls through to the last line.
const char* SnapshotStatusText(SnapshotStatus status) {
    switch (status) {
        case SnapshotStatus::Ok:
            return "snapshot read";
        case SnapshotStatus::OpenFailed:
            return "the snapshot file cannot be opened or read";
        case SnapshotStatus::WriteFailed:
            return "the snapshot file cannot be written";
        case SnapshotStatus::Truncated:
            return "the snapshot file is shorter than its header and regions say";
        case SnapshotStatus::BadMagic:
            return "not a snapshot file (wrong magic)";
        case SnapshotStatus::BadVersion:
            return "unknown snapshot version";
        case SnapshotStatus::EmptyRegion:
            return "the snapshot holds a region of length 0";
        case SnapshotStatus::RegionPastEnd:
            return "a snapshot region runs past the 32-bit address space";
        case SnapshotStatus::RegionsOutOfOrder:
            return "snapshot regions overlap or are not in ascending order";
        case SnapshotStatus::TrailingBytes:
            return "the snapshot file has bytes after its last region";
        case SnapshotStatus::TooLarge:
            return "the snapshot holds more memory than a game snapshot can";
        case SnapshotStatus::OutOfMemory:
            return "not enough memory for the snapshot";
        case SnapshotStatus::BadImageRanges:
            return "the snapshot's image ranges overlap, are not in ascending order or end "
                   "before they start";
    }
    return "unknown snapshot status";
}

SnapshotStatus ParseSnapshot(const std::uint8_t* data, std::size_t size, ImageMemory& memory,
                             std::uint32_t (&addresses)[kGameValueCount], SnapshotImage* image) {
    // Null data is read as an empty file whatever size came with it, and so ends as Truncated.
    if (data == nullptr) size = 0;
    BufferSource source(data, size);
    return Parse(source, memory, addresses, image);
}

SnapshotStatus LoadSnapshot(const std::filesystem::path& path, ImageMemory& memory,
                            std::uint32_t (&addresses)[kGameValueCount], SnapshotImage* image) {
    std::error_code error;
    // The overload with an error code reports a missing file without throwing. The size is needed
    // before parsing, as every length in the file is checked against it.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return SnapshotStatus::OpenFailed;
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) return SnapshotStatus::OpenFailed;
    FileCloser closer(file);
    FileSource source(file, size);
    // Parsed into locals, so that a file that changed while it was read replaces nothing.
    ImageMemory loaded;
    std::uint32_t loadedAddresses[kGameValueCount];
    SnapshotImage loadedImage;
    const SnapshotStatus status = Parse(source, loaded, loadedAddresses, &loadedImage);
    // A file that grew while it was read is not the file that was measured.
    if (status != SnapshotStatus::Ok) return status;
    // Parse has already found no bytes left, but only by the measured size. Reading one more byte
    // shows whether the file really stops there; a read error at this point also counts as a
    // failure.
    if (!source.AtEnd()) return SnapshotStatus::OpenFailed;
    memory = std::move(loaded);
    std::memcpy(addresses, loadedAddresses, sizeof loadedAddresses);
    if (image != nullptr) *image = std::move(loadedImage);
    return status;
}

// Builds the whole file in memory in the layout that SaveSnapshot writes piece by piece; a change
// to one must be made in the other. One 16-byte region in version 1 gives 76 + 8 + 16 = 100 bytes.
std::vector<std::uint8_t> SnapshotBytes(const ImageMemory& memory,
                                        const std::uint32_t (&addresses)[kGameValueCount],
                                        const SnapshotImage* image) {
    std::vector<std::uint8_t> bytes = Header(memory, addresses, image);
    for (const ImageMemory::Region& region : memory.Regions()) {
        std::uint8_t head[8];
        RegionHead(region, head);
        bytes.insert(bytes.end(), head, head + sizeof head);
        bytes.insert(bytes.end(), region.bytes.begin(), region.bytes.end());
    }
    return bytes;
}

SnapshotStatus SaveSnapshot(const std::filesystem::path& path, const ImageMemory& memory,
                            const std::uint32_t (&addresses)[kGameValueCount],
                            OutputFileSystem& files, const SnapshotImage* image) {
    // Nothing is written that the loader would refuse.
    const bool whole = image != nullptr && image->whole;
    std::uint64_t total = 0;
    for (const ImageMemory::Region& region : memory.Regions()) total += region.bytes.size();
    // The same limits as in Parse, and as there a total exactly at the limit is accepted.
    if (total > (whole ? kWholeSnapshotMaxMemory : kSnapshotMaxMemory)) {
        return SnapshotStatus::TooLarge;
    }

    // A file is written beside the target and moved over it only when complete, so a failed
    // save never destroys a snapshot that was there before.
    const OutputStatus status = WriteOutputFile(
        path.c_str(),
        [&memory, &addresses, image](OutputFile& out) {
            const std::vector<std::uint8_t> header = Header(memory, addresses, image);
            bool ok = out.Write(reinterpret_cast<const char*>(header.data()), header.size());
            for (const ImageMemory::Region& region : memory.Regions()) {
                // `ok` carries the first failed write out of the loop, so no later region is
                // written after a gap.
                if (!ok) break;
                std::uint8_t head[8];
                RegionHead(region, head);
                ok = out.Write(reinterpret_cast<const char*>(head), sizeof head) &&
                     out.Write(reinterpret_cast<const char*>(region.bytes.data()),
                               region.bytes.size());
            }
            // Finish is reached only when every write succeeded; otherwise the callback returns
            // false without calling it.
            return ok && out.Finish();
        },
        files);
    // Every outcome other than Written becomes WriteFailed; the finer reason is not passed on.
    return status == OutputStatus::Written ? SnapshotStatus::Ok : SnapshotStatus::WriteFailed;
}
