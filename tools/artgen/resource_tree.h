#pragma once

#include <string>

#include "art_book.h"

namespace velmora::art {

// Draws everything and writes the resource tree (sheets, pictures, sounds) under a folder.
class ResourceTree {
 public:
  static void draw_all(ArtBook& book);
  static bool write(const std::string& root, std::string* error);
  static bool write_pictures(const ArtBook& book, const std::string& root, std::string* error);
  static bool write_sounds(const std::string& root, std::string* error);
};

}  // namespace velmora::art
