#include "battle/alien_roster.h"

#include <unordered_map>

#include "battle/alien.h"
#include "model/rules.h"

namespace velmora::battle::alien_roster {
namespace {

struct Roster {
    std::vector<Alien*> aliens;
    bool current = false;
};

std::unordered_map<const Node*, Roster>& rosters() {
    static std::unordered_map<const Node*, Roster> all;
    return all;
}

void collect(const Node* layer, std::vector<Alien*>& out) {
    out.clear();
    for (const auto& child : layer->getChildren())
        // Only aliens carry the alien tag.
        if (child->getTag() == ALIEN_TYPE) out.push_back(static_cast<Alien*>(child.get()));
}

}  // namespace

const std::vector<Alien*>& of(const Node* layer) {
    if (!layer->isRunning()) {
        // Aliens of a layer off the scene neither enter nor leave it: read afresh.
        static std::vector<Alien*> scratch;
        collect(layer, scratch);
        return scratch;
    }
    Roster& roster = rosters()[layer];
    if (!roster.current) {
        collect(layer, roster.aliens);
        roster.current = true;
    }
    return roster.aliens;
}

void changed(const Node* layer) {
    if (layer == nullptr) return;
    // Kept (not erased), so a list being walked stays whole until the walk asks again.
    const auto it = rosters().find(layer);
    if (it != rosters().end()) it->second.current = false;
}

}  // namespace velmora::battle::alien_roster
