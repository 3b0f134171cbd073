#pragma once
// The aliens of each layer, in child order: what bullets and the craft test for hits.
// Walking every child of the battle layer for each bullet made a volley cost the square of
// its size; the list is built from the children only when an alien joins or leaves a
// running layer (or dies), so a hit test walks the aliens alone, in the same order.
#include <vector>

namespace velmora {
class Node;
}

namespace velmora::battle {

class Alien;

namespace alien_roster {

// The children of `layer` tagged as aliens, in child order. Kept only for a running
// layer; the list stays valid until an alien of the layer joins, leaves or dies.
const std::vector<Alien*>& of(const Node* layer);
// The list of `layer` is out of date (an alien joined, left or died).
void changed(const Node* layer);

}  // namespace alien_roster
}  // namespace velmora::battle
