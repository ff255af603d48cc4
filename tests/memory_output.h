// Test outputs that keep what is written in memory, for comparing exact bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
