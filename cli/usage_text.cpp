// The layout of a usage entry: the term, then its words in their column.
#include "cli/usage_text.h"

namespace cli {
namespace {

// How far a term is indented from the start of its line.
constexpr std::size_t kTermIndent = 2;

}  // namespace

std::string UsageEntry(std::string_view term, std::string_view words, std::size_t column) {
    std::string text(kTermIndent, ' ');
    text += term;
    if (text.size() < column) {
        text.append(column - text.size(), ' ');
    } else {
        text += '\n';
        text.append(column, ' ');
    }
    for (char c : words) {
        text += c;
        if (c == '\n') text.append(column, ' ');
    }
    text += '\n';
    return text;
}

}  // namespace cli
