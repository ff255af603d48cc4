// Writing a small file where the player may already have one: the old file is first kept as
// NAME.bak, so that nothing the player had is lost, and then the new one is written whole.
#pragma once

#include <filesystem>
#include <string>

enum class KeptWrite {
    Written,     // the new file stands; an old one is in NAME.bak
    OldNotKept,  // the old file could not be copied to NAME.bak: nothing was written
    NotWritten,  // the new file could not be written (the old one is as it was)
};

KeptWrite WriteKeepingOld(const std::filesystem::path& path, const std::string& text);
