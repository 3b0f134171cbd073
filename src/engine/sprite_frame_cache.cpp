/*
 * Turns plist frame lists into shared frames kept by name, and hands those same objects out to
 * callers. Loading parses the XML, gets one texture for the whole list from the texture cache and
 * stores a frame per entry. Because callers share the stored pointers, their use counts later show
 * which sheets are still needed, and releasing pixels relies on that.
 */
#include "engine/sprite_frame_cache.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/resource_root.h"
#include "engine/texture_cache.h"
#include "platform/log.h"

namespace velmora {
namespace {

constexpr int kMaxNumberedFrames = 99;  // two digits

// "{x,y}" or "{{x,y},{w,h}}": the numbers in order, braces and commas ignored.
std::vector<float> numbersIn(const std::string& text) {
    // Characters gather in current until one that cannot belong to a number ends the run:
    // "{{2,4},{30,40}}" gives 2, 4, 30, 40.
    std::vector<float> values;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        try {
            values.push_back(std::stof(current));
        } catch (const std::exception&) {
            // An unreadable run still takes its place as 0, so later numbers keep their positions
            // and the callers' count checks still hold.
            values.push_back(0.0f);
        }
        current.clear();
    };
    for (char ch : text) {
        if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == '+' || ch == 'e' || ch == 'E') {
            current.push_back(ch);
        } else {
            flush();
        }
    }
    // Text that ends in a digit has no closing brace to trigger the last flush.
    flush();
    return values;
}

// The value node that follows <key>name</key> inside a plist <dict>.
pugi::xml_node valueOf(const pugi::xml_node& dict, const char* name) {
    // Plist keys and values are alternating siblings, so the value is the element right after its
    // key. An absent key gives an empty node, whose name and text read as "".
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string(key.text().get()) == name) return key.next_sibling();
    }
    return {};
}

std::string textOf(const pugi::xml_node& dict, const char* name) { return valueOf(dict, name).text().get(); }

}  // namespace

SpriteFrameCache::SpriteFrameCache(TextureCache& textures) : textures_(textures) {}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    // A list is recorded only after its frames were read, so one that failed can be tried again.
    if (std::find(loadedLists_.begin(), loadedLists_.end(), plistName) != loadedLists_.end()) return 0;
    pugi::xml_document doc;
    const std::string path = resources::fullPath(plistName);
    if (!doc.load_file(path.c_str())) {
        log::warn("missing or unreadable frame list: " + plistName);
        return 0;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    const std::string textureFile = textOf(valueOf(root, "metadata"), "textureFileName");
    std::filesystem::path texturePath = std::filesystem::path(plistName).parent_path();
    if (!textureFile.empty()) {
        // The recorded name is taken relative to the list's folder: "main.png" in
        // "plist/main/main.plist" becomes "plist/main/main.png".
        texturePath /= textureFile;
    } else {
        // No name recorded: the picture of the same name beside the list.
        texturePath = std::filesystem::path(plistName).replace_extension(".png");
    }
    return addSpriteFramesWithFile(plistName, texturePath.string());
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName) {
    if (std::find(loadedLists_.begin(), loadedLists_.end(), plistName) != loadedLists_.end()) return 0;
    pugi::xml_document doc;
    const std::string path = resources::fullPath(plistName);
    if (!doc.load_file(path.c_str())) {
        log::warn("missing or unreadable frame list: " + plistName);
        return 0;
    }
    const pugi::xml_node frames = valueOf(doc.child("plist").child("dict"), "frames");
    if (!frames || std::string(frames.name()) != "dict") {
        log::warn("frame list without frames: " + plistName);
        return 0;
    }
    // Without its texture the frames still exist (empty), so screens keep their sizes.
    std::shared_ptr<Texture> texture = textures_.addSheet(textureName);
    int added = 0;
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node entry = key.next_sibling();
        // A key whose value is not a dict is passed over and not counted.
        if (!entry || std::string(entry.name()) != "dict") continue;
        auto frame = std::make_shared<SpriteFrame>();
        frame->name = key.text().get();
        frame->texture = texture;
        const std::vector<float> rect = numbersIn(textOf(entry, "frame"));
        // Unless exactly four numbers are found, the rectangle keeps its default.
        if (rect.size() == 4) frame->rect = {rect[0], rect[1], rect[2], rect[3]};
        const std::vector<float> offset = numbersIn(textOf(entry, "offset"));
        if (offset.size() == 2) frame->offset = {offset[0], offset[1]};
        // A plist boolean is an element, <true/> or <false/>, so the answer is in its name, not
        // its text; a missing key counts as false.
        frame->rotated = std::string(valueOf(entry, "rotated").name()) == "true";
        const std::vector<float> source = numbersIn(textOf(entry, "sourceSize"));
        // With no usable source size the frame counts as untrimmed. This must follow the
        // rectangle, which it falls back on.
        frame->originalSize = source.size() == 2 ? Size(source[0], source[1]) : frame->rect.size;
        // A later list replaces a frame of the same name; sprites holding the earlier one keep it.
        frames_[frame->name] = frame;
        ++added;
    }
    loadedLists_.push_back(plistName);
    return added;
}

// The frame is filed under the given name, which may differ from its own name field. A null frame
// is ignored.
void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    if (frame) frames_[name] = std::move(frame);
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = frames_.find(name);
    if (it != frames_.end()) return it->second;
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) == reportedMissing_.end()) {
        reportedMissing_.push_back(name);
        log::warn("missing sprite frame: " + name);
    }
    return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

// Numbers are padded to two digits, so 7 looks for "07" and 12 for "12". With 01, 02 and 04
// present the result holds two frames. A limit of 150 is cut to 99, and zero or less gives an
// empty list. It searches the map directly, so the gap that ends the run is not logged as missing.
std::vector<std::shared_ptr<SpriteFrame>> SpriteFrameCache::numberedFrames(const std::string& prefix,
                                                                           int maxFrames) const {
    std::vector<std::shared_ptr<SpriteFrame>> result;
    const int bound = std::min(maxFrames, kMaxNumberedFrames);
    for (int i = 1; i <= bound; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        const auto it = frames_.find(prefix + number + ".png");
        if (it == frames_.end()) break;
        result.push_back(it->second);
    }
    return result;
}

int SpriteFrameCache::releaseUnusedSheets() {
    std::map<Texture*, bool> used;
    // Bound by reference on purpose: copying the pointer would raise its use count and make each
    // frame look held.
    for (const auto& [name, frame] : frames_) {
        if (!frame->texture) continue;
        bool& inUse = used[frame->texture.get()];
        // One frame held elsewhere keeps its whole sheet; a count of 1 is the cache's own pointer.
        inUse = inUse || frame.use_count() > 1;
    }
    int released = 0;
    for (const auto& [texture, inUse] : used) {
        // Sheets already without pixels are skipped, so the total covers only those let go in this
        // call.
        if (inUse || !texture->hasPixels()) continue;
        texture->releasePixels();
        released += texture->hasPixels() ? 0 : 1;
    }
    return released;
}

// The list names go with the frames, otherwise loading a list again would add nothing.
void SpriteFrameCache::clear() {
    frames_.clear();
    loadedLists_.clear();
    reportedMissing_.clear();
}

}  // namespace velmora
