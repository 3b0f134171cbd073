#include "engine/node_owner.h"

#include "engine/director.h"
#include "engine/scene.h"

namespace velmora {

bool isShownNow(const Node& node) {
    if (!node.isRunning()) return false;
    const Node* root = &node;
    while (root->getParent()) root = root->getParent();
    Director* director = Director::current();
    // Without a director (a bare node tree in a test) a running node counts as shown.
    if (!director) return true;
    return director->getRunningScene().get() == root;
}

AnswerOwner ownerOf(const Node* node) {
    if (!node) return AnswerOwner(std::weak_ptr<const void>());
    std::weak_ptr<const Node> weak = node->weak_from_this();
    return AnswerOwner(weak, [weak] {
        auto alive = weak.lock();
        return alive && isShownNow(*alive);
    });
}

}  // namespace velmora
