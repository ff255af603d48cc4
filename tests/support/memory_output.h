// Test outputs that keep what is written in memory, for comparing exact bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/output_file.h"

class MemoryFile : public OutputFile {
public:
    bool Write(const char* data, std::size_t size) override {
        bytes.append(data, size);
        return true;
    }
    bool Finish() override { return true; }
    std::string bytes;
};

// The lines of written text that ends each line with CR LF, without their line ends. A last line
// left without CR LF is kept with "<no CR LF>" after it, so that a comparison shows the fault.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}
