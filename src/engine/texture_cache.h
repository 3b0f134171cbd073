#pragma once
// Textures by file name (relative to the resource root), each read once while in use.
// Sprite sheets stay for the whole run (their frames hold them), their pixels only while
// used; a separate picture (a
// guide page, a full-screen background) is let go once nothing shows it and a newer one
// has taken its place among the two last asked for, so at most one picture beyond those
// on screen stays in memory (each full-screen one is 8 MiB). A missing file is logged once
// and gives nullptr.
#include <cstddef>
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
    // The pictures last asked for stay although nothing may show them: the one on screen
    // now and the one before it, which a screen paging back and forth comes back to.
    static constexpr size_t kRecentPictures = 2;

    explicit TextureCache(Renderer& renderer);

    std::shared_ptr<Texture> addImage(const std::string& name);
    // A sprite sheet's picture: its size at once, its pixels only while a screen uses it
    // (see SpriteFrameCache::releaseUnusedSheets). Held by its frames, not by the recent set.
    std::shared_ptr<Texture> addSheet(const std::string& name);
    // The texture if it is in memory; nullptr otherwise (nothing is read).
    std::shared_ptr<Texture> getTextureForKey(const std::string& name) const;
    void removeAll();
    Renderer& renderer() { return renderer_; }

private:
    void remember(const std::shared_ptr<Texture>& texture);

    Renderer& renderer_;
    std::map<std::string, std::weak_ptr<Texture>> textures_;
    std::deque<std::shared_ptr<Texture>> recent_;  // newest at the back
    std::set<std::string> missing_;
};

}  // namespace velmora
