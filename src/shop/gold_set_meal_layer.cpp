#include "shop/gold_set_meal_layer.h"

#include <algorithm>

#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/request_flow.h"
#include "dialogs/screen_area.h"
#include "engine/event_listener.h"
#include "engine/node_owner.h"
#include "engine/sprite.h"
#include "host/data_point.h"
#include "host/host_bridge.h"
#include "host/pay_util.h"
#include "model/global_data.h"
#include "net/http_request.h"
#include "platform/log.h"
#include "shop/gold_set_meal_item.h"

namespace velmora {

namespace {
constexpr const char* kBackground = "psd/MainLayerBg.png";
constexpr const char* kPayFailed = "支付失败!";
constexpr const char* kCreditFailed = "支付失败，请重试";
constexpr const char* kRemark = "buy gold";
// Analytics: 6 = a package chosen (source, package 1..3) or Back (source, 4);
// 7 = a payment result (3, package) credited, (-1, 5) failed, (-1, 4) cancelled.
constexpr int kEventChosen = 6;
constexpr int kEventResult = 7;
constexpr int kValueBack = 4;
constexpr int kDialogZOrder = 10;
const char* const kSuccessKey = "gold_set_meal_close";

// The card of the package of this much gold; -1 for none.
int packageIndexOf(int gold) {
    const auto& counts = GOLDSETMEAL_GOLD_COUNT;
    const auto it = std::find(counts.begin(), counts.end(), gold);
    return it != counts.end() ? static_cast<int>(it - counts.begin()) : -1;
}

}  // namespace

std::shared_ptr<GoldSetMealLayer> GoldSetMealLayer::createLayer(GoldSetMealOutcome outcome, int source) {
    std::shared_ptr<GoldSetMealLayer> layer(new GoldSetMealLayer());
    layer->outcome_ = std::move(outcome);
    layer->source_ = source;
    layer->build();
    // A credit the service did not confirm offers "支付失败，请重试": OK sends it again;
    // Cancel leaves the screen usable with the gold still owed (see buyFocused).
    RequestFlow::Setup setup;
    setup.retryText = kCreditFailed;
    setup.waitingZOrder = kDialogZOrder;
    setup.retryZOrder = kDialogZOrder;
    layer->flow_ = RequestFlow::create(layer.get(), std::move(setup));
    // A package paid for in an earlier visit (or run) whose gold never came: the screen opens
    // on it, and centre sends that credit again before any new payment.
    layer->owedFromEarlier_ = globalData->owedPackageCredit();
    if (layer->owedFromEarlier_) {
        if (const int owed = packageIndexOf(layer->owedFromEarlier_->gold); owed >= 0) {
            layer->focusIndex_ = owed;
            for (int i = 0; i < GOLDSETMEAL_TAG_MAX; ++i) layer->cards_[i]->setFocus(i == owed);
        }
    }
    return layer;
}

GoldSetMealLayer::~GoldSetMealLayer() {
    payment_.cancel();
    if (flow_) flow_->cancel();
}

void GoldSetMealLayer::build() {
    const dialog_kit::ScreenArea screen = dialog_kit::ScreenArea::current();
    setContentSize(screen.size);
    auto bg = Sprite::create(kBackground);
    const Size art = bg->getContentSize();
    if (art.width > 0 && art.height > 0) bg->setScale(std::max(screen.w() / art.width, screen.h() / art.height));
    bg->setPosition(screen.centre());
    addChild(bg, -1);
    // Equal gaps between the cards and at both edges.
    const float cardWidth = GoldSetMealItem::cardWidth();
    const float gap = (screen.w() - GOLDSETMEAL_TAG_MAX * cardWidth) / (GOLDSETMEAL_TAG_MAX + 1);
    for (int i = 0; i < GOLDSETMEAL_TAG_MAX; ++i) {
        const Vec2 centre(screen.origin.x + gap * (i + 1) + cardWidth * (i + 0.5f), screen.cy());
        cards_[i] = GoldSetMealItem::create(centre, i + 1, GOLDSETMEAL_GOLD_COUNT[i], GOLDSETMEAL_GOLD_PRICE[i],
                                            nullptr, i == GOLDSETMEAL_TAG_ONE, i == GOLDSETMEAL_TAG_THREE);
        addChild(cards_[i], 0, i);
    }
    auto keys = std::make_shared<KeyListener>();
    keys->onKeyPressed = [](KeyCode) { return true; };
    keys->onKeyReleased = [this](KeyCode key) { return onKeyReleased(key); };
    addEventListener(keys);
    auto touches = std::make_shared<TouchListener>();
    touches->onTouchBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
    touches->setSwallowTouches(true);
    addEventListener(touches);
}

void GoldSetMealLayer::setFocus(bool forward) {
    focusIndex_ = (focusIndex_ + (forward ? 1 : GOLDSETMEAL_TAG_MAX - 1)) % GOLDSETMEAL_TAG_MAX;
    for (int i = 0; i < GOLDSETMEAL_TAG_MAX; ++i) cards_[i]->setFocus(i == focusIndex_);
}

bool GoldSetMealLayer::onKeyReleased(KeyCode key) {
    // A box over the cards has the keys; the waiting box and the success box hold them.
    if (dialog_ || flow_->pending() || closing_) return true;
    switch (key) {
        case KeyCode::Left:
        case KeyCode::Up: setFocus(false); break;
        case KeyCode::Right:
        case KeyCode::Down: setFocus(true); break;
        case KeyCode::Center: buyFocused(); break;
        case KeyCode::Back: {
            DataPoint(activeHostBridge()).uploadAnalysisThreePara(kEventChosen, source_, kValueBack);
            const std::shared_ptr<Node> keepAlive = shared_from_this();
            if (outcome_.onBack) outcome_.onBack();
            else removeFromParent();
            break;
        }
        default: break;
    }
    return true;
}

bool GoldSetMealLayer::onTouchBegan(const Touch& touch) {
    if (dialog_ || flow_->pending() || closing_) return true;
    const Vec2 at = convertToNodeSpace(touch.getLocation());
    for (int i = 0; i < GOLDSETMEAL_TAG_MAX; ++i) {
        if (!cards_[i]->cardBox().containsPoint(at)) continue;
        while (focusIndex_ != i) setFocus(true);
        buyFocused();
        break;
    }
    return true;
}

void GoldSetMealLayer::buyFocused() {
    if (flow_->hasDeclined()) {
        // The host was paid for this package already; only its gold is still owed, and the
        // credit goes again as the same request, so it is counted once.
        focusIndex_ = uncreditedIndex_;
        for (int i = 0; i < GOLDSETMEAL_TAG_MAX; ++i) cards_[i]->setFocus(i == focusIndex_);
        flow_->resendDeclined();
        return;
    }
    if (owedFromEarlier_) {
        resendOwedFromEarlier();
        return;
    }
    PayUtil& pay = PayUtil::getInstance();
    if (!pay.onHost()) {
        // No payment service on the desktop: the package counts as paid.
        buyGoldRetCallBack(PURCHASE_SUCCESS);
        return;
    }
    DataPoint(activeHostBridge()).uploadAnalysisThreePara(kEventChosen, source_, focusIndex_ + 1);
    // The host answers later; a screen that is gone by then hears nothing.
    pay.pay(focusIndex_, ownedHostCallback(ownerOf(this), payment_, "pay",
                                           [this](const std::string& result) { buyGoldRetCallBack(result); }));
}

void GoldSetMealLayer::buyGoldRetCallBack(const std::string& result) {
    DataPoint points(activeHostBridge());
    if (result == PURCHASE_SUCCESS) {
        startSynGold(GOLDSETMEAL_GOLD_COUNT[focusIndex_]);
    } else if (result == PURCHASE_FAIL || result == PURCHASE_INFO_FAIL) {
        points.uploadAnalysisThreePara(kEventResult, -1, 5);
        showMessage(kPayFailed);
    } else if (result == PURCHASE_CANCEL) {
        points.uploadAnalysisThreePara(kEventResult, -1, 4);
    }
}

void GoldSetMealLayer::startSynGold(int gold) {
    uncreditedIndex_ = focusIndex_;
    // The client stores the confirmed gold (savePlayerGold) and settles the owed credit,
    // whoever still looks. Until then the credit is kept in the profile under its request
    // id, so neither Back nor a quit loses a package the host was paid for.
    flow_->send(
        "gold credit",
        [gold](HttpRequest& r, HttpCallback done, bool again) {
            r.startAddGoldRequest(gold, kRemark, done, again);
            if (!again) globalData->saveOwedPackageCredit({gold, r.requestId()});
        },
        [this](const HttpResult& r) { creditAnswered(r.data.has_value()); });
}

void GoldSetMealLayer::resendOwedFromEarlier() {
    const OwedPackageCredit owed = *owedFromEarlier_;
    owedFromEarlier_.reset();
    const int index = packageIndexOf(owed.gold);
    uncreditedIndex_ = index >= 0 ? index : focusIndex_;
    flow_->send(
        "owed gold credit",
        [owed](HttpRequest& r, HttpCallback done, bool again) {
            if (again) r.startAddGoldRequest(owed.gold, kRemark, done, true);
            else r.resumeAddGoldRequest(owed.gold, kRemark, owed.requestId, done);
        },
        [this, gold = owed.gold](const HttpResult& r) { creditAnswered(r.data.has_value(), gold); });
}

void GoldSetMealLayer::creditAnswered(bool ok, std::optional<int> gold) {
    if (!ok) {
        showMessage(kCreditFailed);
        return;
    }
    const int index = uncreditedIndex_;
    uncreditedIndex_ = -1;
    closing_ = true;
    showDialog(DialogLayer::createBuyGoldSuccess(gold.value_or(GOLDSETMEAL_GOLD_COUNT[index]), nullptr));
    DataPoint(activeHostBridge()).uploadAnalysisThreePara(kEventResult, 3, index + 1);
    scheduleOnce([this](float) { closeLayer(GOLDSETMEAL_EVENT_BUY_SUCCESS); }, kSuccessSeconds, kSuccessKey);
}

void GoldSetMealLayer::closeLayer(int event) {
    const std::shared_ptr<Node> keepAlive = shared_from_this();
    removeDialog();
    if (outcome_.onEvent) outcome_.onEvent(event);
    else removeFromParent();
}

void GoldSetMealLayer::showMessage(const char* text) {
    std::weak_ptr<GoldSetMealLayer> weak = std::static_pointer_cast<GoldSetMealLayer>(shared_from_this());
    auto dismiss = [weak] {
        if (auto layer = weak.lock()) layer->removeDialog();
    };
    showDialog(DialogLayer::createDialog(text, DIALOAG_STYLE_OK, dismiss, dismiss));
}

void GoldSetMealLayer::showDialog(std::shared_ptr<DialogLayer> box) {
    removeDialog();
    dialog_ = std::move(box);
    addChild(dialog_, kDialogZOrder);
}

void GoldSetMealLayer::removeDialog() {
    if (dialog_) dialog_->removeFromParent();
    dialog_.reset();
}

}  // namespace velmora
