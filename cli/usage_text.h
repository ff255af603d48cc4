// The layout of the usage text: its UTF-8 literals, and an entry's words in a column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// A UTF-8 literal of the usage text as the text the console takes.
inline std::string Utf8(const char8_t* text) {
    return std::string(reinterpret_cast<const char*>(text));
}

// One entry of the usage text: `term` indented by two spaces, then its `words` from `column` on,
// on the same line when the term leaves room and on the next line otherwise. A line break in
// `words` starts a line indented to `column` as well.
std::string UsageEntry(std::string_view term, std::string_view words, std::size_t column);

}  // namespace cli
