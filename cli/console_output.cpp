// The commands' output: reports and messages, the --encoding of text and CSV, and the CSV taken
// whole and handed on as UTF-8 when that is asked for.
#include "cli/console_output.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "base/text.h"
#include "cli/options.h"
#include "cli/usage_text.h"

namespace cli {
namespace {

// The --encoding value that asks for UTF-8; the other one, cp932, is the default.
constexpr char kUtf8Encoding[] = "utf-8";
constexpr char kCp932Encoding[] = "cp932";

// Takes a whole CSV and hands it on as UTF-8 with a byte-order mark when it is finished.
class Utf8OutputFile : public OutputFile {
public:
    explicit Utf8OutputFile(OutputFile& target) : target_(target) {}
    explicit Utf8OutputFile(std::unique_ptr<OutputFile> owned)
        : owned_(std::move(owned)), target_(*owned_) {}

    bool Write(const char* data, std::size_t size) override {
        pending_.append(data, size);
        return true;
    }

    bool Finish() override {
        // Without the system's converter there is nothing to write but the byte-order mark.
        if (!CanConvertCp932()) return false;
        const std::string text = "\xEF\xBB\xBF" + Cp932ToUtf8(pending_);
        pending_.clear();
        return target_.Write(text.data(), text.size()) && target_.Finish();
    }

private:
    std::unique_ptr<OutputFile> owned_;
    OutputFile& target_;
    std::string pending_;
};

// The machine's file system, with every output written as UTF-8: a new file as well as a
// device or a pipe written directly.
class Utf8FileSystem : public OutputFileSystem {
public:
    explicit Utf8FileSystem(OutputFileSystem& files) : files_(files) {}
    OutputTarget OpenTarget(const PathChar* path) override {
        OutputTarget target = files_.OpenTarget(path);
        if (target.direct != nullptr) {
            target.direct = std::make_unique<Utf8OutputFile>(std::move(target.direct));
        }
        return target;
    }
    std::unique_ptr<OutputFile> CreateNew(const PathChar* path,
                                          const PathChar* replacing) override {
        std::unique_ptr<OutputFile> file = files_.CreateNew(path, replacing);
        if (file == nullptr) return nullptr;
        return std::make_unique<Utf8OutputFile>(std::move(file));
    }
    ReplaceOutcome Replace(const PathChar* from, const PathChar* to) override {
        return files_.Replace(from, to);
    }
    void Remove(const PathChar* path) override { files_.Remove(path); }

private:
    OutputFileSystem& files_;
};

}  // namespace

std::string ResultText(ResultCode code) {
    if (!CanConvertCp932()) {
        // The message itself is code page 932: name the code, and why there is no text.
        return "error " + std::to_string(static_cast<int>(code)) + " (" + kNoConverterText + ")";
    }
    char message[256];
    FormatResultMessage(code, message, sizeof message);
    return Cp932ToUtf8(message);
}

int Fail(CliConsole& console, ResultCode code) {
    console.Error("zelkor: " + ResultText(code));
    return kExitFailure;
}

int PrintReport(CliConsole& console, std::string_view utf8, int status) {
    if (console.Print(utf8)) return status;
    console.Error("zelkor: the output could not be written");
    return kExitFailure;
}

int PrintCp932Report(CliConsole& console, std::string_view cp932, int status) {
    if (!CanConvertCp932()) {
        console.Error(std::string("zelkor: ") + kNoConverterText);
        return kExitFailure;
    }
    return PrintReport(console, Cp932ToUtf8(cp932), status);
}

bool TextEncodingOk(const std::optional<std::string>& encoding, CliConsole& console) {
    if (!encoding) return true;
    if (*encoding == kUtf8Encoding) {
        console.TextAsUtf8();
        return true;
    }
    if (*encoding == kCp932Encoding) return true;
    console.Error("zelkor: --encoding " + Quoted(*encoding) + ": use cp932 or utf-8");
    return false;
}

int WriteList(CsvListSource& list, const std::optional<std::string>& output,
              const std::optional<std::string>& encoding, CliConsole& console) {
    const bool utf8 = encoding && *encoding == kUtf8Encoding;
    if (utf8 && !CanConvertCp932()) {
        console.Error(std::string("zelkor: --encoding utf-8: ") + kNoConverterText);
        return kExitFailure;
    }
    ResultCode code = ResultCode::Success;
    if (output) {
        const std::filesystem::path path = PathOf(*output);
        Utf8FileSystem utf8Files(SystemFileSystem());
        OutputFileSystem& files =
            utf8 ? static_cast<OutputFileSystem&>(utf8Files) : SystemFileSystem();
        code = ExportListToCsv(list, path.c_str(), files);
    } else if (utf8) {
        Utf8OutputFile out(console.Output());
        code = WriteCsv(list, out);
    } else {
        code = WriteCsv(list, console.Output());
    }
    if (code != ResultCode::Success) return Fail(console, code);
    return kExitSuccess;
}

std::string ConsoleOutputUsage() {
    return Utf8(
        u8"Messages and reports go to a terminal as its text; on Windows, redirected to a\n"
        u8"file or a pipe, they are written in the console's code page with CR LF, or as\n"
        u8"UTF-8 with --encoding utf-8 (status and check take it too).\n");
}

}  // namespace cli
