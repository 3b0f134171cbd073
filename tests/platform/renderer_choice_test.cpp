// How the window's renderer is chosen: software OpenGL is no GPU, a machine without a GPU
// device draws in software with SDL's OpenGL window picture off, and either kind can be
// forced. On SDL's dummy video driver, which has only the software renderer.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/renderer_choice.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The Radeon name mentions LLVM just as llvmpipe does, and the Intel name begins with Mesa just as
// the swrast one does, so neither word alone may count as software.
TEST(RendererChoice, SoftwareOpenGlIsNoGpu) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"virgl (Mesa)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, AGpuDeviceIsARenderNodeOrACard) {
    // The process id keeps test runs going on at the same time out of each other's folder, and the
    // removal clears what an earlier process with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("velmora-dri-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);  // the system's device folder, with no dri in it
    const fs::path dri = root / "dri";
    // Here the parent folder exists and only dri is missing, which means no GPU. The last check
    // has no parent folder either, and there the answer turns to true.
    EXPECT_FALSE(machineShowsGpu(dri)) << "no dri folder at all";
    fs::create_directories(dri);
    EXPECT_FALSE(machineShowsGpu(dri)) << "an empty one";
    // These are empty ordinary files, so an entry is judged by its name and need not be a real
    // device.
    std::ofstream(dri / "by-path");
    EXPECT_FALSE(machineShowsGpu(dri));
    std::ofstream(dri / "renderD128");
    EXPECT_TRUE(machineShowsGpu(dri));
    // The render node has to go first, so that the card alone brings about the next answer.
    fs::remove(dri / "renderD128");
    std::ofstream(dri / "card0");
    EXPECT_TRUE(machineShowsGpu(dri));
    // Where the system keeps no such place at all, the driver's own name has to decide.
    EXPECT_TRUE(machineShowsGpu(root / "nowhere" / "dri"));
    fs::remove_all(root);
}

TEST(RendererChoice, KindsByName) {
    for (RendererKind kind : {RendererKind::Automatic, RendererKind::Software, RendererKind::Accelerated}) {
        RendererKind read = RendererKind::Automatic;
        ASSERT_TRUE(parseRendererKind(rendererKindName(kind), read));
        EXPECT_EQ(read, kind);
    }
    // Starting from Software rather than Automatic shows that a name which is not recognised
    // leaves the output as it was, instead of resetting it to Automatic.
    RendererKind untouched = RendererKind::Software;
    EXPECT_FALSE(parseRendererKind("opengl", untouched));
    EXPECT_FALSE(parseRendererKind("", untouched));
    EXPECT_EQ(untouched, RendererKind::Software);
}

// Holds the opened window and renderer as a member, so that TearDown releases them even when an
// ASSERT ends the test early.
class WindowRendererTest : public ::testing::TestWithParam<RendererKind> {
protected:
    // The hint is global to the process and openWindowRenderer leaves it set, so it is cleared
    // before video starts and again in TearDown. Otherwise one kind's run could pass on the value
    // left by another.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // The renderer goes before its window, and both before the video subsystem they depend on.
    void TearDown() override {
        if (opened.renderer != nullptr) SDL_DestroyRenderer(opened.renderer);
        if (opened.window != nullptr) SDL_DestroyWindow(opened.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
    }
    WindowRenderer opened;
};

TEST_P(WindowRendererTest, EndsWithAWorkingRendererAndSaysWhichAndWhy) {
    // Counts the calls to the factory: even when an accelerated renderer was asked for and cannot
    // be had, the first window must be kept rather than made anew.
    int windowsMade = 0;
    opened = openWindowRenderer(
        [&] {
            ++windowsMade;
            return SDL_CreateWindow("t", 0, 0, 64, 36, 0);
        },
        GetParam(), false);
    ASSERT_NE(opened.window, nullptr);
    ASSERT_NE(opened.renderer, nullptr);
    EXPECT_EQ(windowsMade, 1);
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(opened.renderer, &info), 0);
    // The dummy driver has nothing accelerated: every kind ends in software, and says so.
    EXPECT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with "software".
    EXPECT_EQ(opened.description.rfind("software", 0), 0u) << opened.description;
    if (GetParam() == RendererKind::Software) {
        EXPECT_NE(opened.description.find("as asked"), std::string::npos);
    }
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    ASSERT_NE(hint, nullptr) << "the software renderer's window picture must not go through OpenGL";
    EXPECT_STREQ(hint, "0");
    EXPECT_EQ(SDL_RenderClear(opened.renderer), 0) << SDL_GetError();
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowRendererTest,
                         ::testing::Values(RendererKind::Automatic, RendererKind::Software, RendererKind::Accelerated),
                         [](const ::testing::TestParamInfo<RendererKind>& info) {
                             // The kind's name becomes part of the test's name, where googletest
                             // accepts only letters, digits and underscores and wants each name to
                             // be different.
                             return std::string(rendererKindName(info.param));
                         });

// The cast gives the lambda the return type SDL_Window*, where a bare nullptr would make it
// std::nullptr_t. Both results must be null, so there is nothing to release and the test needs no
// video subsystem.
TEST(RendererChoice, AWindowThatCannotBeMadeGivesNothing) {
    const WindowRenderer opened = openWindowRenderer([] { return static_cast<SDL_Window*>(nullptr); },
                                                     RendererKind::Automatic, false);
    EXPECT_EQ(opened.window, nullptr);
    EXPECT_EQ(opened.renderer, nullptr);
}

}  // namespace
}  // namespace velmora
