// Building the hub, its child registry and its controls.
#include "hub/main_layer.h"

#include <cstdio>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "host/permission_util.h"
#include "hub/gold_counter.h"
#include "hub/hub_panels.h"
#include "hub/level_node.h"
#include "hub/player_plane_layer.h"
#include "hub/player_weapon_layer.h"
#include "hub/time_bar.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/http_request.h"
#include "platform/log.h"

namespace velmora::hub {
namespace {

// The gold and stamina boxes' frame is drawn at this share of its width.
constexpr float kCounterFrameWidthScale = 0.75f;
constexpr float kCounterGap = 20.0f;

// Kind 3 gives "left_plane03.png", or "left_plane03selected.png" when selected; even the longest
// int keeps the name at 33 characters, inside the buffer of 40.
std::string planeButtonFrame(int kind, bool selected) {
    char name[40];
    std::snprintf(name, sizeof name, selected ? "left_plane%02dselected.png" : "left_plane%02d.png", kind);
    return name;
}

// The order of Button is the index into buttons_ and buttonFrames_, Plane 0 to SideBar 3, so a
// fifth button needs both arrays made longer.
size_t indexOf(MainLayer::Button which) { return static_cast<size_t>(which); }

}  // namespace

MainLayer::MainLayer() = default;
// A request still out when the hub goes (the game ends meanwhile) is called off, so
// nothing of it waits for an answer that will never come.
MainLayer::~MainLayer() {
    if (flow_) flow_->cancel();
}

// ctor() is a separate step because the building code calls weakSelf(), and shared_from_this()
// works only once a shared_ptr owns the object, which is not yet so inside the constructor.
std::shared_ptr<MainLayer> MainLayer::createLayer() {
    auto layer = std::make_shared<MainLayer>();
    layer->ctor();
    return layer;
}

std::weak_ptr<MainLayer> MainLayer::weakSelf() { return std::static_pointer_cast<MainLayer>(shared_from_this()); }

void MainLayer::ctor() {
    Director* director = Director::current();
    const Size visible = director ? director->getVisibleSize() : Size(1920, 1080);
    const Vec2 origin = director ? director->getVisibleOrigin() : Vec2();
    // 1. Per-screen state; every visit starts on the start button.
    weaponIndex_ = 0;
    autoAddGoldCount_ = 0;
    // Set before buildMainMenu(), whose paintButton() calls read it to decide which button starts
    // out highlighted.
    currentMenuType_ = MenuType::MAIN_LAYER_START;
    planesLayer_y_ = visible.height / 2;
    // 2. Where the craft starts in the next battle.
    playerLastPosition = {origin.x + visible.width / 2, origin.y + visible.height * kCraftStartY};
    // 3, 4. Background, gold box, stamina box.
    background_ = Sprite::create(kMainLayerBackground);
    background_->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    addChild(background_, -1);
    buildCounters(visible, origin);
    startPhysicalTimer();
    // 5, 6, 8. The buttons; every visit starts with no sub-weapon selected.
    if (globalData) globalData->setWeaponKind(SK_DEFAULT);
    buildMainMenu(visible, origin);
    createSideBar();
    createArmsLayer();
    // 7. Level display.
    levelNode_ = LevelNode::create(globalData ? globalData->getCurLevel() : 1);
    levelNode_->setPosition(origin.x + visible.width * kLevelX, origin.y + visible.height * kLevelY);
    addChild(levelNode_, 1);
    // 8. The clock in the top-right corner.
    timeBar_ = TimeBar::create();
    addChild(timeBar_, 1);
    // 8, 9. Touches and keys; the entry sequence starts once the hub is on show (onEnter).
    registerInput();
}

// Places the gold box at the left and the stamina box beside it; counterBox hands back a box's
// right edge, from which the next one starts. It also creates the gold, stamina and countdown
// labels, so it must run before any method that writes to them.
void MainLayer::buildCounters(Size visible, Vec2 origin) {
    auto counterBox = [&](float left, const char* icon, std::shared_ptr<Label>& label, const std::string& text) {
        auto frame = Sprite::createWithSpriteFrameName(kCounterFrame);
        frame->setScaleX(kCounterFrameWidthScale);
        const Size size = frame->getContentSize();
        // The content size leaves the scale out, so the drawn width is worked out here: a 400 wide
        // frame covers 300, its centre lies at left + 150, the number at left + 180, and the
        // returned edge is left + 300. The height is not scaled.
        const float width = size.width * kCounterFrameWidthScale;
        const float y = origin.y + visible.height - kEdgeMargin - size.height / 2;
        frame->setPosition(left + width / 2, y);
        addChild(frame, 1);
        auto iconSprite = Sprite::createWithSpriteFrameName(icon);
        iconSprite->setPosition(left + size.height * 0.5f, y);
        addChild(iconSprite, 2);
        label = Label::createWithTTF(text, kNormalFont, kCounterFontSize);
        label->setPosition(left + width * 0.6f, y);
        addChild(label, 2);
        return left + width;
    };
    const int shownGold = g_lastGoldCount < 0 ? 0 : g_lastGoldCount;
    float right = counterBox(origin.x + kEdgeMargin, kGoldIcon, goldLabel_, std::to_string(shownGold));
    goldCounter_ = std::make_unique<GoldCounter>(goldLabel_);
    const int stamina = globalData ? globalData->getPlayerAP() : 0;
    float staminaLeft = right + kCounterGap;
    counterBox(staminaLeft, kStaminaIcon, staminaLabel_, std::to_string(stamina));
    // The refill countdown under the stamina box, hidden until the stamina timer shows it.
    countdownLabel_ = Label::createWithTTF("00:00", kNormalFont, kCounterFontSize);
    countdownLabel_->setPosition(staminaLabel_->getPositionX(),
                                 staminaLabel_->getPositionY() - 2 * kCounterFontSize - kEdgeMargin / 2);
    countdownLabel_->setVisible(false);
    addChild(countdownLabel_, 2);
}

// Fills buttonFrames_ first, since both the loop and paintButton() take the picture names from it,
// then makes the four items and places them. Without a profile the plane button uses MK_WEAPON01.
void MainLayer::buildMainMenu(Size visible, Vec2 origin) {
    const int plane = globalData ? globalData->getPlayerPlaneKind() : MK_WEAPON01;
    buttonFrames_[indexOf(Button::Plane)] = {planeButtonFrame(plane, false), planeButtonFrame(plane, true)};
    buttonFrames_[indexOf(Button::Weapon)] = {kArmsMenu, kArmsMenuSelected};
    buttonFrames_[indexOf(Button::Start)] = {kStartButton, kStartButtonSelected};
    buttonFrames_[indexOf(Button::SideBar)] = {kSideBarButton, kSideBarButtonSelected};
    mainMenu_ = Menu::create();
    for (Button which : {Button::Plane, Button::Weapon, Button::Start, Button::SideBar}) {
        std::weak_ptr<MainLayer> weak = weakSelf();
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(buttonFrames_[indexOf(which)].normal),
                                           nullptr, [weak, which](MenuItem*) {
                                               if (auto self = weak.lock()) self->dealMainLayerButtonClick(which);
                                           });
        buttons_[indexOf(which)] = item;
        mainMenu_->addItem(item);
        // Works only after the item is stored in buttons_; it replaces the plain picture passed to
        // create and adds the selected one.
        paintButton(which);
    }
    const float cx = origin.x + visible.width / 2;
    auto& planeButton = buttons_[indexOf(Button::Plane)];
    auto& weaponButton = buttons_[indexOf(Button::Weapon)];
    // Each button's own width is its distance from the centre line: with 200 wide buttons the
    // positions are cx - 200 and cx + 200.
    planeButton->setPosition(cx - planeButton->getContentSize().width, origin.y + visible.height * kWeaponButtonsY);
    weaponButton->setPosition(cx + weaponButton->getContentSize().width, origin.y + visible.height * kWeaponButtonsY);
    buttons_[indexOf(Button::Start)]->setPosition(origin.x + visible.width * kStartX,
                                                  origin.y + visible.height * kStartY);
    buttons_[indexOf(Button::SideBar)]->setPosition(origin.x + visible.width * kSideBarButtonX,
                                                    origin.y + visible.height * kSideBarButtonY);
    addChild(mainMenu_, 1);
}

