#pragma once
// The root of what the director shows: a node the size of the visible area.
#include "engine/node.h"

namespace velmora {

class Scene : public Node {
public:
    Scene();
    static std::shared_ptr<Scene> create();
};

}  // namespace velmora
