/*
 * Builds the sign-in calendar from the global sign data and carries a claim from the key press to
 * the closing of the screen. Centre goes through startGetSignGold into the request flow; a success
 * lands in onClaimed, which marks the day, lays the cards anew and opens the success box, whose OK
 * runs onSuccessOk and close. The day, state and gold arrays decide both how the cards look and
 * whether a claim may start, so they are loaded before build. An unanswered claim is remembered in
 * unanswered_ for this screen and in globalData for a later run.
 */
#include "shop/sign_layer.h"

#include <optional>

#include "dialogs/request_flow.h"
#include "dialogs/screen_area.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "host/data_point.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "net/http_request.h"
#include "platform/log.h"
#include "shop/sign_day_item.h"
#include "shop/sign_success_dialog.h"

namespace velmora {
namespace {

constexpr const char* kSignRemark = "sign add";
constexpr const char* kCardFrame = "sign_bg.png";
constexpr int kColumns = 4;
constexpr int kRows = 2;
// Days 1 to 6 fill three columns of two rows; the fourth of the kColumns is left to day 7.
constexpr int kCardsPerRow = 3;
constexpr int kChestDay = 7;
enum Z { kFrameZ, kCardsZ, kBoxZ = 10 };

// The range test comes first because the day counts from 1 and the array from 0: a day of 0 would
// otherwise index before its start.
bool todayUnclaimed() {
    return g_curSignDay >= 1 && g_curSignDay <= kSignCycleDays &&
           g_signDays[static_cast<size_t>(g_curSignDay - 1)] == SIGN_STATE_UNSIGNED;
}

}  // namespace

std::shared_ptr<SignLayer> SignLayer::createLayer(Callbacks callbacks) {
    // The calendar first: days may have passed since the game started.
    if (globalData) globalData->loadSignData();
    // build needs shared_from_this, which works once a shared_ptr owns the layer, so it runs here
    // and not in the constructor.
    std::shared_ptr<SignLayer> layer(new SignLayer());
    layer->callbacks_ = std::move(callbacks);
    layer->build();
    log::info("SignLayer: day " + std::to_string(g_curSignDay) + " of the cycle, " +
              (todayUnclaimed() ? "to claim" : "claimed"));
    return layer;
}

void SignLayer::build() {
    getDimLayer()->setColor4B(Color4B{0, 0, 0, kBackdropAlpha});
    const Vec2 c = dialog_kit::ScreenArea::current().centre();
    frame_ = Sprite::create(kFrameFile);
    frame_->setPosition(c);
    addChild(frame_, kFrameZ);
    layCards();

    std::weak_ptr<SignLayer> weak = std::static_pointer_cast<SignLayer>(shared_from_this());
    RequestFlow::Setup setup;
    setup.retryText = kFailureText;
    setup.onCancel = [] {};  // today stays unclaimed; Centre may try again
    setup.waitingZOrder = kBoxZ;
    setup.retryZOrder = kBoxZ;
    flow_ = RequestFlow::create(this, std::move(setup));
    takeKeys([weak](KeyCode key) {
        if (auto self = weak.lock()) self->onKey(key);
    });
}

void SignLayer::layCards() {
    // A second call, after a claim, replaces the whole set of cards instead of stacking new ones
    // over the old.
    if (cardsNode_) cardsNode_->removeFromParent();
    cardsNode_ = Node::create();
    addChild(cardsNode_, kCardsZ);
    const Vec2 c = dialog_kit::ScreenArea::current().centre();
    // The cards' area sits half the title band below the screen's centre.
    const Vec2 area(c.x - SIGNLAYER_BG_WIDTH / 2, c.y - SIGNLAYER_BG_TITLE / 2 - SIGNLAYER_BG_HEIGHT / 2);
    const Size card = Sprite::createWithSpriteFrameName(kCardFrame)->getContentSize();
    // The space the cards leave is shared evenly, with a gap at both edges too. With cards 300
    // wide, gapX is (1540 - 4 * 300) / 5 = 68.
    const float gapX = (SIGNLAYER_BG_WIDTH - kColumns * card.width) / (kColumns + 1);
    const float gapY = (SIGNLAYER_BG_HEIGHT - kRows * card.height) / (kRows + 1);
    for (int day = 1; day <= kSignCycleDays; ++day) {
        Vec2 centre;
        if (day == kChestDay) {
            // Day 7 takes the middle of the fourth column, at half the area's height: four gaps
            // and three and a half cards from the left, 272 + 1050 = 1322 for cards 300 wide.
            centre = Vec2(area.x + kColumns * gapX + (kColumns - 0.5f) * card.width, area.y + SIGNLAYER_BG_HEIGHT / 2);
        } else {
            const int column = (day - 1) % kCardsPerRow;
            const int row = (day - 1) / kCardsPerRow;  // 0 upper, 1 lower
            // Rows count downwards while y grows upwards, hence the subtraction from the area's
            // top. Day 5 has column 1 and row 1, so its centre lies two gaps and one and a half
            // cards from the left and from the top.
            centre = Vec2(area.x + (column + 1) * gapX + (column + 0.5f) * card.width,
                          area.y + SIGNLAYER_BG_HEIGHT - (row + 1) * gapY - (row + 0.5f) * card.height);
        }
        auto item = SignDayItem::create(day, g_signDays[static_cast<size_t>(day - 1)], centre, g_curSignDay,
                                        g_signGoldCount[static_cast<size_t>(day - 1)]);
        cardsNode_->addChild(item);
        cards_[static_cast<size_t>(day - 1)] = item;
    }
}

void SignLayer::onKey(KeyCode key) {
    // A claim that is out must land on this screen: nothing closes it meanwhile.
    if (flow_->pending() || successDialog()) return;
    if (key == KeyCode::Center) {
        if (todayUnclaimed()) startGetSignGold(g_signGoldCount[static_cast<size_t>(g_curSignDay - 1)]);
        else close();
    } else if (key == KeyCode::Back) {
        close();
    }
}

void SignLayer::startGetSignGold(int gold) {
    if (!todayUnclaimed() || flow_->pending()) return;
    std::weak_ptr<SignLayer> weak = std::static_pointer_cast<SignLayer>(shared_from_this());
    // Read before sending, because the stored gold is already the new total when onClaimed runs.
    const int goldBefore = globalData ? globalData->getPlayerGold() : 0;
    const int day = g_curSignDay;
    // A claim of today left unanswered is sent again as it was (same body and request id);
    // the service may have credited it already and then applies it only once.
    std::shared_ptr<HttpRequest> again = unanswered_ && unansweredDay_ == day ? unanswered_ : nullptr;
    // So is today's claim of an earlier run that was closed while the claim was out.
    std::optional<UnansweredSignClaim> earlier = globalData ? globalData->unansweredSignClaim() : std::nullopt;
    const int64_t now = globalData ? globalData->clock().nowSeconds() : 0;
    // The day number alone is not enough, since it comes round again in the next cycle; the claim
    // must also have been sent on the same date. Without globalData earlier is empty, so the
    // pointer is not used here.
    if (earlier && (earlier->day != day || globalData->getDayPass(now, earlier->sentAt) != 0)) earlier.reset();
    flow_->send(
        "sign add",
        [gold, again, earlier, now, day](HttpRequest& r, HttpCallback done, bool isRetry) {
            // A request kept by this screen goes before the saved record, and r stays unused then.
            // The saved id is resumed on the first attempt; a retry goes through
            // startAddGoldRequest with isRetry set and writes no new record.
            if (again) {
                again->startAddGoldRequest(gold, kSignRemark, std::move(done), true);
            } else if (earlier && !isRetry) {
                r.resumeAddGoldRequest(gold, kSignRemark, earlier->requestId, std::move(done));
            } else {
                r.startAddGoldRequest(gold, kSignRemark, std::move(done), isRetry);
                // Kept until the answer comes, so a quit meanwhile does not claim twice.
                if (!isRetry && globalData) globalData->saveUnansweredSignClaim({now, day, r.requestId()});
            }
        },
        [weak, gold, goldBefore](const HttpResult&) {
            if (auto self = weak.lock()) self->onClaimed(gold, goldBefore);
        },
        [weak, day, again] {
            auto self = weak.lock();
            if (!self) return;
            // If the kept request fails once more it is kept again, because the flow's own request
            // was not the one that went out.
            self->unanswered_ = again ? again : self->flow_->request();
            self->unansweredDay_ = day;
        });
}

void SignLayer::onClaimed(int gold, int goldBefore) {
    goldBefore_ = goldBefore;
    // Both memories of the claim are dropped together, so no later claim is sent under this one's
    // request id.
    unanswered_.reset();
    if (globalData) globalData->clearUnansweredSignClaim();
    // HttpRequest has already stored the service's gold. Today is claimed from here on,
    // whatever happens to the screen.
    const int day = g_curSignDay;
    if (globalData) globalData->signCurDay();
    log::info("SignLayer: day " + std::to_string(day) + " claimed, " + std::to_string(gold) + " gold");
    DataPoint().uploadAnalysisTwoPara(kAnalyticsSignGranted, day);
    // signCurDay has to come first, as the cards are drawn from the day states.
    layCards();
    std::weak_ptr<SignLayer> weak = std::static_pointer_cast<SignLayer>(shared_from_this());
    auto box = SignSuccessDialog::create(gold, [weak](int result) {
        if (auto self = weak.lock(); self && result == SIGN_SUCCESS_DIALOG_OK) self->onSuccessOk();
    });
    addChild(box, kBoxZ);
    // Held weakly: the node tree owns the box, and while it lives onKey ignores the keys.
    success_ = box;
}

void SignLayer::onSuccessOk() {
    if (auto box = success_.lock()) box->removeFromParent();
    success_.reset();
    if (callbacks_.onGold && globalData) callbacks_.onGold(goldBefore_, globalData->getPlayerGold());
    close();
}

void SignLayer::close() {
    // onClose may remove the screen and with it the last other reference; keep holds the object
    // until this call returns.
    auto keep = shared_from_this();
    if (callbacks_.onClose) callbacks_.onClose(kCloseText);
}

Rect SignLayer::getBoundSize() const {
    if (!frame_) return Rect();
    // The frame's box is in this layer's space, so it is transformed into the parent's. Before
    // build there is no frame and the result is a default Rect.
    return nodeToParentTransform().applyToRect(frame_->boundingBox());
}

}  // namespace velmora
