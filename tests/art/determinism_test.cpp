// The same generator must write the same bytes on every run: the resource tree is rebuilt
// on every machine and compared across builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "res_catalogue.h"

namespace velmora::art_test {
namespace {

// A file that cannot be opened gives an empty vector, just like an empty file, so the test checks
// that the counterpart exists before it compares.
std::vector<char> bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ArtDeterminism, ASecondRunWritesByteIdenticalPicturesAndSounds) {
  std::filesystem::path tool = std::filesystem::path(VELMORA_BINARY_DIR) / "tools" / "velmora-artgen";
  ASSERT_TRUE(std::filesystem::exists(tool));
  // The process id keeps test processes running side by side out of each other's output.
  std::filesystem::path out = std::filesystem::temp_directory_path() /
                              ("velmora-art-" + std::to_string(::getpid()));
  std::filesystem::remove_all(out);
  std::string cmd = "\"" + tool.string() + "\" --out \"" + out.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Counts the files compared, since an empty output folder would run the loop below zero times
  // and pass.
  int compared = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    std::filesystem::path rel = std::filesystem::relative(e.path(), out);
    SCOPED_TRACE(rel.string());
    ASSERT_TRUE(std::filesystem::exists(res_dir() / rel));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files' bytes, and the walk
    // goes on to the next file.
    EXPECT_TRUE(bytes_of(e.path()) == bytes_of(res_dir() / rel)) << "differs from res/";
    ++compared;
  }
  EXPECT_GT(compared, 30);
  std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace velmora::art_test
