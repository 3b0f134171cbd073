// Taking children off: a removed child's slot is emptied at once and the list closed up
// before it is next read, every child knowing its slot. What that could get wrong: the
// order of the rest, a slot emptied while the parent draws, a child whose exit takes it
// (or a sibling) off again, and a slot that went stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "engine/node.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;
using testing::tagsOf;

// What the child list must be: (z, arrival) order, an arrival per add or z change.
class ChildModel {
public:
    // The model sorts on every call and has no slots to go stale. If the node's list agrees with
    // it, closing up late has had no effect a reader can see.
    void add(int tag, int z) {
        const Child child{tag, z, ++arrivals_};
        // Inserts behind the children with the same z, since the newcomer has the highest arrival
        // number.
        children_.insert(std::upper_bound(children_.begin(), children_.end(), child, before), child);
    }
    void remove(int tag) {
        // Relies on each child having a tag of its own; with a shared tag it would drop more than
        // one.
        std::erase_if(children_, [tag](const Child& c) { return c.tag == tag; });
    }
    void setZ(int tag, int z) {
        // Taking the child out and adding it again gives it a new arrival number, so it goes
        // behind its equals even when z stays the same.
        remove(tag);
        add(tag, z);
    }
    void clear() { children_.clear(); }
    size_t size() const { return children_.size(); }
    int tagAt(size_t i) const { return children_[i].tag; }
    std::vector<int> tags() const {
        std::vector<int> out;
        for (const Child& c : children_) out.push_back(c.tag);
        return out;
    }
    // Drawing order: the children below the parent, the parent, then the rest.
    std::vector<int> drawOrder(int parentTag) const {
        std::vector<int> out;
        bool parentDrawn = false;
        for (const Child& c : children_) {
            // The list is sorted by z, so the first child at zero or above marks the place where
            // the parent draws. A child at exactly 0 comes after the parent.
            if (c.z >= 0 && !parentDrawn) {
                out.push_back(parentTag);
                parentDrawn = true;
            }
            out.push_back(c.tag);
        }
        // With no children, or only children below zero, the loop never reaches that place and the
        // parent comes last.
        if (!parentDrawn) out.push_back(parentTag);
        return out;
    }

private:
    struct Child {
        int tag;
        int z;
        unsigned arrival;
    };
    // Arrival numbers differ between children, so no two compare equal and the order is fully
    // settled.
    static bool before(const Child& a, const Child& b) { return a.z != b.z ? a.z < b.z : a.arrival < b.arrival; }
    std::vector<Child> children_;
    unsigned arrivals_ = 0;
};

TEST_F(EngineTest, ChildAndDrawingOrderHoldThroughAnyMixOfAddingRemovingAndReseating) {
    constexpr int kParentTag = 1'000'000;
    auto parent = Node::create();
    parent->setTag(kParentTag);
    scene->addChild(parent);
    ChildModel model;
    // Holds every child made, also after its removal, so the test can still ask a removed child
    // for its parent.
    std::map<int, std::shared_ptr<Node>> made;
    // A fixed seed repeats the same run, so the operation number in a failure message can be found
    // again.
    std::mt19937 random(17);
    // Gives 0 to n - 1 and needs n of at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int nextTag = 1;
    for (int op = 0; op < 3000; ++op) {
        const int kind = pick(100);
        // An empty model has to add, because the branches below pick an existing child. Otherwise
        // the shares in a hundred are 40 adds, 40 removals, 12 z changes, 7 full comparisons and 1
        // clearing.
        if (model.size() == 0 || kind < 40) {
            // From -2 to 2, so that children land on both sides of the parent and often share a z.
            const int z = pick(5) - 2;
            auto child = Node::create();
            made[nextTag] = child;
            parent->addChild(child, z, nextTag);
            // The tag moves on only here, after the map and the parent have used the same value.
            model.add(nextTag++, z);
        } else if (kind < 80) {
            // Several removals in a row: the list is not read in between.
            const int tag = model.tagAt(static_cast<size_t>(pick(static_cast<int>(model.size()))));
            Node* child = made[tag].get();
            // The three ways to remove a child share the 40 cases: 15 through the parent, 15
            // through the child and 10 by tag.
            if (kind < 55) parent->removeChild(child);
            else if (kind < 70) child->removeFromParent();
            else parent->removeChildByTag(tag);
            EXPECT_EQ(child->getParent(), nullptr);
            model.remove(tag);
        } else if (kind < 92) {
            const int tag = model.tagAt(static_cast<size_t>(pick(static_cast<int>(model.size()))));
            // May well be the z the child already has; that too must send it behind its equals.
            const int z = pick(5) - 2;
            made[tag]->setLocalZOrder(z);
            model.setZ(tag, z);
        } else if (kind < 99) {
            ASSERT_EQ(parent->getChildrenCount(), model.size()) << "after operation " << op;
            ASSERT_EQ(tagsOf(*parent), model.tags()) << "after operation " << op;
            std::vector<int> drawn;
            parent->walkDrawOrder([&](const Node& n) { drawn.push_back(n.getTag()); });
            ASSERT_EQ(drawn, model.drawOrder(kParentTag)) << "after operation " << op;
        } else {
            parent->removeAllChildren();
            model.clear();
        }
        // Only the count is compared after each operation. The order is compared in its own branch
        // and once after the loop, so that emptied slots can pile up in between.
        ASSERT_EQ(parent->getChildrenCount(), model.size()) << "after operation " << op;
    }
    EXPECT_EQ(tagsOf(*parent), model.tags());
    for (const auto& child : parent->getChildren()) EXPECT_EQ(child->getParent(), parent.get());
}

