#include "engine/texture_cache.h"

#include "engine/resource_root.h"
#include "platform/log.h"
#include "platform/renderer.h"

namespace velmora {

TextureCache::TextureCache(Renderer& renderer) : renderer_(renderer) {}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (const auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (missing_.count(name) != 0) return nullptr;
    std::shared_ptr<Texture> texture = renderer_.loadTexture(resources::fullPath(name));
    if (!texture) {
        // Said once: a missing picture is asked for again every time its screen is built.
        missing_.insert(name);
        log::warn("missing image: " + name);
        return nullptr;
    }
    textures_[name] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    const auto it = textures_.find(name);
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::removeAll() {
    textures_.clear();
    missing_.clear();
}

}  // namespace velmora
