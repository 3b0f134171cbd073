#pragma once
// A full-screen node for a screen's content: the size of the visible area, anchored at
// its bottom-left corner, so children are placed in screen points.
#include "engine/node.h"

namespace velmora {

class Layer : public Node {
public:
    Layer();
    static std::shared_ptr<Layer> create();
};

}  // namespace velmora