TEST(ChildRemoval, ARemovedChildIsFreedAtOnceAndAWrongParentRemovesNothing) {
    auto parent = Node::create();
    auto other = Node::create();
    std::weak_ptr<Node> watch;
    {
        // The inner block ends the test's own hold on the child; after it, only a reference left
        // behind in the parent could keep the child alive.
        auto child = Node::create();
        watch = child;
        parent->addChild(child, 0, 1);
        parent->addChild(Node::create(), 0, 2);
        other->removeChild(child.get());  // not its child
        EXPECT_EQ(parent->getChildrenCount(), 2u);
        parent->removeChild(child.get());
        parent->removeChild(child.get());  // twice is once
    }
    // Checked before tagsOf reads the list, so it is the removal that must free the child and not
    // the closing up that follows.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2}));
}

// Logs its name when drawn, and may act then.
class DrawLog : public Node {
public:
    // The log is kept by reference and has to outlive each node that writes to it.
    DrawLog(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    std::function<void()> onDraw;

protected:
    void draw(RenderContext&, const AffineTransform&, uint8_t, Color3B) const override {
        // The name is written before the hook runs, so the log shows the order in which drawing
        // began.
        log_.push_back(name_);
        if (onDraw) onDraw();
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST_F(EngineTest, ChildrenTakenOffWhileTheirParentDrawsArePassedOverAndTheRestDrawInOrder) {
    std::vector<std::string> log;
    auto parent = Node::create();
    scene->addChild(parent);
    // The map keeps the nodes alive when a hook takes them off in the middle of a drawing pass.
    std::map<std::string, std::shared_ptr<DrawLog>> kids;
    for (const auto& [name, z] : std::vector<std::pair<std::string, int>>{{"a", -1}, {"n", -1}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", 1}}) {
        kids[name] = std::make_shared<DrawLog>(log, name);
        parent->addChild(kids[name], z);
    }
    // Removes a node that is still to come in the part drawn before the parent; the hook in b
    // covers the part after it.
    kids["a"]->onDraw = [&] { kids["n"]->removeFromParent(); };  // below the parent, after it
    // The node b is drawn in both passes, and its removals are meant for the first one only.
    bool once = true;
    kids["b"]->onDraw = [&] {
        if (!once) return;
        once = false;
        kids["a"]->removeFromParent();  // drawn already, before it
        kids["d"]->removeFromParent();  // not drawn yet, after it
    };
    director.setSkipUnchangedFrames(false);  // a change made while drawing is on screen already
    director.render();
    // Both n and d were gone before their turn, while a had drawn before b took it off. An index
    // that slipped when a left would skip c or draw a node twice.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "e"}));
    log.clear();
    director.render();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "e"}));
    // Six children less n, a and d.
    EXPECT_EQ(parent->getChildrenCount(), 3u);
}

// Runs a hook once when it leaves the running scene.
class ExitHook : public Node {
public:
    std::function<void(ExitHook&)> hook;
    void onExit() override {
        // The base class finishes its own exit first, so the hook acts on a node that has already
        // left the scene.
        Node::onExit();
        std::function<void(ExitHook&)> run;
        // Emptying the member before the call means that a hook which leads to a second exit
        // cannot run again, and that the function being run is held here and not in the node.
        run.swap(hook);
        if (run) run(*this);
    }
};

// The way the third child is removed, what its exit does meanwhile, and the tags that must be
// left, in order.
struct ExitCase {
    const char* name;
    std::function<void(Node& parent, ExitHook& leaving, const std::vector<Node*>& kids)> hook;
    std::function<void(Node& parent, ExitHook& leaving)> remove;
    std::vector<int> left;
};

class ChildExit : public EngineTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ChildExit, TakesOffWhatItAsksAndLeavesTheRestInPlace) {
    // Children tagged 1 to 4 in order; the third leaves and its exit acts.
    auto parent = Node::create();
    scene->addChild(parent);
    // Plain pointers that own nothing. Apart from the third child, a node may be freed once it is
    // taken off, so a hook must not use its pointer after removing it.
    std::vector<Node*> kids;
    std::shared_ptr<ExitHook> leaving;
    for (int tag = 1; tag <= 4; ++tag) {
        // The third child is also held in leaving, which keeps it alive for the parent check after
        // its removal.
        auto child = tag == 3 ? (leaving = std::make_shared<ExitHook>()) : Node::create();
        parent->addChild(child, 0, tag);
        kids.push_back(child.get());
    }
    const ExitCase& c = GetParam();
    // Set once the four children are in place, so the hook can reach any of them through kids.
    leaving->hook = [&](ExitHook& self) { c.hook(*parent, self, kids); };
    c.remove(*parent, *leaving);
    // Holds in each case, also where the exit itself had asked for the same removal again.
    EXPECT_EQ(leaving->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), c.left.size());
    EXPECT_EQ(tagsOf(*parent), c.left);
    for (const auto& child : parent->getChildren()) EXPECT_EQ(child->getParent(), parent.get());
}

