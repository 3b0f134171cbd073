/*
 * Fills the shared list with plane tiles, greys those the profile's level does not open, and adds
 * a tips label of its own. The base list does the layout and the tile fades, while the label fades
 * under a separate tag. Showing and hiding work on nodes that build makes, so a list comes from
 * createPlanesLayer.
 */
#include "hub/player_plane_layer.h"

#include <cstdio>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "hub/hub_constants.h"
#include "model/global_data.h"

namespace velmora::hub {
namespace {

constexpr Color3B kLockedTint{128, 128, 128};
constexpr int kTipsActionTag = 3001;

// Padded to three digits: 1 gives "plane001.png".
std::string planePicture(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "plane%03d.png", n);
    return name;
}

}  // namespace

std::shared_ptr<PlayerPlaneLayer> PlayerPlaneLayer::createPlanesLayer(float baseHeight, TapHandler onTap) {
    auto layer = std::make_shared<PlayerPlaneLayer>();
    layer->build(baseHeight, std::move(onTap));
    return layer;
}

// Plane n needs level n - 1: level 2 opens planes 1 to 3. Without a profile even plane 1 counts as
// locked.
bool PlayerPlaneLayer::isPlaneUnlocked(int n) { return globalData && globalData->getPlaneMaxLeve() >= n - 1; }

void PlayerPlaneLayer::build(float baseHeight, TapHandler onTap) {
    std::vector<std::string> pictures;
    for (int n = 1; n <= kPlaneCount; ++n) pictures.push_back(planePicture(n));
    buildList(baseHeight, pictures, 1.0f, kPlaneHighlight, std::move(onTap));
    for (int n = 1; n <= kPlaneCount; ++n)
        if (!isPlaneUnlocked(n)) tiles()[static_cast<size_t>(n - 1)]->setColor(kLockedTint);

    char text[64];
    std::snprintf(text, sizeof text, kPlaneLockedRemote, 10);
    tipsLabel_ = Label::createWithSystemFont(text, kSystemFont, kTipsSize);
    // The panel's top edge lies at baseHeight - 100 plus its height, so the label sits 60 above
    // it.
    tipsLabel_->setPosition(panel()->getPositionX(),
                            baseHeight - kTipsDrop + panel()->getContentSize().height);
    tipsLabel_->setVisible(false);
    addChild(tipsLabel_, 2, PLANE_LEVEL_TIP_LABEL);
    if (globalData) setSelected(globalData->getPlayerPlaneKind());
}

void PlayerPlaneLayer::showTipsLabel() {
    // Otherwise a repeated call would leave two fades driving one opacity.
    tipsLabel_->stopAllActionsByTag(kTipsActionTag);
    tipsLabel_->setVisible(true);
    tipsLabel_->setOpacity(0);
    auto sequence = Sequence::create({FadeIn::create(kTipsInSeconds), FadeOut::create(kTipsOutSeconds)});
    sequence->setTag(kTipsActionTag);
    tipsLabel_->runAction(sequence);
}

void PlayerPlaneLayer::showPlaneList() { fadeTilesIn(); }

void PlayerPlaneLayer::hidePlaneList() {
    tipsLabel_->stopAllActionsByTag(kTipsActionTag);
    tipsLabel_->setString("");
    // Weak, so a pending fade does not keep the list alive. The plane is read when the fade ends,
    // so a choice made meanwhile is the one highlighted.
    std::weak_ptr<Node> weak = shared_from_this();
    fadeTilesOut(kHideSeconds, [weak] {
        auto self = std::static_pointer_cast<PlayerPlaneLayer>(weak.lock());
        if (self && globalData) self->setSelected(globalData->getPlayerPlaneKind());
    });
}

}  // namespace velmora::hub
