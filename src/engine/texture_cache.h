#pragma once
// Textures by file name (relative to the resource root), each read once while in use.
// Sprite sheets stay for the whole run (their frames hold them); a separate picture (a
// guide page, a full-screen background) is let go once nothing shows it and newer ones
// have pushed it out of a small set of recent pictures, so pictures seen once do not
// pile up in memory. A missing file is logged once and gives nullptr.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/texture.h"

namespace velmora {

class Renderer;

class TextureCache {
public:
    // Pictures no longer shown are kept while the recent ones add up to this many bytes.
    static constexpr uint64_t kRecentBytes = 24ull << 20;

    explicit TextureCache(Renderer& renderer);

    std::shared_ptr<Texture> addImage(const std::string& name);
    // The texture if it is in memory; nullptr otherwise (nothing is read).
    std::shared_ptr<Texture> getTextureForKey(const std::string& name) const;
    void removeAll();
    Renderer& renderer() { return renderer_; }

private:
    void remember(const std::shared_ptr<Texture>& texture);

    Renderer& renderer_;
    std::map<std::string, std::weak_ptr<Texture>> textures_;
    std::deque<std::shared_ptr<Texture>> recent_;  // newest at the back
    uint64_t recentBytes_ = 0;
    std::set<std::string> missing_;
};

}  // namespace velmora
