/*
 * Finds textures by name through weak pointers, so the map by itself keeps nothing alive. Separate
 * pictures are also held by a short queue of recent ones, while sheets depend on whoever keeps the
 * returned pointer. Names that failed to load are set aside and not tried again until everything
 * is removed.
 */
#include "engine/texture_cache.h"

#include <algorithm>

#include "engine/resource_root.h"
#include "platform/log.h"
#include "platform/renderer.h"

namespace velmora {
TextureCache::TextureCache(Renderer& renderer) : renderer_(renderer) {}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    // An entry whose texture has gone fails to lock and falls through to a fresh load, which
    // overwrites it.
    if (const auto it = textures_.find(name); it != textures_.end()) {
        if (auto texture = it->second.lock()) {
            remember(texture);
            return texture;
        }
    }
    if (missing_.count(name) != 0) return nullptr;
    std::shared_ptr<Texture> texture = renderer_.loadTexture(resources::fullPath(name));
    if (!texture) {
        // Said once: a missing picture is asked for again every time its screen is built.
        missing_.insert(name);
        log::warn("missing image: " + name);
        return nullptr;
    }
    textures_[name] = texture;
    remember(texture);
    return texture;
}

// Skips remember, so loading sheets does not push recent pictures out of the queue.
std::shared_ptr<Texture> TextureCache::addSheet(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto known = getTextureForKey(name)) return known;
    if (missing_.count(name) != 0) return nullptr;
    std::shared_ptr<Texture> texture = renderer_.loadTextureOnDemand(resources::fullPath(name));
    if (!texture) {
        missing_.insert(name);
        log::warn("missing image: " + name);
        return nullptr;
    }
    textures_[name] = texture;
    return texture;
}

// Asking again moves a picture to the back: with A, B held, asking for A gives B, A, and then C
// leaves A, C.
void TextureCache::remember(const std::shared_ptr<Texture>& texture) {
    const auto it = std::find(recent_.begin(), recent_.end(), texture);
    if (it != recent_.end()) recent_.erase(it);
    recent_.push_back(texture);
    while (recent_.size() > kRecentPictures) recent_.pop_front();
    // Runs after the queue is trimmed, so a picture freed just now loses its entry too.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.expired(); });
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    const auto it = textures_.find(name);
    return it != textures_.end() ? it->second.lock() : nullptr;
}

// Textures held elsewhere live on, but the next request for their names loads them anew.
void TextureCache::removeAll() {
    textures_.clear();
    recent_.clear();
    missing_.clear();
}

}  // namespace velmora