const auto kRemoveIt = [](Node& parent, ExitHook& leaving) { parent.removeChild(&leaving); };

// In aSiblingReseated the first child is given the z of 0 it already has. That still counts as a
// new arrival, so it moves behind the fourth and the rest reads 2, 4, 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildExit,
    ::testing::Values(
        ExitCase{"itselfAgain", [](Node&, ExitHook& self, const std::vector<Node*>&) { self.removeFromParent(); },
                 kRemoveIt, {1, 2, 4}},
        ExitCase{"aLaterSibling",
                 [](Node& parent, ExitHook&, const std::vector<Node*>& kids) { parent.removeChild(kids[3]); },
                 kRemoveIt, {1, 2}},
        ExitCase{"anEarlierSibling",
                 [](Node& parent, ExitHook&, const std::vector<Node*>& kids) { parent.removeChild(kids[0]); },
                 kRemoveIt, {2, 4}},
        ExitCase{"aSiblingAfterTheListWasRead",
                 [](Node& parent, ExitHook&, const std::vector<Node*>& kids) {
                     parent.removeChild(kids[0]);
                     // The leaving child still counts during its exit: four less the first is
                     // three. Reading here shifts the others forward, so the outer removal and the
                     // next one must both find their child in its new slot.
                     EXPECT_EQ(parent.getChildren().size(), 3u);  // closes the list up under the removal
                     parent.removeChild(kids[3]);
                 },
                 kRemoveIt, {2}},
        ExitCase{"aSiblingReseated",
                 [](Node&, ExitHook&, const std::vector<Node*>& kids) { kids[0]->setLocalZOrder(0); },
                 kRemoveIt, {2, 4, 1}},
        ExitCase{"aSiblingWhileAllAreTakenOff",
                 [](Node& parent, ExitHook&, const std::vector<Node*>& kids) { parent.removeChild(kids[3]); },
                 [](Node& parent, ExitHook&) { parent.removeAllChildren(); }, {}},
        ExitCase{"itselfAgainByTag", [](Node&, ExitHook& self, const std::vector<Node*>&) { self.removeFromParent(); },
                 [](Node& parent, ExitHook&) { parent.removeChildByTag(3); }, {1, 2, 4}}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
