#pragma once

#include <string>
#include <vector>

namespace velmora::art {

// The game's icon for desktop menus and launchers: the blue arrow plane climbing out of a
// deep-space tile with a cyan rim. Drawn as vectors at each size, so small icons stay sharp.
class AppIcon {
 public:
  // The sizes desktops look for in the hicolor icon theme.
  static const std::vector<int>& sizes();
  // Writes <root>/hicolor/<n>x<n>/apps/<name>.png for every size.
  static bool write_theme(const std::string& root, const std::string& name, std::string* error);
  // One icon of n by n pixels to a PNG file.
  static bool write_png(int n, const std::string& path, std::string* error);
};

}  // namespace velmora::art
