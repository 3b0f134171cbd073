// Bounding boxes are what the battle's hit tests use: anchor, scale, rotation and the
// parent chain must all be in them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

constexpr float kTolerance = 1e-3f;

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), kTolerance);
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), kTolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

struct BoxCase {
    const char* what;
    Vec2 anchor;
    float scaleX, scaleY;
    float rotation;
    Rect expected;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, HoldsTheContentAfterAnchorScaleAndRotation) {
    const BoxCase& c = GetParam();
    auto node = Node::create();
    node->setContentSize({100, 50});
    node->setPosition(200, 300);
    node->setAnchorPoint(c.anchor);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    SCOPED_TRACE(c.what);
    expectRect(node->boundingBox(), c.expected);
}

const float kHalfDiagonal45 = (100.0f + 50.0f) / std::sqrt(2.0f) / 2.0f;  // half the side of the 45-degree box

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(
        BoxCase{"anchor at the corner", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        BoxCase{"anchor at the centre", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        BoxCase{"scaled about the centre", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
        BoxCase{"scaled about the corner", {0, 0}, 3, 3, 0, {200, 300, 300, 150}},
        BoxCase{"mirrored by a negative scale", {0, 0}, -1, 1, 0, {100, 300, 100, 50}},
        BoxCase{"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        // A 45-degree turn makes the box grow: each side is (w + h) / sqrt(2).
        BoxCase{"45 degrees about the centre",
                {0.5f, 0.5f},
                1,
                1,
                45,
                {200 - kHalfDiagonal45, 300 - kHalfDiagonal45, 2 * kHalfDiagonal45, 2 * kHalfDiagonal45}}));

TEST(BoundingBoxTurn, ClockwiseTurnAboutTheCornerSwingsTheContentDownward) {
    // Clockwise with y up: the far end of a bar pointing right goes down.
    auto node = Node::create();
    node->setContentSize({100, 10});
    node->setRotation(90);
    expectRect(node->boundingBox(), {0, -100, 10, 100});
    EXPECT_NEAR(node->convertToWorldSpace({100, 0}).y, -100.0f, kTolerance);
}

TEST(WorldSpace, NestedNodesComposeEveryAncestor) {
    auto root = Node::create();
    root->setPosition(1000, 500);
    root->setScale(2.0f);
    auto middle = Node::create();
    middle->setPosition(50, 0);
    middle->setRotation(90);
    root->addChild(middle);
    auto leaf = Node::create();
    leaf->setContentSize({20, 10});
    leaf->setPosition(10, 0);
    middle->addChild(leaf);

    // A leaf point (x, y) is (x + 10, y) in middle, (y + 50, -(x + 10)) in root after the
    // clockwise quarter turn, and (1100 + 2y, 480 - 2x) in the world.
    expectRect(leaf->boundingBox(), {10, 0, 20, 10});
    expectRect(leaf->worldBoundingBox(), {1100, 440, 20, 40});
    EXPECT_NEAR(leaf->convertToWorldSpace({0, 0}).x, 1100.0f, kTolerance);
    EXPECT_NEAR(leaf->convertToWorldSpace({0, 0}).y, 480.0f, kTolerance);
    // And back.
    const Vec2 local = leaf->convertToNodeSpace({1110, 470});
    EXPECT_NEAR(local.x, 5.0f, kTolerance);
    EXPECT_NEAR(local.y, 5.0f, kTolerance);
}

TEST(WorldSpace, ANodeScaledToNothingStillConverts) {
    auto node = Node::create();
    node->setScale(0.0f);
    const Vec2 p = node->convertToNodeSpace({10, 10});
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}

TEST(Cascade, OpacityAndColourMultiplyDownTheTree) {
    auto parent = Node::create();
    parent->setOpacity(128);
    parent->setColor({255, 128, 0});
    auto child = Node::create();
    child->setOpacity(128);
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 128, 0}));
    EXPECT_EQ(child->getOpacity(), 128);
}

TEST(Cascade, AHiddenAncestorHidesTheTree) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    EXPECT_TRUE(child->isVisibleInTree());
    parent->setVisible(false);
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleInTree());
}

}  // namespace
}  // namespace velmora
