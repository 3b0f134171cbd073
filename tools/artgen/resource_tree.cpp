#include "resource_tree.h"

#include <filesystem>

#include "art/sheets.h"
#include "audio/mp3_writer.h"
#include "audio/sound_effects.h"
#include "sheet_writer.h"

namespace velmora::art {

void ResourceTree::draw_all(ArtBook& book) {
  draw_alien_sheet(book);
  draw_craft_sheet(book);
  draw_bullet_sheet(book);
  draw_effect_sheet(book);
  draw_item_sheet(book);
  draw_battle_ui_sheet(book);
  draw_dialog_sheet(book);
  draw_hub_sheet(book);
  draw_side_bar_sheet(book);
  draw_panel_sheet(book);
  draw_shop_sheet(book);
  draw_sign_sheet(book);
  draw_feedback_sheet(book);
  draw_backdrops(book);
}

bool ResourceTree::write_pictures(const ArtBook& book, const std::string& root,
                                  std::string* error) {
  for (const auto& [name, frames] : book.sheets())
    if (!SheetWriter::write(root + "/plist/" + name, name, frames, error)) return false;
  for (const auto& [path, picture] : book.images()) {
    std::filesystem::path file = std::filesystem::path(root) / path;
    std::filesystem::create_directories(file.parent_path());
    if (cairo_surface_write_to_png(picture.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
      *error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}

bool ResourceTree::write_sounds(const std::string& root, std::string* error) {
  std::string dir = root + "/sounds";
  std::filesystem::create_directories(dir);
  for (const auto& [name, sound] : make_sound_effects())
    if (!Mp3Writer::write(dir + "/" + name, sound.samples(), error)) return false;
  return Mp3Writer::write(dir + "/music_bg.mp3", make_music_loop().samples(), error);
}

bool ResourceTree::write(const std::string& root, std::string* error) {
  ArtBook book;
  draw_all(book);
  return write_pictures(book, root, error) && write_sounds(root, error);
}

}  // namespace velmora::art
