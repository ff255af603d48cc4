// Saving a file where the player has one: every file the player had survives any number of
// saves, a failed save changes nothing on disk, an original that cannot be read is not replaced,
// and the same content is not written again.
#include "base/kept_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "tests/support/failing_file_system.h"
#include "tests/support/whole_file.h"

namespace fs = std::filesystem;

namespace {

// The system's steps, with the file system and the read of the old file replaceable.
class Steps : public KeptFileSteps {
public:
    explicit Steps(OutputFileSystem& files = SystemFileSystem()) : files_(files) {}
    OutputFileSystem& Files() override { return files_; }
    bool ReadWhole(const PathChar* path, std::string& content) override {
        const bool read = SystemKeptFileSteps().ReadWhole(path, content);
        if (!readFails) return read;
        content.resize(content.size() / 2);  // cut part-way, as a failing disk leaves it
        return false;
    }
    bool readFails = false;

private:
    OutputFileSystem& files_;
};

class KeptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("zelkor-kept-" + std::to_string(random()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    fs::path File(const std::string& name) const { return folder_ / name; }
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(File(name), std::ios::binary) << text;
    }
    // Every file of the folder with its content.
    std::map<std::string, std::string> Folder() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            files[entry.path().filename().string()] = ReadWholeFile(entry.path());
        }
        return files;
    }
    KeptWriteResult Save(const std::string& text, KeptFileSteps& steps = SystemKeptFileSteps()) {
        return WriteKeepingOld(File("Zelkor.dat").c_str(), text, steps);
    }

    fs::path folder_;
};

TEST_F(KeptFileTest, EverySaveKeepsTheFileBeforeItUnderTheFirstFreeBackupName) {
    // A new file: nothing to keep.
    const KeptWriteResult first = Save("A");
    EXPECT_EQ(first.outcome, KeptWrite::Written);
    EXPECT_TRUE(first.keptAs.empty());
    Put("Zelkor.dat", "the player's own");
    Put("Zelkor.dat.bak", "a backup the player made");

    const KeptWriteResult second = Save("B");
    EXPECT_EQ(second.outcome, KeptWrite::Written);
    EXPECT_EQ(fs::path(second.keptAs).filename(), "Zelkor.dat.bak2");
    const KeptWriteResult third = Save("C");
    EXPECT_EQ(third.outcome, KeptWrite::Written);
    EXPECT_EQ(fs::path(third.keptAs).filename(), "Zelkor.dat.bak3");
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{
                            {"Zelkor.dat", "C"},
                            {"Zelkor.dat.bak", "a backup the player made"},
                            {"Zelkor.dat.bak2", "the player's own"},
                            {"Zelkor.dat.bak3", "B"},
                        }));

    // The same content again: nothing is written, and no backup is used up.
    const auto written = fs::last_write_time(File("Zelkor.dat"));
    EXPECT_EQ(Save("C").outcome, KeptWrite::Unchanged);
    EXPECT_EQ(fs::last_write_time(File("Zelkor.dat")), written);
    EXPECT_EQ(Folder().size(), 4u);
}

// Whatever step fails, the folder is as it was before the save.
TEST_F(KeptFileTest, AFailedSaveChangesNothingOnDisk) {
    const struct {
        const char* name;
        KeptWrite outcome;
        FailingFileSystem::Step step;  // which step of the files fails
        bool readFails;                // the old file cannot be read to its end
    } cases[] = {
        {"the old file cannot be read", KeptWrite::OldUnreadable, FailingFileSystem::FinishFails,
         true},
        {"the backup cannot be written", KeptWrite::OldNotKept, FailingFileSystem::FinishFails,
         false},
        {"the new file cannot replace the old", KeptWrite::NotWritten,
         FailingFileSystem::ReplaceFails, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Put("Zelkor.dat", "the player's own");
        Put("Zelkor.dat.bak", "an older backup");
        const auto before = Folder();
        // A failing step takes no effect unless the files' step is the one used; the read fails
        // before any file is touched.
        FailingFileSystem files(c.step, 0);
        Steps steps(c.readFails ? SystemFileSystem() : static_cast<OutputFileSystem&>(files));
        steps.readFails = c.readFails;
        const KeptWriteResult result = Save("new", steps);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_TRUE(result.keptAs.empty());
        EXPECT_EQ(Folder(), before);
    }
}

#ifndef _WIN32
TEST_F(KeptFileTest, AFileThatMayNotBeWrittenIsRefusedWithNothingChanged) {
    Put("Zelkor.dat", "the player's own");
    fs::permissions(File("Zelkor.dat"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(Save("new").outcome, KeptWrite::NotWritten);
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"Zelkor.dat", "the player's own"}}));
}
#endif

TEST(KeptFileNames, BackupsCountOnFromTheFirstAndLongPathsShowWithoutTheirPrefix) {
    const PathString file = fs::path("Zelkor.dat").native();
    EXPECT_EQ(fs::path(BackupName(file, 1)), fs::path("Zelkor.dat.bak"));
    EXPECT_EQ(fs::path(BackupName(file, 2)), fs::path("Zelkor.dat.bak2"));
    EXPECT_EQ(fs::path(BackupName(file, 12)), fs::path("Zelkor.dat.bak12"));
    const auto shown = [](const char* text) {
        return fs::path(ShownPath(fs::path(text).native())).string();
    };
    EXPECT_EQ(shown("\\\\?\\C:\\Games\\Zelkor.dat.bak"), "C:\\Games\\Zelkor.dat.bak");
    EXPECT_EQ(shown("\\\\?\\UNC\\server\\share\\Zelkor.dat"), "\\\\server\\share\\Zelkor.dat");
    EXPECT_EQ(shown("/home/player/Zelkor.dat"), "/home/player/Zelkor.dat");
}

}  // namespace
