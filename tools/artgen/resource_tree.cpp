/*
 * Produces the whole resource tree under a root folder: sheets, single images and sounds. write
 * starts write_sounds on a second thread, draws the book on its own thread and then calls
 * write_pictures, which runs one job per output. Errors travel as strings, where empty means
 * success, and each thread fills its own.
 */
#include "resource_tree.h"

#include <filesystem>
#include <future>
#include <vector>

#include "art/sheets.h"
#include "audio/mp3_writer.h"
#include "audio/sound_effects.h"
#include "sheet_writer.h"

namespace velmora::art {

// The contact sheets and previews fill their book here too, so a sheet added to this list reaches
// them as well.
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
  // Packing and PNG compression of each file are independent, so they run side by side;
  // the bytes written do not depend on the order.
  std::vector<std::future<std::string>> jobs;
  for (const auto& [name, frames] : book.sheets()) {
    // The jobs read the book through pointers, so it must stay alive and unchanged until the loop
    // below has collected them all.
    const std::string* n = &name;
    const std::vector<Frame>* f = &frames;
    jobs.push_back(std::async(std::launch::async, [n, f, &root] {
      std::string e;
      SheetWriter::write(root + "/plist/" + *n, *n, *f, &e);
      return e;
    }));
  }
  for (const auto& [path, picture] : book.images()) {
    std::filesystem::path file = std::filesystem::path(root) / path;
    // Folders are made on this thread, before the job that writes into them starts.
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_t* surface = picture.get();
    jobs.push_back(std::async(std::launch::async, [file, surface] {
      if (cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS)
        return std::string();
      return "cannot write " + file.string();
    }));
  }
  error->clear();
  // Waits for every job even after a failure and keeps the first error in job order, not in order
  // of time.
  for (auto& j : jobs) {
    std::string e = j.get();
    if (!e.empty() && error->empty()) *error = e;
  }
  return error->empty();
}

bool ResourceTree::write_sounds(const std::string& root, std::string* error) {
  std::string dir = root + "/sounds";
  std::filesystem::create_directories(dir);
  for (const auto& [name, sound] : make_sound_effects())
    if (!Mp3Writer::write(dir + "/" + name, sound.samples(), error)) return false;
  return Mp3Writer::write(dir + "/music_bg.mp3", make_music_loop().samples(), error);
}

bool ResourceTree::write(const std::string& root, std::string* error) {
  // The sounds share nothing with the pictures: they are made while the pictures are drawn.
  std::future<std::string> sounds = std::async(std::launch::async, [&root] {
    // A separate string, because write_pictures clears and fills *error at the same time on the
    // other thread.
    std::string e;
    write_sounds(root, &e);
    return e;
  });
  ArtBook book;
  draw_all(book);
  bool pictures_ok = write_pictures(book, root, error);
  std::string sound_error = sounds.get();
  // If both halves fail, the pictures' error is the one reported.
  if (!pictures_ok) return false;
  *error = sound_error;
  return sound_error.empty();
}

}  // namespace velmora::art
