#pragma once

#include <string>
#include <vector>

#include "art_book.h"

namespace velmora::art {

// Where one frame landed in its sheet's texture.
struct Placement {
  const Frame* frame = nullptr;
  int x = 0, y = 0;
};

// Packs a sheet's frames into one texture and writes it as "<name>.png" beside the frame list
// "<name>.plist" that the engine's frame cache reads.
class SheetWriter {
 public:
  // Gap kept around every frame so that filtering never pulls in a neighbour's pixels.
  static constexpr int kPadding = 2;
  static constexpr int kMaxSide = 2048;

  // Returns false (and writes nothing) if the frames cannot fit in kMaxSide squared.
  static bool write(const std::string& dir, const std::string& name,
                    const std::vector<Frame>& frames, std::string* error);

  // Finds a tight texture size and a place for every frame; empty on failure.
  static std::vector<Placement> pack(const std::vector<Frame>& frames, int* tex_w, int* tex_h);
  static std::string plist_text(const std::string& name, const std::vector<Placement>& placed,
                                int tex_w, int tex_h);
};

}  // namespace velmora::art