std::shared_ptr<MenuItemSprite> MainLayer::button(Button which) const { return buttons_[indexOf(which)]; }

// Changing the names alone would leave the old picture on show, so the button is repainted at once
// with the focus it has now.
void MainLayer::setButtonFrames(Button which, std::string normal, std::string selected) {
    buttonFrames_[indexOf(which)] = {std::move(normal), std::move(selected)};
    paintButton(which);
}

// A focused button shows its selected frame as its own picture; a finger on any button
// shows the selected frame too.
void MainLayer::paintButton(Button which) {
    const ButtonFrames& frames = buttonFrames_[indexOf(which)];
    // The focus is read at the moment of the call, so a change of currentMenuType_ shows only
    // after the button is painted again. A focus value that belongs to no button leaves all four
    // plain.
    bool focused = false;
    switch (which) {
        case Button::Plane: focused = currentMenuType_ == MenuType::MAIN_LAYER_MAIN_WEAPON; break;
        case Button::Weapon: focused = currentMenuType_ == MenuType::MAIN_LAYER_SECONDARY_WEAPON; break;
        case Button::Start: focused = currentMenuType_ == MenuType::MAIN_LAYER_START; break;
        case Button::SideBar: focused = currentMenuType_ == MenuType::MAIN_LAYER_UP; break;
    }
    auto& item = buttons_[indexOf(which)];
    item->setNormalImage(Sprite::createWithSpriteFrameName(focused ? frames.selected : frames.normal));
    item->setSelectedImage(Sprite::createWithSpriteFrameName(frames.selected));
}

