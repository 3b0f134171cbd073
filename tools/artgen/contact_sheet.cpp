/*
 * Lays the pictures of an art book out in a labelled grid and writes it as PNG. groups_of turns
 * the book into named lists of pictures, and render draws a list of such groups from top to bottom
 * on one canvas. write passes all groups to a single render call, while write_pages calls render
 * once per group.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "canvas.h"

namespace velmora::art {
namespace {
constexpr int kSheetWidth = 2400;
constexpr int kCell = 200;       // frames are shrunk to fit a cell of this size
constexpr int kLabel = 26;       // room under each cell for the frame's name
constexpr int kHeading = 48;     // room above each sheet for its name
constexpr int kMargin = 12;
constexpr double kNameSize = 15;
constexpr double kHeadingSize = 30;

// Division rounded up: 12 items at 11 per row take 2 rows, and an empty group takes none.
int rows_for(std::size_t count, int per_row) {
  return static_cast<int>((count + static_cast<std::size_t>(per_row) - 1) /
                          static_cast<std::size_t>(per_row));
}

using Items = std::vector<std::pair<std::string, cairo_surface_t*>>;
using Groups = std::vector<std::pair<std::string, Items>>;

// The surface pointers are borrowed from the book, which must outlive the groups and stay
// unchanged while they are in use.
Groups groups_of(const ArtBook& book) {
  Groups groups;
  for (const auto& [name, frames] : book.sheets()) {
    Items items;
    for (const auto& f : frames) items.emplace_back(f.name, f.picture.get());
    groups.emplace_back("plist/" + name, items);
  }
  Items images;
  for (const auto& [p, s] : book.images()) images.emplace_back(p, s.get());
  groups.emplace_back("pictures", images);
  return groups;
}

bool render(const Groups& groups, const std::string& path, std::string* error) {
  const int per_row = (kSheetWidth - kMargin) / (kCell + kMargin);
  // The height has to be known before the canvas exists, so this sum must match the steps of y
  // below. With 11 cells per row, one group of 12 items needs 12 + 48 + 2 * 238 = 536 pixels.
  int height = kMargin;
  for (const auto& g : groups)
    height += kHeading + rows_for(g.second.size(), per_row) * (kCell + kLabel + kMargin);

  Canvas c(kSheetWidth, height);
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0.09, 0.1, 0.14);
  cairo_paint(cr);

  int y = kMargin;
  for (const auto& [heading, items] : groups) {
    c.text(heading, kSheetWidth / 2.0, y + kHeading / 2.0, kHeadingSize, pal::cyan);
    y += kHeading;
    for (std::size_t i = 0; i < items.size(); ++i) {
      int col = static_cast<int>(i) % per_row, row = static_cast<int>(i) / per_row;
      double x0 = kMargin + col * (kCell + kMargin);
      double y0 = y + row * (kCell + kLabel + kMargin);
      // Checkerboard so that transparent parts show.
      for (int cy = 0; cy < kCell; cy += 20)
        for (int cx = 0; cx < kCell; cx += 20) {
          bool dark = ((cx + cy) / 20) % 2 == 0;
          cairo_set_source_rgb(cr, dark ? 0.2 : 0.26, dark ? 0.21 : 0.27, dark ? 0.25 : 0.31);
          cairo_rectangle(cr, x0 + cx, y0 + cy, 20, 20);
          cairo_fill(cr);
        }
      cairo_surface_t* s = items[i].second;
      double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
      // Shrinks to fit but never enlarges: 400x100 gets k = 0.5 and is drawn as 200x50, 75 pixels
      // below the top of its cell. The label still gives the full size.
      double k = std::min(1.0, kCell / std::max(w, h));
      cairo_save(cr);
      cairo_translate(cr, x0 + (kCell - w * k) / 2, y0 + (kCell - h * k) / 2);
      cairo_scale(cr, k, k);
      cairo_set_source_surface(cr, s, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      std::string label = items[i].first + " " + std::to_string(static_cast<int>(w)) + "x" +
                          std::to_string(static_cast<int>(h));
      c.text(label, x0 + kCell / 2.0, y0 + kCell + kLabel / 2.0, kNameSize, pal::white);
    }
    y += rows_for(items.size(), per_row) * (kCell + kLabel + kMargin);
  }

  SurfacePtr out = ArtBook::adopt(c.take_surface());
  if (cairo_surface_write_to_png(out.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
}  // namespace

bool ContactSheet::write(const ArtBook& book, const std::string& path, std::string* error) {
  return render(groups_of(book), path, error);
}

bool ContactSheet::write_pages(const ArtBook& book, const std::string& dir, std::string* error) {
  std::filesystem::create_directories(dir);
  for (const auto& g : groups_of(book)) {
    std::string file = g.first;
    // Group names hold slashes, which would otherwise point into subfolders that were not created.
    std::replace(file.begin(), file.end(), '/', '_');
    // Stops at the first page that can't be written; pages already written stay in the folder.
    if (!render({g}, dir + "/" + file + ".png", error)) return false;
  }
  return true;
}

}  // namespace velmora::art
