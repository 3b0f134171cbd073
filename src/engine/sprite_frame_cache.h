#pragma once
// Every loaded sprite-sheet frame by name, for the whole run; a sheet's pixels are read
// when a sprite first shows one of its frames (only the parts shown, more as more are
// shown) and let go when a later scene uses none. Sheets are frame lists (an
// XML plist: "frames" -> name -> frame/offset/rotated/sourceColorRect/sourceSize, and
// "metadata" -> textureFileName beside the list) with their texture. A missing or broken
// file, or a frame asked for that no sheet holds, is logged and never crashes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite_frame.h"

namespace velmora {

class TextureCache;

class SpriteFrameCache {
public:
    explicit SpriteFrameCache(TextureCache& textures);

    // Loads a frame list (name relative to the resource root, e.g. "plist/main/main.plist").
    // Returns the number of frames added; 0 (logged) when the file is missing or unreadable.
    // Loading the same list twice adds nothing.
    int addSpriteFramesWithFile(const std::string& plistName);
    // As above with an explicit texture file name (relative to the resource root).
    int addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName);
    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);

    // nullptr (logged once per name) when no sheet holds it.
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    // Like getSpriteFrameByName without the log line, for probing.
    bool hasSpriteFrame(const std::string& name) const;
    size_t size() const { return frames_.size(); }

    // The frames "prefix01.png", "prefix02.png", ... up to maxFrames, stopping at the first
    // frame the cache lacks.
    std::vector<std::shared_ptr<SpriteFrame>> numberedFrames(const std::string& prefix, int maxFrames) const;

    // Lets go of the pixels of every sheet no frame of which is held outside this cache
    // (by a sprite, an animation or a screen's list): called when a new scene has taken
    // over. Their frames stay; a sheet is read again when one of them is next shown.
    // Returns how many sheets gave their pixels back.
    int releaseUnusedSheets();

    void clear();

private:
    TextureCache& textures_;
    std::map<std::string, std::shared_ptr<SpriteFrame>> frames_;
    std::vector<std::string> loadedLists_;
    mutable std::vector<std::string> reportedMissing_;
};

}  // namespace velmora
