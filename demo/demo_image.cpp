// The simulated game's program image and a system DLL, for whole snapshots. The headers carry
// what a reader of them needs: the sections with their sizes and flags, the image's size, and the
// import directory and import address table among the data directories.
#include "demo/demo_image.h"

#include <cstring>

namespace demo {

namespace {

// Builds a program image and one DLL in two steps: DrawDemoImage settles every offset and size
// from random draws without touching memory, and MapDemoImage maps and fills both modules from
// that layout. Two optional choices travel inside the layout itself: a nonzero importBytes means
// the imports open .data instead of closing .rdata, and a nonzero bss means a section of its own.
// The import table in the image points into the DLL's code, so both have to be built from the same
// layout.
constexpr std::uint32_t kPage = 0x1000;
constexpr std::uint32_t kPeHeader = 0x80;
constexpr std::uint32_t kOptionalHeader = kPeHeader + 4 + 20;
constexpr std::uint32_t kOptionalHeaderBytes = 0xE0;
constexpr std::uint32_t kSectionTable = kOptionalHeader + kOptionalHeaderBytes;
constexpr std::uint32_t kImportedFunctions = 48;
constexpr std::uint32_t kDllBytes = 0x60000;
constexpr std::uint32_t kDllCode = 0x1000, kDllCodeBytes = 0x40000;
constexpr std::uint32_t kDllData = kDllCode + kDllCodeBytes, kDllDataBytes = 0x8000;

// Rounds up to whole pages: 0x1001 gives 0x2000, while 0 and exact multiples stay as they are.
std::uint32_t Pages(std::uint32_t n) {
    return (n + kPage - 1) / kPage * kPage;
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    std::memcpy(at, &value, 4);
}
void Put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

struct Section {
    const char* name;
    std::uint32_t rva, virtualBytes, rawBytes, flags;
};

// Writes only the fields that differ from zero, so the mapped memory has to start out as zeros.
// Offsets are relative to the module's start, except base. The first section must be the code,
// because its start becomes the entry point.
void WriteHeaders(std::uint8_t* image, std::uint32_t base, std::uint32_t imageBytes,
                  const Section* sections, std::uint32_t count, std::uint32_t imports,
                  std::uint32_t importBytes, std::uint32_t iat, std::uint32_t iatBytes, bool dll) {
    image[0] = 'M';
    image[1] = 'Z';
    Put32(image + 0x3C, kPeHeader);
    Put32(image + kPeHeader, 0x00004550);  // "PE\0\0"
    std::uint8_t* file = image + kPeHeader + 4;
    Put16(file, 0x14C);  // i386
    Put16(file + 2, count);
    Put16(file + 16, kOptionalHeaderBytes);
    Put16(file + 18, dll ? 0x2102 : 0x0103);  // executable, 32-bit; a DLL; relocations stripped
    std::uint8_t* optional = image + kOptionalHeader;
    Put16(optional, 0x10B);
    Put32(optional + 16, sections[0].rva);  // entry point
    Put32(optional + 28, base);
    Put32(optional + 32, kPage);
    Put32(optional + 36, 0x200);
    Put16(optional + 40, 5);  // operating system version
    Put32(optional + 56, imageBytes);
    Put32(optional + 60, kPage);
    Put16(optional + 68, 2);  // a program with windows
    Put32(optional + 92, 16);
    // The data directories start at offset 96 as pairs of address and size, 8 bytes each: entry 1
    // is the import directory, entry 12 the import address table. Sixteen of them end at 224,
    // which is kOptionalHeaderBytes.
    Put32(optional + 96 + 8 * 1, imports);
    Put32(optional + 96 + 8 * 1 + 4, importBytes);
    Put32(optional + 96 + 8 * 12, iat);
    Put32(optional + 96 + 8 * 12 + 4, iatBytes);
    std::uint32_t raw = kPage;
    for (std::uint32_t n = 0; n < count; ++n) {
        std::uint8_t* entry = image + kSectionTable + 40 * n;
        // Copied without a terminator into a field of 8 bytes, so a section name may have at most
        // 8 characters.
        std::memcpy(entry, sections[n].name, std::strlen(sections[n].name));
        Put32(entry + 8, sections[n].virtualBytes);
        Put32(entry + 12, sections[n].rva);
        Put32(entry + 16, sections[n].rawBytes);
        // File offsets run on from the end of the header page. A section without raw bytes gets
        // offset 0 and does not move the next one.
        Put32(entry + 20, sections[n].rawBytes != 0 ? raw : 0);
        Put32(entry + 36, sections[n].flags);
        raw += sections[n].rawBytes;
    }
}

// Code: bytes without a layout, with the entry points of functions every 16 bytes.
void FillCode(std::uint8_t* code, std::uint32_t bytes, std::uint32_t seed) {
    // A generator of its own keeps the code the same for a given seed, however many draws are made
    // elsewhere.
    DemoRandom random(seed ^ 0xC0DEu);
    for (std::uint32_t at = 0; at + 4 <= bytes; at += 4) Put32(code + at, random.Next());
    // Runs after the random fill and overwrites 3 bytes in every 16. Pointers drawn as multiples
    // of 16 from the start of the code therefore land on a function entry.
    for (std::uint32_t at = 0; at + 4 <= bytes; at += 16) {
        code[at] = 0x55;  // push ebp
        code[at + 1] = 0x8B;
        code[at + 2] = 0xEC;
    }
}

// The import directory with one DLL, its name, and the import address table of its functions.
void WriteImports(std::uint8_t* image, const DemoImageLayout& l, DemoRandom& random) {
    std::uint8_t* iat = image + l.importTable;
    // Stops one entry early: the 48th stays zero and ends the table. The second 20-byte descriptor
    // of the directory is left zero for the same reason, and the DLL's name follows it.
    for (std::uint32_t n = 0; n + 1 < kImportedFunctions; ++n) {
        Put32(iat + 4 * n, l.dll + kDllCode + 16 * random.Below(kDllCodeBytes / 16));
    }
    std::uint8_t* directory = image + l.imports;
    const std::uint32_t names = l.imports + 2 * 20;
    Put32(directory + 12, names);          // the DLL's name
    Put32(directory + 16, l.importTable);  // its import address table
    std::memcpy(image + names, "KERNEL32.dll", 13);
}

}  // namespace

// The order of the draws is part of the result: adding or moving one changes the layouts that
// existing seeds give. Text and read-only sizes are whole pages, so the sections after them start
// page-aligned without rounding.
DemoImageLayout DrawDemoImage(DemoRandom& random, std::uint32_t dataBytes, std::uint32_t bssBytes) {
    DemoImageLayout l;
    l.textBytes = 0x80000 + 0x10000 * random.Below(16);
    l.rdata = kPage + l.textBytes;
    l.rdataBytes = 0x20000 + 0x1000 * random.Below(32);
    l.data = l.rdata + l.rdataBytes;
    const bool merged = random.Percent(40);
    const std::uint32_t importBytes = 0x400;  // the IAT, the directory and the DLL's name
    l.importBytes = merged ? importBytes : 0;
    // The import area is 0x400 bytes: the address table takes the first 0xC0, and the directory
    // starts at 0x200 with the name at 0x228.
    const std::uint32_t imports = merged ? l.data : l.rdata + l.rdataBytes - importBytes;
    l.importTable = imports;
    l.importTableBytes = 4 * kImportedFunctions;
    l.imports = imports + 0x200;
    l.dataBytes = dataBytes;
    l.bssBytes = bssBytes;
    const std::uint32_t dataEnd = l.data + Pages(l.importBytes + dataBytes);
    const bool ownBss = random.Percent(40);
    l.bss = ownBss ? dataEnd : 0;
    // A separate .bss starts on a new page, a shared one directly behind the data. With no
    // imports, 0x1200 data bytes and 0x800 of bss, the static area takes 0x3000 bytes when
    // separate and 0x2000 when shared.
    const std::uint32_t staticEnd =
        ownBss ? dataEnd + Pages(bssBytes) : l.data + Pages(l.importBytes + dataBytes + bssBytes);
    l.rsrc = staticEnd;
    l.imageBytes = l.rsrc + 0x4000;
    // The steps of 0x100000 are larger than the DLL's 0x60000 bytes, and the highest base drawn is
    // 0x76F00000.
    l.dll = 0x75000000 + 0x100000 * random.Below(32);
    return l;
}

std::uint8_t* MapDemoImage(const DemoImageLayout& l, std::uint32_t base, std::uint32_t seed,
                           ImageMemory& memory) {
    std::uint8_t* image = memory.Map(base, l.imageBytes);
    std::uint8_t* dll = memory.Map(l.dll, kDllBytes);
    if (image == nullptr || dll == nullptr) return nullptr;
    const bool merged = l.importBytes != 0;
    const std::uint32_t staticBytes = l.importBytes + l.dataBytes;
    // The raw size of .data leaves out the bss even when both share the section, so its virtual
    // size can exceed what the file would hold. Raw bytes are rounded up to the file alignment:
    // 0x1250 becomes 0x1400.
    Section sections[5] = {
        {".text", kPage, l.textBytes, l.textBytes, 0x60000020u},
        {".rdata", l.rdata, l.rdataBytes, l.rdataBytes, 0x40000040u},
        {".data", l.data, l.bss != 0 ? staticBytes : staticBytes + l.bssBytes,
         (staticBytes + 0x1FF) / 0x200 * 0x200, 0xC0000040u},
        {".bss", l.bss, l.bssBytes, 0, 0xC0000080u},
        {".rsrc", l.rsrc, l.imageBytes - l.rsrc, l.imageBytes - l.rsrc, 0x40000040u},
    };
    // Without a .bss the resource section moves up into its slot, and only four entries are
    // written.
    if (l.bss == 0) sections[3] = sections[4];
    WriteHeaders(image, base, l.imageBytes, sections, l.bss != 0 ? 5 : 4, l.imports, 40,
                 l.importTable, l.importTableBytes, false);
    FillCode(image + kPage, l.textBytes, seed);
    // Read-only data: texts, and tables of virtual functions pointing into the code.
    DemoRandom random(seed ^ 0x0DA7Au);
    std::uint8_t* rdata = image + l.rdata;
    // When the imports close .rdata, the fill stops 0x400 bytes short, so that the entries
    // WriteImports leaves unwritten remain zero and still end the lists.
    for (std::uint32_t at = 0; at + 4 <= l.rdataBytes - (merged ? 0 : 0x400); at += 4) {
        const std::uint32_t kind = random.Below(4);
        Put32(rdata + at, kind == 0   ? base + kPage + 16 * random.Below(l.textBytes / 16)
                          : kind == 1 ? random.Below(256)
                          : kind == 2 ? 0
                                      : random.Next());
    }
    WriteImports(image, l, random);
    const char kResource[] = "WinningPost8 simulated for Zelkor";
    std::memcpy(image + l.rsrc, kResource, sizeof kResource);

    Section dllSections[2] = {
        {".text", kDllCode, kDllCodeBytes, kDllCodeBytes, 0x60000020u},
        {".data", kDllData, kDllDataBytes, kDllDataBytes, 0xC0000040u},
    };
    WriteHeaders(dll, l.dll, kDllBytes, dllSections, 2, 0, 0, 0, 0, true);
    FillCode(dll + kDllCode, kDllCodeBytes, seed ^ 0xD11u);
    // The DLL's own writable data: handles, flags, pointers into itself.
    for (std::uint32_t at = 0; at + 4 <= kDllDataBytes; at += 4) {
        // Kinds 2 to 4 all give zero, so about three words in five are blank. Pointers may fall
        // anywhere in the DLL's mapped range, its headers included.
        const std::uint32_t kind = random.Below(5);
        Put32(dll + kDllData + at, kind == 0   ? l.dll + 4 * random.Below(kDllBytes / 4)
                                   : kind == 1 ? random.Below(64)
                                               : 0);
    }
    // Only the program's image is returned; the DLL is reached through the memory at l.dll. The
    // static data past the imports has not been filled here.
    return image;
}

}  // namespace demo
