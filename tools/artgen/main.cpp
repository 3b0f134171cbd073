// velmora-artgen: draws every picture and sound of the game.
//   velmora-artgen --out DIR              write the resource tree into DIR
//   velmora-artgen --contact-sheet FILE   write one picture of every frame with its name
//   velmora-artgen --contact-pages DIR    the same, one picture per sheet
//   velmora-artgen --preview DIR          mock-ups of the main screens made from the frames
//   velmora-artgen --icons DIR            the desktop icon as DIR/hicolor/NxN/apps/velmora.png
//   --font PATH                           typeface for fixed words in pictures
#include <cstdio>
#include <cstring>
#include <string>

#include "app_icon.h"
#include "contact_sheet.h"
#include "preview_screens.h"
#include "resource_tree.h"
#include "text_face.h"

namespace {
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

int usage() {
  std::fprintf(stderr,
               "usage: velmora-artgen [--font PATH] [--out DIR] [--contact-sheet FILE.png]"
               " [--contact-pages DIR] [--preview DIR] [--icons DIR]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string out, contact, pages, preview, icons, font = kDefaultFont;
  for (int i = 1; i < argc; ++i) {
    bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--out") == 0 && has_value)
      out = argv[++i];
    else if (std::strcmp(argv[i], "--contact-sheet") == 0 && has_value)
      contact = argv[++i];
    else if (std::strcmp(argv[i], "--contact-pages") == 0 && has_value)
      pages = argv[++i];
    else if (std::strcmp(argv[i], "--preview") == 0 && has_value)
      preview = argv[++i];
    else if (std::strcmp(argv[i], "--icons") == 0 && has_value)
      icons = argv[++i];
    else if (std::strcmp(argv[i], "--font") == 0 && has_value)
      font = argv[++i];
    else
      return usage();
  }
  if (out.empty() && contact.empty() && pages.empty() && preview.empty() && icons.empty()) return usage();

  velmora::art::TextFace::load(font);
  if (!velmora::art::TextFace::face()) {
    std::fprintf(stderr, "velmora-artgen: cannot read the font %s\n", font.c_str());
    return 1;
  }
  std::string error;
  if (!out.empty() && !velmora::art::ResourceTree::write(out, &error)) {
    std::fprintf(stderr, "velmora-artgen: %s\n", error.c_str());
    return 1;
  }
  if (!icons.empty() && !velmora::art::AppIcon::write_theme(icons, "velmora", &error)) {
    std::fprintf(stderr, "velmora-artgen: %s\n", error.c_str());
    return 1;
  }
  if (!contact.empty() || !pages.empty() || !preview.empty()) {
    velmora::art::ArtBook book;
    velmora::art::ResourceTree::draw_all(book);
    bool ok = (contact.empty() || velmora::art::ContactSheet::write(book, contact, &error)) &&
              (pages.empty() || velmora::art::ContactSheet::write_pages(book, pages, &error)) &&
              (preview.empty() || velmora::art::PreviewScreens::write(book, preview, &error));
    if (!ok) {
      std::fprintf(stderr, "velmora-artgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
