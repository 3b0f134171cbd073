#pragma once
// A count that goes up whenever something that is drawn may look different: a node moves,
// turns, scales, shows or hides, is re-tinted, re-framed or re-texted, or joins or leaves a
// tree. The director draws only when the count moved since the frame it last showed, so a
// screen where nothing moves costs no drawing. Main thread only, like the scene graph.
#include <cstdint>

namespace velmora::scene_revision {

// Called by every setter that changes what a node draws.
void bump();
uint64_t current();

}  // namespace velmora::scene_revision
