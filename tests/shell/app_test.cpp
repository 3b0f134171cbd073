// The binary's entry: refused arguments and scripts end with exit code 2 and a message
// that names them; a headless scripted run plays, saves its screenshots and ends by itself.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/png_file.h"
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "shell/app.h"
#include "shell/command_line.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class AppTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps parallel test processes apart. For the parameterised
        // tests the name contains a '/', which makes a nested path, so create_directories is
        // needed rather than create_directory.
        dir = fs::path(VELMORA_BINARY_DIR) / ("shell_app_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game's entry with these arguments; keeps what it wrote to stderr.
    int run(std::vector<std::string> args) {
        // runApp expects the program name in argv[0]. args is taken by value because it is
        // extended here and its characters are handed over as writable pointers.
        args.insert(args.begin(), "velmora");
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must not change from here until
        // runApp returns. The closing null is not counted in the size passed on.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        int code = runApp(static_cast<int>(args.size()), argv.data());
        errors = testing::internal::GetCapturedStderr();
        return code;
    }
    std::string file(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    std::string data() const { return (dir / "data").string(); }

    fs::path dir;
    // Holds the stderr of the latest run only; each call of run replaces it.
    std::string errors;
};

struct Refusal {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    std::string label;
    std::vector<std::string> args;  // "{dir}" stands for the test's folder
    std::string named;              // the message quotes this
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal;
// failures then print the label instead of raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.label; }

class AppRefuses : public AppTest, public testing::WithParamInterface<Refusal> {};

TEST_P(AppRefuses, WithExitCodeTwoAndAMessageNamingWhatIsWrong) {
    file("bad_script.txt", "0 press enter\n0.5 touch down 1\n");
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        // Replaces only the first "{dir}" (5 characters) in an argument, so a table entry may use
        // it once.
        if (auto at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir.string());
        args.push_back(a);
    }
    std::string named = GetParam().named;
    if (auto at = named.find("{dir}"); at != std::string::npos) named.replace(at, 5, dir.string());
    EXPECT_EQ(run(args), shell::kUsageExitCode) << errors;
    EXPECT_NE(errors.find(named), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AppRefuses,
    testing::Values(
        Refusal{"unknown", {"--bogus"}, "'--bogus'"},
        Refusal{"size", {"--size", "12"}, "'12'"},
        Refusal{"seed", {"--seed", "x"}, "'x'"},
        Refusal{"missingValue", {"--headless", "--script"}, "'--script'"},
        Refusal{"scriptMissing", {"--headless", "--data-dir", "{dir}/data", "--script", "{dir}/none.txt"},
                "'{dir}/none.txt'"},
        Refusal{"scriptLine", {"--headless", "--data-dir", "{dir}/data", "--script", "{dir}/bad_script.txt"},
                "{dir}/bad_script.txt:2: "},
        Refusal{"resDir", {"--headless", "--data-dir", "{dir}/data", "--res-dir", "{dir}/no_res"}, "'--res-dir'"},
        Refusal{"record", {"--headless", "--data-dir", "{dir}/data", "--record", "{dir}/no/such/rec.txt"},
                "'--record'"},
        Refusal{"dataDir", {"--headless", "--data-dir", "{dir}/bad_script.txt/sub"}, "'--data-dir'"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.label; });

TEST_F(AppTest, HelpListsTheOptionsAndSucceeds) {
    // run captures only stderr, so stdout is captured around it: the help text has to arrive
    // there.
    testing::internal::CaptureStdout();
    int code = run({"--help"});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    for (const char* option : {"--data-dir", "--server", "--script", "--fixed-dt", "--battle"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
}

// Loads a PNG; reports how many pixels differ from the first one.
int differingPixels(const std::string& path, SDL_Surface** keep = nullptr) {
    // Returns -1 if the file cannot be loaded and leaves keep untouched, so callers start with a
    // null pointer. A result of 0 means a picture of one colour.
    SDL_Surface* loaded = loadPng(path.c_str());
    if (!loaded) return -1;
    // Converts to four bytes per pixel, so that a pixel can be read as one uint32_t and two
    // pictures can be compared byte by byte.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const auto* px = static_cast<const uint32_t*>(s->pixels);
    // pitch is a row's length in bytes and may include padding; divided by 4 it is the step
    // between rows in pixels.
    int pitch = s->pitch / 4, differ = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) differ += px[y * pitch + x] != px[0];
    // With keep given, the surface passes to the caller, who must free it.
    if (keep) *keep = s; else SDL_FreeSurface(s);
    return differ;
}

// Compares row by row over w * 4 bytes, leaving out row padding, whose content is undefined. Both
// surfaces must have four bytes per pixel, as those from differingPixels do.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                        static_cast<const char*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
            return false;
    return true;
}

TEST_F(AppTest, AHeadlessScriptedRunSavesItsScreenshotsAndQuits) {
    // Enter goes down and up between the two screenshots, leaving 0.15 s after the release for the
    // page to change before the second is taken.
    std::string script = file("run.txt",
                              "# the first two guide pages\n"
                              "0.2 screenshot page_1\n"
                              "0.3 press enter\n"
                              "0.35 release enter\n"
                              "0.5 screenshot page_2\n"
                              "0.6 quit\n");
    std::string shots = (dir / "shots").string();
    int code = run({"--headless", "--data-dir", data(), "--script", script, "--screenshot-dir", shots,
                    "--fixed-dt", "0.0166666667", "--seed", "7", "--size", "960x540"});
    ASSERT_EQ(code, 0) << errors;
    SDL_Surface* first = nullptr;
    SDL_Surface* second = nullptr;
    int differ1 = differingPixels(shots + "/page_1.png", &first);
    int differ2 = differingPixels(shots + "/page_2.png", &second);
    // The limit is 25920 pixels, a twentieth of the picture, differing from the top-left one. A
    // failed load gives -1 and stops the test here, before first is dereferenced.
    ASSERT_GT(differ1, 960 * 540 / 20) << "page 1 is drawn, not blank";
    ASSERT_GT(differ2, 960 * 540 / 20) << "page 2 is drawn, not blank";
    EXPECT_EQ(first->w, 960);
    EXPECT_EQ(first->h, 540);
    EXPECT_FALSE(samePixels(first, second)) << "Enter turned the page";
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);
    EXPECT_TRUE(fs::exists(fs::path(data()) / "velmora.log"));
}

TEST_F(AppTest, TheSameScriptAndSeedGiveTheSamePictures) {
    std::string script = file("run.txt", "0.1 touch down 5 5\n0.1 touch up 5 5\n0.3 screenshot shot\n0.4 quit\n");
    auto once = [&](const std::string& name) {
        std::string shots = (dir / name).string();
        // Each run gets its own data folder, so the second cannot start from a profile the first
        // one saved; script, seed, step and size are the same.
        EXPECT_EQ(run({"--headless", "--data-dir", (dir / (name + "_data")).string(), "--script", script,
                       "--screenshot-dir", shots, "--fixed-dt", "0.02", "--seed", "3", "--size", "640x360"}),
                  0)
            << errors;
        SDL_Surface* s = nullptr;
        // The count is not needed here. If the picture is missing, s stays null and the
        // ASSERT_TRUE below stops the test before the comparison.
        differingPixels(shots + "/shot.png", &s);
        return s;
    };
    SDL_Surface* a = once("first");
    SDL_Surface* b = once("second");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(samePixels(a, b));
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

TEST_F(AppTest, AScriptWithoutQuitEndsOnItsOwnWhenHeadless) {
    std::string script = file("run.txt", "0.1 press back\n0.2 release back\n");
    // The script's last event is at 0.2 s and nothing asks to quit, so exit code 0 needs the run
    // to stop by itself; if it did not, this test would hang rather than fail.
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", script, "--fixed-dt", "0.05"}), 0) << errors;
}

TEST_F(AppTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    std::string shots = (dir / "shots").string();
    std::string script = file("run.txt", "0.1 screenshot blocked\n0.2 quit\n");
    fs::create_directories(fs::path(shots) / "blocked.png");  // a folder where the file must go
    // The arguments are valid, so the expected code is 1, for a failure during the run, and not
    // the usage code 2.
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", script, "--screenshot-dir", shots,
                   "--fixed-dt", "0.05"}),
              1)
        << errors;
}

}  // namespace
}  // namespace velmora
