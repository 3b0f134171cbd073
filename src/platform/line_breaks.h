#pragma once
// Where a wrapped text breaks its lines. The font library would break a line of Chinese
// wherever the next character no longer fits, splitting a word ("金" | "币") or a number,
// or starting a line with a comma. This chooses the breaks first, as a reader expects:
// at a space between words; else after a punctuation mark in the back half of the line;
// else where the line is full, but never inside a run of digits or Latin letters and
// never before a closing punctuation mark. Lines the text breaks itself ("\n") stay.
#include <functional>
#include <string>

namespace velmora {

// The width in pixels of a piece of text in the font the text is drawn in.
using TextWidth = std::function<int(const std::string&)>;

// text with a "\n" at every chosen break; the spaces a break falls on are dropped.
std::string breakLines(const std::string& text, int width, const TextWidth& widthOf);

}  // namespace velmora
