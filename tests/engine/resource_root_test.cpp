// Every file name is relative to the resource root, which start-up may move.
#include <gtest/gtest.h>

#include "engine/resource_root.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

TEST(ResourceRoot, StartsAtTheBuildsResourcesAndCanBeMoved) {
#ifdef VELMORA_DEFAULT_RES_DIR
    EXPECT_EQ(resources::root(), VELMORA_DEFAULT_RES_DIR);
#endif
    testing::ResourceFolder files;  // moves the root for its lifetime
    files.writeText("psd/a.txt", "x");
    EXPECT_EQ(resources::fullPath("psd/a.txt"), (files.path() / "psd/a.txt").string());
    EXPECT_TRUE(resources::exists("psd/a.txt"));
    EXPECT_FALSE(resources::exists("psd/b.txt"));
    EXPECT_FALSE(resources::exists("psd"));  // a folder is not a file
    EXPECT_EQ(resources::fullPath("/etc/hostname"), "/etc/hostname");
}

}  // namespace
}  // namespace velmora
