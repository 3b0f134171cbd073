#pragma once
// Textures by file name (relative to the resource root), each read once. A missing file
// is logged once and gives nullptr.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/texture.h"

namespace velmora {

class Renderer;

class TextureCache {
public:
    explicit TextureCache(Renderer& renderer);

    std::shared_ptr<Texture> addImage(const std::string& name);
    std::shared_ptr<Texture> getTextureForKey(const std::string& name) const;
    void removeAll();
    Renderer& renderer() { return renderer_; }

private:
    Renderer& renderer_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::set<std::string> missing_;
};

}  // namespace velmora
