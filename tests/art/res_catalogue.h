#pragma once

// Reads the generated resource tree the way the game will: frame lists beside their
// textures, loose pictures and sounds, all under the build tree's res/ folder.
#include <SDL.h>
#include <SDL2/SDL.h>

#include "platform/png_file.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora::art_test {

inline std::filesystem::path res_dir() { return std::filesystem::path(VELMORA_BINARY_DIR) / "res"; }

struct SheetFrame {
  std::string sheet;  // e.g. "alien"
  int x = 0, y = 0, w = 0, h = 0;
  int source_w = 0, source_h = 0;
  bool rotated = false;
};

struct Sheet {
  std::string name;
  std::string texture_file;  // metadata textureFileName
  int format = 0;
  int width = 0, height = 0;  // metadata size
  std::map<std::string, SheetFrame> frames;
};

// Parses "{{x,y},{w,h}}" or "{w,h}" into its numbers; false if malformed.
bool parse_numbers(const std::string& text, std::vector<int>* out);

// Every sheet under res/plist/<name>/<name>.plist, by name. Failures are reported through
// `error` (empty when all parsed).
std::map<std::string, Sheet> load_sheets(std::string* error);

// Frame name -> frame, over all sheets (a frame held by two sheets is reported in `dupes`).
std::map<std::string, SheetFrame> all_frames(const std::map<std::string, Sheet>& sheets,
                                             std::vector<std::string>* dupes);

// Pixels as 0xAARRGGBB, row by row.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};

Picture load_picture(const std::filesystem::path& file);
// Cuts one frame out of its sheet's texture (textures are cached between calls).
Picture frame_picture(const SheetFrame& f);

// The names the game uses, from tools/resource_names.txt.
struct ResourceNames {
  std::vector<std::string> files;
  std::vector<std::string> frames;
  struct Series {
    std::string prefix;
    int at_most = 0;
  };
  std::vector<Series> series;
};
ResourceNames load_resource_names();

}  // namespace velmora::art_test
