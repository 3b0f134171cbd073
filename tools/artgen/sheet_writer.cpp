/*
 * Frames become one texture image plus an XML list of where each frame sits. write drives the
 * work: pack chooses the texture size and positions, cairo copies the pictures there, and
 * plist_text describes the same placements. Placements point into the caller's frame vector, so it
 * must stay alive and unresized while they are in use. Padding exists only during packing, so
 * drawing and list both use the bare picture rectangles.
 */
#include "sheet_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <pugixml.hpp>

namespace velmora::art {
namespace {

constexpr int kWidthStep = 16;

// Tries one texture width; on success returns the height the frames need.
bool try_pack(const std::vector<Frame>& frames, int width, int heuristic,
              std::vector<stbrp_rect>* rects, int* used_height) {
  // One node per pixel of width lets the packer work at full horizontal precision. The context
  // keeps a pointer to these nodes, so they must outlive the packing call.
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
  stbrp_context ctx;
  stbrp_init_target(&ctx, width, SheetWriter::kMaxSide, nodes.data(), width);
  // This has to follow the init call, which resets the heuristic to its default.
  stbrp_setup_heuristic(&ctx, heuristic);
  rects->assign(frames.size(), {});
  // The id carries the frame's index through packing. Padding goes on both sides, so a 30x20 frame
  // asks for a 34x24 cell.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    (*rects)[i].id = static_cast<int>(i);
    (*rects)[i].w = frames[i].width() + 2 * SheetWriter::kPadding;
    (*rects)[i].h = frames[i].height() + 2 * SheetWriter::kPadding;
  }
  if (!stbrp_pack_rects(&ctx, rects->data(), static_cast<int>(rects->size()))) return false;
  int h = 0;
  for (const auto& r : *rects) h = std::max(h, r.y + r.h);
  *used_height = h;
  return true;
}

std::string rect_text(int x, int y, int w, int h) {
  std::ostringstream s;
  s << "{{" << x << "," << y << "},{" << w << "," << h << "}}";
  return s.str();
}

std::string size_text(int w, int h) {
  std::ostringstream s;
  s << "{" << w << "," << h << "}";
  return s.str();
}

// A plist dict pairs entries by adjacency, so each key must be followed directly by its value.
void add_string(pugi::xml_node dict, const char* key, const std::string& value) {
  dict.append_child("key").text() = key;
  dict.append_child("string").text() = value.c_str();
}

}  // namespace

std::vector<Placement> SheetWriter::pack(const std::vector<Frame>& frames, int* tex_w,
                                         int* tex_h) {
  int widest = 0;
  long long area = 0;
  for (const auto& f : frames) {
    widest = std::max(widest, f.width() + 2 * kPadding);
    area += static_cast<long long>(f.width() + 2 * kPadding) * (f.height() + 2 * kPadding);
  }
  // Every width from the widest frame up is tried with two placement rules; the smallest
  // texture area wins, and a squarer shape breaks ties.
  std::vector<stbrp_rect> best;
  long long best_area = -1;
  int best_w = 0, best_h = 0;
  // Rounds up to a multiple of the step: a widest padded frame of 50 starts the search at 64.
  int start = (widest + kWidthStep - 1) / kWidthStep * kWidthStep;
  const int heuristics[] = {STBRP_HEURISTIC_Skyline_BL_sortHeight,
                            STBRP_HEURISTIC_Skyline_BF_sortHeight};
  for (int w = start; w <= kMaxSide; w += kWidthStep)
    for (int heuristic : heuristics) {
    // Skips widths too narrow even at full height. With a padded area of 3,000,000, the first
    // width tried is 1472.
    if (static_cast<long long>(w) * kMaxSide < area) continue;
    std::vector<stbrp_rect> rects;
    int h = 0;
    if (!try_pack(frames, w, heuristic, &rects, &h)) continue;
    // Rounds the height up to a multiple of 4, so 45 becomes 48. kMaxSide is itself such a
    // multiple, so rounding cannot exceed it.
    h = (h + 3) / 4 * 4;
    long long a = static_cast<long long>(w) * h;
    // A negative best_area means nothing has fitted yet. 128x128 replaces 64x256, since the areas
    // match but the sides differ by 0 instead of 192; a complete tie keeps the earlier candidate.
    bool better = best_area < 0 || a < best_area ||
                  (a == best_area && std::abs(w - h) < std::abs(best_w - best_h));
    if (better) {
      best = rects;
      best_area = a;
      best_w = w;
      best_h = h;
    }
    }
  if (best_area < 0) return {};
  *tex_w = best_w;
  *tex_h = best_h;
  // Moves from each padded cell's corner to the picture's own corner.
  std::vector<Placement> placed;
  for (const auto& r : best)
    placed.push_back({&frames[static_cast<std::size_t>(r.id)], r.x + kPadding, r.y + kPadding});
  return placed;
}

