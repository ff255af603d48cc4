// The old file copied to NAME.bak through the output writer, then the new one written the same
// way, each in full or not at all.
#include "base/kept_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "base/output_file.h"

namespace {

bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
    return WriteOutputFile(path.c_str(), [&text](OutputFile& out) {
               return out.Write(text.data(), text.size()) && out.Finish();
           }) == OutputStatus::Written;
}

}  // namespace

KeptWrite WriteKeepingOld(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        std::ifstream in(path, std::ios::binary);
        const std::string old((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        std::filesystem::path backup = path;
        backup += ".bak";
        if (in.bad() || !WriteWhole(backup, old)) return KeptWrite::OldNotKept;
    }
    return WriteWhole(path, text) ? KeptWrite::Written : KeptWrite::NotWritten;
}
