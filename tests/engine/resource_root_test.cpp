// Every file name is relative to the resource root, which start-up may move. The game finds
// its files from where its binary is: beside it in a build tree, under share/ when installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/resource_root.h"
#include "engine_fixture.h"
#include "platform/executable_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(ResourceRoot, StartsAtTheFilesBesideTheProgramAndCanBeMoved) {
    // The test binary sits in the build tree beside the res/ folder the art generator drew.
    EXPECT_EQ(resources::root(), (executableFolder() / "res").lexically_normal().string());
    testing::ResourceFolder files;  // moves the root for its lifetime
    files.writeText("psd/a.txt", "x");
    EXPECT_EQ(resources::fullPath("psd/a.txt"), (files.path() / "psd/a.txt").string());
    EXPECT_TRUE(resources::exists("psd/a.txt"));
    EXPECT_FALSE(resources::exists("psd/b.txt"));
    EXPECT_FALSE(resources::exists("psd"));  // a folder is not a file
    EXPECT_EQ(resources::fullPath("/etc/hostname"), "/etc/hostname");
}

// A throwaway prefix laid out like a build tree or an installed one.
class ProgramPrefix : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = fs::temp_directory_path() / ("velmora_prefix_" + std::to_string(::getpid()));
        fs::remove_all(prefix_);
        fs::create_directories(prefix_ / "bin");
    }
    void TearDown() override { fs::remove_all(prefix_); }
    fs::path prefix_;
};

TEST_F(ProgramPrefix, InstalledProgramReadsShareVelmoraUnderItsOwnPrefix) {
    fs::create_directories(prefix_ / "share/velmora");
    EXPECT_EQ(resources::findRoot(prefix_ / "bin"), (prefix_ / "share/velmora").string());
    // The trailing slash SDL gives a folder changes nothing.
    EXPECT_EQ(resources::findRoot((prefix_ / "bin").string() + "/"), (prefix_ / "share/velmora").string());
}

TEST_F(ProgramPrefix, BuildTreeResBesideTheProgramWinsOverAnInstalledCopy) {
    fs::create_directories(prefix_ / "share/velmora");
    fs::create_directories(prefix_ / "bin/res");
    EXPECT_EQ(resources::findRoot(prefix_ / "bin"), (prefix_ / "bin/res").string());
}

TEST_F(ProgramPrefix, WithoutEitherFolderFallsBackToResUnderTheWorkingFolder) {
    EXPECT_EQ(resources::findRoot(prefix_ / "bin"), "res");
    EXPECT_EQ(resources::findRoot({}), "res");
    // A file called res is not a resource folder.
    std::ofstream(prefix_ / "bin/res") << "x";
    EXPECT_EQ(resources::findRoot(prefix_ / "bin"), "res");
}

}  // namespace
}  // namespace velmora
