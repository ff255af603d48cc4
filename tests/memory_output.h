// Test outputs that keep what is written in memory, for comparing exact bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pages/csv_export.h"

class MemoryFile : public OutputFile {
public:
    bool Write(const char* data, std::size_t size) override {
        bytes.append(data, size);
        return true;
    }
    bool Finish() override { return true; }
    std::string bytes;
};