// Judges by the picture on show, not by currentMenuType_, so it tells whether the highlight was
// really painted.
bool MainLayer::isButtonHighlighted(Button which) const {
    auto sprite = std::dynamic_pointer_cast<Sprite>(buttons_[indexOf(which)]->getNormalImage());
    return sprite && sprite->isFrameDisplayed(buttonFrames_[indexOf(which)].selected);
}

// ---- the child registry

void MainLayer::addHubChild(std::shared_ptr<Node> child, int id, int zOrder) {
    if (auto old = getChildByTag(id)) removeChild(old.get());
    addChild(std::move(child), zOrder, id);
}

std::shared_ptr<PlayerPlaneLayer> MainLayer::planeList() const {
    return getChildByTag<PlayerPlaneLayer>(LAYER_PLANE_LIST);
}
std::shared_ptr<PlayerWeaponLayer> MainLayer::weaponList() const {
    return getChildByTag<PlayerWeaponLayer>(LAYER_WEAPON_LIST);
}
std::shared_ptr<SideBarPanel> MainLayer::sideBar() const { return getChildByTag<SideBarPanel>(LAYER_SIDE_BAR); }

// The side bar and the two lists are asked to hide themselves, while any other child is removed
// and has to be added again before showLayerByTag() can open it.
void MainLayer::hideLayer() {
    const int open = shownLayerTag_;
    // Cleared before anything closes, so a nested call from the closing code would find nothing
    // open and return.
    shownLayerTag_ = kNoChild;
    if (open == kNoChild) return;
    if (open == LAYER_SIDE_BAR) {
        if (auto bar = sideBar()) bar->hideSideBar();
        auto& sideButton = buttons_[indexOf(Button::SideBar)];
        // Opening and closing share this tag, so a fade still running the other way is stopped
        // before it can fight the new one over the opacity.
        sideButton->stopAllActionsByTag(kSideBarButtonFadeTag);
        auto fade = FadeIn::create(kControlsFadeSeconds);
        fade->setTag(kSideBarButtonFadeTag);
        sideButton->runAction(fade);
    } else if (open == LAYER_PLANE_LIST) {
        if (auto list = planeList()) list->hidePlaneList();
    } else if (open == LAYER_WEAPON_LIST) {
        if (auto list = weaponList()) list->hideWeaponList();
    } else if (auto child = getChildByTag(open)) {
        removeChild(child.get());
    }
}

void MainLayer::showLayerByTag(int id) {
    auto child = getChildByTag(id);
    // An unknown id returns before hideLayer(), so the child now open stays open.
    if (!child) return;
    if (id == LAYER_SIDE_BAR) {
        hideLayer();
        auto& sideButton = buttons_[indexOf(Button::SideBar)];
        // If the bar was already open, hideLayer() has just started a fade-in under this tag;
        // stopping it lets the fade-out win.
        sideButton->stopAllActionsByTag(kSideBarButtonFadeTag);
        auto fade = FadeOut::create(kControlsFadeSeconds);
        fade->setTag(kSideBarButtonFadeTag);
        sideButton->runAction(fade);
        if (auto bar = sideBar()) bar->showSideBar();
    } else if (id == LAYER_PLANE_LIST) {
        hideLayer();
        if (auto list = planeList()) list->showPlaneList();
    } else if (id == LAYER_WEAPON_LIST) {
        hideLayer();
        if (auto list = weaponList()) list->showWeaponList();
    } else {
        // Going on would let hideLayer() remove the very child that is about to be shown.
        if (shownLayerTag_ == id) return;  // never opened twice on top of itself
        hideLayer();
        child->setVisible(true);
    }
    // Recorded last, because hideLayer() above resets it to kNoChild.
    shownLayerTag_ = id;
}

// ---- the hub controls: the four buttons and the level display

bool MainLayer::hubControlsVisible() const { return mainMenu_->isVisible() && levelNode_->isVisible(); }

// Switches the menu and the level display together, as hubControlsVisible() answers true only when
// both are visible. The gold, stamina and clock are not touched.
void MainLayer::otherLayerShowSetVisible(bool visible) {
    mainMenu_->setVisible(visible);
    levelNode_->setVisible(visible);
}

void MainLayer::otherLayerShowByAction() {
    otherLayerShowSetVisible(true);
    for (const std::shared_ptr<Node>& node : {std::static_pointer_cast<Node>(mainMenu_),
                                              std::static_pointer_cast<Node>(levelNode_)}) {
        // Set to 0 first so the fade starts from clear, whatever opacity an earlier fade left
        // behind.
        node->setOpacity(0);
        node->runAction(FadeIn::create(kControlsFadeSeconds));
    }
}

void MainLayer::refreshStaminaLabel() {
    if (globalData) staminaLabel_->setString(std::to_string(globalData->getPlayerAP()));
}

// goldCounter_ exists only from buildCounters() on, so neither this nor the stop below may be
// called before it.
void MainLayer::setGoldCountLabel(int count) { goldCounter_->setGoldCountLabel(count); }

void MainLayer::stopGoldCountAction() { goldCounter_->stopGoldCountAction(); }

}  // namespace velmora::hub
