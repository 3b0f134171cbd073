#pragma once
// The keys the game tells apart. A remote's D-pad, a keyboard's arrows, a gamepad's D-pad
// and its left stick all give the same four arrows; Enter and the D-pad centre are Center.

namespace velmora {

enum class KeyCode { Other, Left, Right, Up, Down, Center, Back };

// "left", "right", "up", "down", "center", "back", "other".
const char* keyCodeName(KeyCode key);

}  // namespace velmora
