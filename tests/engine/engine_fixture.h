#pragma once
// A director on a renderer of choice with one running scene, plus helpers that make small
// pictures and frame lists in a temporary folder that serves as the resource root.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include "platform/png_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/resource_root.h"
#include "engine/scene.h"
#include "platform/headless_renderer.h"
#include "platform/log.h"
#include "platform/null_renderer.h"

namespace velmora::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// The tags of a node's children in child order.
inline std::vector<int> tagsOf(const Node& parent) {
    std::vector<int> tags;
    for (const auto& c : parent.getChildren()) tags.push_back(c->getTag());
    return tags;
}

// A folder of its own per test, removed afterwards; it is the resource root meanwhile.
class ResourceFolder {
public:
    ResourceFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info ? info->test_suite_name() : "suite") + "_" + (info ? info->name() : "test");
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / ("velmora_engine_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        previous_ = resources::root();
        resources::setRoot(path_.string());
    }
    ~ResourceFolder() {
        resources::setRoot(previous_);
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

    // A PNG of one colour (ARGB) at a name relative to the folder.
    void writePng(const std::string& name, int w, int h, Uint32 argb) const {
        const auto file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, argb);
        ASSERT_TRUE(savePng(s, file.string().c_str())) << SDL_GetError();
        SDL_FreeSurface(s);
    }
    // A PNG whose four quadrants have their own colours: top-left, top-right,
    // bottom-left, bottom-right.
    void writeQuadrantPng(const std::string& name, int w, int h, Uint32 tl, Uint32 tr, Uint32 bl, Uint32 br) const {
        const auto file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        SDL_Rect r{0, 0, w / 2, h / 2};
        SDL_FillRect(s, &r, tl);
        r = {w / 2, 0, w - w / 2, h / 2};
        SDL_FillRect(s, &r, tr);
        r = {0, h / 2, w / 2, h - h / 2};
        SDL_FillRect(s, &r, bl);
        r = {w / 2, h / 2, w - w / 2, h - h / 2};
        SDL_FillRect(s, &r, br);
        ASSERT_TRUE(savePng(s, file.string().c_str())) << SDL_GetError();
        SDL_FreeSurface(s);
    }
    void writeText(const std::string& name, const std::string& text) const {
        const auto file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    struct FrameSpec {
        std::string name;
        int x, y, w, h;
        // Trimming: offset of the trimmed centre and the untrimmed size (0 = untrimmed).
        int offsetX = 0, offsetY = 0, sourceW = 0, sourceH = 0;
    };
    // A frame list in the art generator's format, naming textureFile beside it.
    void writePlist(const std::string& name, const std::string& textureFile, int texW, int texH,
                    const std::vector<FrameSpec>& frames) const {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
        for (const auto& f : frames) {
            const int sw = f.sourceW > 0 ? f.sourceW : f.w;
            const int sh = f.sourceH > 0 ? f.sourceH : f.h;
            xml += "<key>" + f.name + "</key>\n<dict>\n";
            xml += "<key>frame</key><string>{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "},{" +
                   std::to_string(f.w) + "," + std::to_string(f.h) + "}}</string>\n";
            xml += "<key>offset</key><string>{" + std::to_string(f.offsetX) + "," + std::to_string(f.offsetY) +
                   "}</string>\n";
            xml += "<key>rotated</key><false/>\n";
            xml += "<key>sourceColorRect</key><string>{{0,0},{" + std::to_string(f.w) + "," + std::to_string(f.h) +
                   "}}</string>\n";
            xml += "<key>sourceSize</key><string>{" + std::to_string(sw) + "," + std::to_string(sh) + "}</string>\n";
            xml += "</dict>\n";
        }
        xml += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n";
        xml += "<key>textureFileName</key><string>" + textureFile + "</string>\n";
        xml += "<key>size</key><string>{" + std::to_string(texW) + "," + std::to_string(texH) + "}</string>\n";
        xml += "</dict>\n</dict>\n</plist>\n";
        writeText(name, xml);
    }

private:
    std::filesystem::path path_;
    std::string previous_;
};

// Director on the null renderer (sizes, no pixels) with a running scene.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : director(renderer) {
        scene = Scene::create();
        director.runWithScene(scene);
    }
    void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) director.step(dt);
    }

    NullRenderer renderer{1920, 1080};
    Director director;
    std::shared_ptr<Scene> scene;
};

// Director on the offscreen software renderer, for tests that look at pixels.
class PixelTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 192;   // a tenth of the design screen: one pixel per 10 points
    static constexpr int kHeight = 108;

    PixelTest() : renderer(HeadlessRenderer::create(kWidth, kHeight)), director(*renderer) {
        scene = Scene::create();
        director.runWithScene(scene);
    }
    // The colour at a frame pixel (x right, y down) after drawing.
    SDL_Color pixel(int x, int y) const {
        SDL_Surface* s = renderer->surface();
        SDL_LockSurface(s);
        const Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_UnlockSurface(s);
        SDL_Color c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Frame pixel of a design point.
    SDL_Color pixelAtDesign(float x, float y) const {
        return pixel(static_cast<int>(x / 10.0f), kHeight - 1 - static_cast<int>(y / 10.0f));
    }

    std::unique_ptr<HeadlessRenderer> renderer;
    Director director;
    std::shared_ptr<Scene> scene;
};

}  // namespace velmora::testing
