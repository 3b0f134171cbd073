#pragma once
// A renderer that draws nothing, for fast headless tests: textures keep their real sizes
// (read from the PNG headers) and text its real metrics.
#include "platform/png_file.h"
#include "platform/renderer.h"

namespace velmora {

class NullRenderer : public Renderer {
public:
    NullRenderer(int width = 1920, int height = 1080);

    void setOutputSize(int width, int height);
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    std::shared_ptr<Texture> loadTexture(const std::string& path) override;
    std::shared_ptr<Texture> createTexture(SDL_Surface* surface, const std::string& name) override;
    void beginFrame(SDL_Color clear) override;
    void drawTriangles(const Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void endFrame() override;
    bool endFrameWithScreenshot(const std::string& path) override;
    bool drawsPixels() const override { return false; }
    bool resizeOutput(int width, int height) override {
        setOutputSize(width, height);
        return true;
    }
    RenderStats lastFrameStats() const override { return last_; }

private:
    int width_;
    int height_;
    RenderStats current_;
    RenderStats last_;
    const Texture* batchTexture_ = nullptr;
    bool batchOpen_ = false;
};

}  // namespace velmora
