#pragma once

#include <string>

#include "art_book.h"

namespace velmora::art {

// Mock-ups of the game's main screens put together from the drawn frames at the places the
// screens use, for judging the art in context before the game itself shows it.
class PreviewScreens {
 public:
  static bool write(const ArtBook& book, const std::string& dir, std::string* error);
};

}  // namespace velmora::art
