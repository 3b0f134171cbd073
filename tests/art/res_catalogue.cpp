/*
 * Turns the generated plist frame lists and PNG textures into plain maps and pixel arrays that the
 * tests can measure. Sheets are parsed first, then flattened into one map by frame name; each
 * frame keeps its sheet's name, which is how its pixels are later found in the right texture.
 * Parsing problems are gathered as text while loading goes on, whereas a picture that cannot be
 * loaded or cut comes back with zero size. The list of names the game uses is read separately.
 */
#include "res_catalogue.h"

#include <pugixml.hpp>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace velmora::art_test {
namespace {

// The value element that follows a <key>name</key> inside a plist dict.
pugi::xml_node value_of(pugi::xml_node dict, const char* key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (std::string(k.text().as_string()) == key) return k.next_sibling();
  // An empty node answers further lookups with empty nodes and empty text, so calls can be chained
  // without checks.
  return {};
}

}  // namespace

bool parse_numbers(const std::string& text, std::vector<int>* out) {
  out->clear();
  // No spaces are allowed, and a rectangle's size cannot be negative: "{{2,2},{84,74}}" gives 2,
  // 2, 84, 74. Both shapes pass here, so callers also check how many numbers came back.
  std::regex shape(R"(^\{\{-?\d+,-?\d+\},\{\d+,\d+\}\}$|^\{-?\d+,-?\d+\}$)");
  if (!std::regex_match(text, shape)) return false;
  std::regex number(R"(-?\d+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
       it != std::sregex_iterator(); ++it)
    out->push_back(std::stoi(it->str()));
  return true;
}

std::map<std::string, Sheet> load_sheets(std::string* error) {
  std::map<std::string, Sheet> sheets;
  error->clear();
  std::filesystem::path plist_dir = res_dir() / "plist";
  if (!std::filesystem::is_directory(plist_dir)) {
    *error = "no folder " + plist_dir.string();
    return sheets;
  }
  for (const auto& entry : std::filesystem::directory_iterator(plist_dir)) {
    if (!entry.is_directory()) continue;
    std::string name = entry.path().filename().string();
    std::filesystem::path file = entry.path() / (name + ".plist");
    // A folder without a list of its own name is skipped without an error.
    if (!std::filesystem::exists(file)) continue;
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) {
      *error += "cannot parse " + file.string() + "\n";
      continue;
    }
    Sheet sheet;
    sheet.name = name;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node meta = value_of(root, "metadata");
    sheet.format = value_of(meta, "format").text().as_int();
    sheet.texture_file = value_of(meta, "textureFileName").text().as_string();
    std::vector<int> n;
    if (parse_numbers(value_of(meta, "size").text().as_string(), &n) && n.size() == 2) {
      sheet.width = n[0];
      sheet.height = n[1];
    } else {
      *error += name + ": bad metadata size\n";
    }
    pugi::xml_node frames = value_of(root, "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
      pugi::xml_node d = k.next_sibling("dict");
      SheetFrame f;
      f.sheet = name;
      std::string fname = k.text().as_string();
      if (!parse_numbers(value_of(d, "frame").text().as_string(), &n) || n.size() != 4) {
        *error += name + "/" + fname + ": bad frame rectangle\n";
        continue;
      }
      f.x = n[0];
      f.y = n[1];
      f.w = n[2];
      f.h = n[3];
      // sourceSize is optional: when it is missing or malformed both values stay 0 and no error is
      // added.
      if (parse_numbers(value_of(d, "sourceSize").text().as_string(), &n) && n.size() == 2) {
        f.source_w = n[0];
        f.source_h = n[1];
      }
      // A plist boolean is an empty element, true or false, so its value is the element's name,
      // not its text.
      f.rotated = std::string(value_of(d, "rotated").name()) == "true";
      sheet.frames[fname] = f;
    }
    sheets[name] = sheet;
  }
  return sheets;
}

std::map<std::string, SheetFrame> all_frames(const std::map<std::string, Sheet>& sheets,
                                             std::vector<std::string>* dupes) {
  std::map<std::string, SheetFrame> all;
  // emplace keeps the first holder, and the map runs in name order, so the alphabetically first
  // sheet wins a shared name.
  for (const auto& [name, sheet] : sheets)
    for (const auto& [fname, f] : sheet.frames)
      if (!all.emplace(fname, f).second && dupes) dupes->push_back(fname);
  return all;
}

Picture load_picture(const std::filesystem::path& file) {
  Picture p;
  SDL_Surface* raw = loadPng(file.c_str());
  if (!raw) return p;
  // Whatever the PNG's own layout, each pixel becomes one 32-bit 0xAARRGGBB value.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return p;
  p.w = s->w;
  p.h = s->h;
  p.px.resize(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
  for (int y = 0; y < p.h; ++y) {
    // pitch is a row's length in bytes and may include padding, so rows are copied one at a time.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(
                                                                 s->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) *
                                                                 s->pitch);
    std::copy(row, row + p.w, p.px.begin() + static_cast<std::ptrdiff_t>(y) * p.w);
  }
  SDL_FreeSurface(s);
  return p;
}

Picture frame_picture(const SheetFrame& f) {
  // Lives until the process ends; a failed load is cached too, as an empty picture.
  static std::map<std::string, Picture> textures;
  auto it = textures.find(f.sheet);
  if (it == textures.end())
    it = textures
             .emplace(f.sheet,
                      load_picture(res_dir() / "plist" / f.sheet / (f.sheet + ".png")))
             .first;
  const Picture& tex = it->second;
  Picture p;
  // Picture::at does not check bounds, so a frame reaching past its texture gives an empty
  // picture: x 100 with width 84 needs a texture at least 184 wide.
  if (tex.w < f.x + f.w || tex.h < f.y + f.h) return p;
  p.w = f.w;
  p.h = f.h;
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) p.px.push_back(tex.at(f.x + x, f.y + y));
  return p;
}

ResourceNames load_resource_names() {
  ResourceNames names;
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tools/resource_names.txt");
  std::string line, section;
  std::regex at_most(R"(at most (\d+))");
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      section = line;
      continue;
    }
    std::string word = line.substr(0, line.find_first_of(" \t#"));
    if (section == "[files]") names.files.push_back(word);
    if (section == "[frames]") names.frames.push_back(word);
    if (section == "[series]") {
      std::smatch m;
      // The whole line is searched, even after a '#'. "at most 16" gives 16, and a line without a
      // bound gives 0, which the series test rejects.
      int bound = std::regex_search(line, m, at_most) ? std::stoi(m[1].str()) : 0;
      names.series.push_back({word, bound});
    }
  }
  return names;
}

}  // namespace velmora::art_test