std::string SheetWriter::plist_text(const std::string& name, const std::vector<Placement>& placed,
                                    int tex_w, int tex_h) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  doc.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  auto plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  auto root = plist.append_child("dict");

  root.append_child("key").text() = "frames";
  auto frames = root.append_child("dict");
  std::vector<Placement> sorted = placed;
  // Sorting a copy by name keeps the entry order independent of the packing result.
  std::sort(sorted.begin(), sorted.end(),
            [](const Placement& a, const Placement& b) { return a.frame->name < b.frame->name; });
  for (const auto& p : sorted) {
    int w = p.frame->width(), h = p.frame->height();
    frames.append_child("key").text() = p.frame->name.c_str();
    auto f = frames.append_child("dict");
    add_string(f, "frame", rect_text(p.x, p.y, w, h));
    // Frames are stored whole and upright, hence the zero offset, the false rotation flag and a
    // source rectangle covering the full picture.
    add_string(f, "offset", "{0,0}");
    f.append_child("key").text() = "rotated";
    f.append_child("false");
    add_string(f, "sourceColorRect", rect_text(0, 0, w, h));
    add_string(f, "sourceSize", size_text(w, h));
  }

  root.append_child("key").text() = "metadata";
  auto meta = root.append_child("dict");
  meta.append_child("key").text() = "format";
  meta.append_child("integer").text() = 2;
  add_string(meta, "realTextureFileName", name + ".png");
  add_string(meta, "size", size_text(tex_w, tex_h));
  add_string(meta, "textureFileName", name + ".png");

  std::ostringstream out;
  doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

bool SheetWriter::write(const std::string& dir, const std::string& name,
                        const std::vector<Frame>& frames, std::string* error) {
  int tw = 0, th = 0;
  std::vector<Placement> placed = pack(frames, &tw, &th);
  if (placed.empty()) {
    *error = "sheet " + name + " does not fit in one texture";
    return false;
  }
  cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
  cairo_t* cr = cairo_create(tex);
  // SOURCE copies pixels with their alpha instead of blending them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (const auto& p : placed) {
    cairo_set_source_surface(cr, p.frame->picture.get(), p.x, p.y);
    // The fill must stay within the frame's rectangle: outside the picture the source is
    // transparent, and painting it with SOURCE would erase frames already placed.
    cairo_rectangle(cr, p.x, p.y, p.frame->width(), p.frame->height());
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::filesystem::create_directories(dir);
  std::string png = dir + "/" + name + ".png";
  bool ok = cairo_surface_write_to_png(tex, png.c_str()) == CAIRO_STATUS_SUCCESS;
  // Released before the result is checked, so both outcomes free the surface.
  cairo_surface_destroy(tex);
  if (!ok) {
    *error = "cannot write " + png;
    return false;
  }
  std::ofstream plist(dir + "/" + name + ".plist", std::ios::binary);
  plist << plist_text(name, placed, tw, th);
  // Checking after the insertion also catches a failed open. The image is already on disk by then
  // and stays there.
  if (!plist) {
    *error = "cannot write the frame list of " + name;
    return false;
  }
  return true;
}

}  // namespace velmora::art
