#pragma once

#include <string>

#include "art_book.h"

namespace velmora::art {

// One big picture showing every frame of every sheet with its name, for reviewing the art.
class ContactSheet {
 public:
  static bool write(const ArtBook& book, const std::string& path, std::string* error);
  // The same, one picture per sheet ("plist_alien.png", ...) in a folder: easier to read.
  static bool write_pages(const ArtBook& book, const std::string& dir, std::string* error);
};

}  // namespace velmora::art
