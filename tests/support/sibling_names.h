// The output writer's own file names ("final.csv.~1a2b3c4d.tmp") with their random part written
// as N, so that tests can compare the names a file system was asked for.
#pragma once

#include <cctype>
#include <string>

inline std::string WithoutRandomPart(std::string name) {
    constexpr std::size_t kRandomDigits = 8;
    for (std::size_t at = name.find(".~"); at != std::string::npos; at = name.find(".~", at + 1)) {
        const std::size_t digits = at + 2;
        if (digits + kRandomDigits >= name.size() || name[digits + kRandomDigits] != '.') continue;
        bool hex = true;
        for (std::size_t i = 0; i < kRandomDigits; ++i) {
            hex = hex && std::isxdigit(static_cast<unsigned char>(name[digits + i])) != 0;
        }
        if (hex) name.replace(digits, kRandomDigits, "N");
    }
    return name;
}
