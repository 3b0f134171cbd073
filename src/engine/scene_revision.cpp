#include "engine/scene_revision.h"

namespace velmora::scene_revision {
namespace {
// Process-wide: a node does not know which director shows it, and a change anywhere
// costing one extra frame is cheaper than a stale screen.
uint64_t g_revision = 0;
}  // namespace

void bump() { ++g_revision; }
uint64_t current() { return g_revision; }

}  // namespace velmora::scene_revision
