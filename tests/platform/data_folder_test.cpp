// Where the player's data lives: the folder from --data-dir, or SDL's per-user folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/data_folder.h"
#include "temp_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Every test here hands DataFolder::open a folder name and an error string, then looks at both the
// returned object and the disk, because open makes directories as well as naming them. A result
// that tests false comes with text in error, so the successful cases print that text when they
// fail.
TEST(DataFolder, AGivenFolderIsCreatedWithItsParents) {
    test::TempFolder tmp;
    fs::path wanted = tmp.path() / "a" / "b" / "data";
    std::string error;
    auto folder = DataFolder::open(wanted.string(), error);
    ASSERT_TRUE(folder) << error;
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(folder->root(), wanted);
    EXPECT_EQ(folder->storePath(), wanted / "profile.sqlite");
    EXPECT_EQ(folder->logPath(), wanted / "velmora.log");
}

TEST(DataFolder, ARelativeFolderIsMadeAbsoluteAndATrailingSlashIsDropped) {
    test::TempFolder tmp;
    fs::path oldCwd = fs::current_path();
    fs::current_path(tmp.path());
    std::string error;
    auto folder = DataFolder::open("saves/", error);
    // The working directory belongs to the whole process, so it goes back before the first ASSERT,
    // which would leave the test early and strand later tests here.
    fs::current_path(oldCwd);
    ASSERT_TRUE(folder) << error;
    // The working directory reads back with symbolic links resolved, hence canonical on the
    // expected side.
    EXPECT_EQ(folder->root(), fs::canonical(tmp.path()) / "saves");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "saves"));
}

TEST(DataFolder, WithoutAFolderGivenThePerUserFolderUnderXdgDataHomeIsUsed) {
    test::TempFolder tmp;
    test::ScopedEnv xdg("XDG_DATA_HOME", tmp.path().c_str());
    std::string error;
    auto folder = DataFolder::open("", error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(folder->root(), tmp.path() / "Velmora" / "velmora");
    EXPECT_TRUE(fs::is_directory(folder->root()));
}

TEST(DataFolder, AFolderThatCannotBeMadeIsRefusedWithItsName) {
    test::TempFolder tmp;
    std::string plainFile = tmp.file("taken");
    test::writeWholeFile(plainFile, "not a folder");
    // Three refusals: the name is already a plain file, its parent is a plain file, and /proc
    // takes no new directories.
    const std::string refused[] = {plainFile, plainFile + "/inside", "/proc/self/velmora-data"};
    for (const auto& dir : refused) {
        SCOPED_TRACE(dir);
        std::string error;
        EXPECT_FALSE(DataFolder::open(dir, error));
        EXPECT_THAT(error, HasSubstr(dir));
    }
    EXPECT_EQ(test::readWholeFile(plainFile), "not a folder");
}

}  // namespace
}  // namespace velmora
