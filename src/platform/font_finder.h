#pragma once
// Finds the font file for a font name. A name that is a file ("fonts/AlienFont.ttc") is
// looked up under the resource root (or taken as it is when absolute); anything else is a
// system font name ("Arial") and resolves to the installed font that has both Latin and
// Chinese glyphs.
#include <string>

namespace velmora {

// The system font used for every system font name.
inline constexpr const char* kSystemFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The path to open; the system font when a named file does not exist (logged once).
std::string findFont(const std::string& name, const std::string& resourceRoot);
// Whether the name looks like a font file rather than a font family.
bool isFontFileName(const std::string& name);

}  // namespace velmora
