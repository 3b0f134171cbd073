// The feedback screen: stars by remote and touch (5 when it opens), its focus table, cancel
// and submit; and the rating sent by the log service through a screen's request flow, with
// the thank-you toast, and the failure box whose Cancel goes back.
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_layer.h"
#include "dialogs/request_flow.h"
#include "dialogs/toast.h"
#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "shop/shop_settings.h"
#include "shop/suggest_layer.h"
#include "shop/suggest_upload.h"
#include "sign_stage.h"

namespace velmora::testing {
namespace {

using nettest::Reply;

// Used both to script faults for this endpoint and to read back what was sent to it, so the two
// must name the same path.
constexpr const char* kSuggestPath = "/qeno/game/api/log/suggest";

// One call of the screen's callback. The defaulted equality lets a test compare the whole vector,
// which checks the number and order of calls along with their contents.
struct Event {
    int event;
    std::string text;
    int rating;
    bool operator==(const Event&) const = default;
};

class SuggestLayerTest : public ShopStage {
protected:
    // The log-in has to come first because startLoggedIn() creates the screen_ that show() adds
    // the layer to. The ASSERT_NO_FATAL_FAILURE wrapper is needed because a fatal failure inside a
    // helper only returns from that helper.
    void SetUp() override {
        ShopStage::SetUp();
        ASSERT_NO_FATAL_FAILURE(startLoggedIn());
        suggest = show(SuggestLayer::create([this](int e, const std::string& text, int rating) {
            events.push_back({e, text, rating});
        }));
    }
    // Counts the stars shown as lit, numbered from 1 to 5, so tests can check the display
    // separately from the value rating() reports.
    int litStars() const {
        int lit = 0;
        for (int k = 1; k <= 5; ++k) lit += suggest->starLit(k);
        return lit;
    }
    std::shared_ptr<SuggestLayer> suggest;
    std::vector<Event> events;
};

TEST_F(SuggestLayerTest, OpensWithFiveStarsOnTheStarRowAndNamesTheSupportAddress) {
    EXPECT_EQ(suggest->rating(), 5);
    EXPECT_EQ(litStars(), 5);
    EXPECT_EQ(suggest->focusIndex(), SuggestLayer::kFocusStars);
    EXPECT_TRUE(suggest->starRowFocused());
    EXPECT_FALSE(suggest->buttonFocused(SuggestLayer::kFocusCancel));
    EXPECT_FALSE(suggest->buttonFocused(SuggestLayer::kFocusSubmit));
    bool named = false;
    // Visits the drawn nodes and looks only at labels. The flag is or-ed with its old value so
    // that a later, different label cannot clear a match.
    suggest->walkDrawOrder([&named](const Node& node) {
        if (auto label = dynamic_cast<const Label*>(&node))
            named = named || label->getString() == std::string("发送至") + kSupportEmail;
    });
    EXPECT_TRUE(named);
}

TEST_F(SuggestLayerTest, LeftFiveTimesLeavesOneStarAndRightRaisesItAgain) {
    // Starting from 5, four presses reach 1 and the fifth must leave it there: the rating never
    // drops to 0 stars.
    keys({KeyCode::Left, KeyCode::Left, KeyCode::Left, KeyCode::Left, KeyCode::Left});
    EXPECT_EQ(suggest->rating(), 1);
    EXPECT_EQ(litStars(), 1);
    EXPECT_TRUE(suggest->starLit(1));
    keys({KeyCode::Right, KeyCode::Right});
    EXPECT_EQ(suggest->rating(), 3);
    EXPECT_EQ(litStars(), 3);
    // From 3 the first two presses reach 5, and the third checks the upper limit.
    keys({KeyCode::Right, KeyCode::Right, KeyCode::Right});
    EXPECT_EQ(suggest->rating(), 5);
    key(KeyCode::Up);
    EXPECT_EQ(suggest->focusIndex(), SuggestLayer::kFocusStars) << "Up on the stars does nothing";
    EXPECT_TRUE(events.empty());
}

TEST_F(SuggestLayerTest, CentreOnTheStarsFocusesSubmitAndTheSecondCentreSubmits) {
    // Lowers the rating from 5 to 4, so the submitted event below proves that the chosen value is
    // passed on rather than the opening one.
    key(KeyCode::Left);
    key(KeyCode::Center);
    EXPECT_EQ(suggest->focusIndex(), SuggestLayer::kFocusSubmit);
    EXPECT_TRUE(suggest->buttonFocused(SuggestLayer::kFocusSubmit));
    EXPECT_FALSE(suggest->starRowFocused());
    EXPECT_TRUE(events.empty());
    key(KeyCode::Center);
    // With nothing typed the text is a single space, not an empty string; a cancel, by contrast,
    // reports an empty text and rating 0.
    EXPECT_EQ(events, (std::vector<Event>{{SUGGEST_EVENT_SUBMIT, " ", 4}}));
}

TEST_F(SuggestLayerTest, TheFocusTableOfTheButtons) {
    key(KeyCode::Down);
    EXPECT_EQ(suggest->focusIndex(), SuggestLayer::kFocusSubmit);
    key(KeyCode::Right);  // nothing right of submit
    EXPECT_EQ(suggest->focusIndex(), SuggestLayer::kFocusSubmit);
    key(KeyCode::Left);
    EXPECT_EQ(suggest->focusIndex(), SuggestLayer::kFocusCancel);
    EXPECT_TRUE(suggest->buttonFocused(SuggestLayer::kFocusCancel));
    keys({KeyCode::Left, KeyCode::Down});  // nothing there
    EXPECT_EQ(suggest->focusIndex(), SuggestLayer::kFocusCancel);
    key(KeyCode::Right);
    EXPECT_EQ(suggest->focusIndex(), SuggestLayer::kFocusSubmit);
    key(KeyCode::Up);
    EXPECT_EQ(suggest->focusIndex(), SuggestLayer::kFocusStars);
    // From the stars, Down goes to submit, Left to cancel, and Centre presses it.
    keys({KeyCode::Down, KeyCode::Left, KeyCode::Center});
    EXPECT_EQ(events, (std::vector<Event>{{SUGGEST_EVENT_CANCEL, "", 0}}));
    // The fixture's callback only records, so the screen is still up after the first cancel and
    // Back reports a second one.
    key(KeyCode::Back);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back().event, SUGGEST_EVENT_CANCEL);
}

TEST_F(SuggestLayerTest, TappingAStarSetsTheRatingAndTappingAButtonPressesIt) {
    // centreOf() converts the star's position through its parent into world space, which is where
    // touches are delivered.
    tap(centreOf(*suggest->star(2)));
    EXPECT_EQ(suggest->rating(), 2);
    EXPECT_EQ(litStars(), 2);
    tap(centreOf(*suggest->star(4)));
    EXPECT_EQ(suggest->rating(), 4);
    // Submitting does not remove the screen by itself, so the cancel button can still be tapped
    // and both events arrive in order.
    tap(centreOf(*suggest->submitButton()));
    tap(centreOf(*suggest->cancelButton()));
    EXPECT_EQ(events, (std::vector<Event>{{SUGGEST_EVENT_SUBMIT, " ", 4}, {SUGGEST_EVENT_CANCEL, "", 0}}));
}

// The screen that opened the feedback sends it the way the hub does: one request flow.
class SuggestUpload : public SuggestLayerTest {
protected:
    // The flow is built on screen_, which exists only after the base SetUp has logged in.
    void SetUp() override {
        SuggestLayerTest::SetUp();
        RequestFlow::Setup setup;
        setup.retryText = "网络异常，是否重试";
        setup.onCancel = [this] { ++backToHub; };
        flow = RequestFlow::create(screen_.get(), setup);
    }
    // The handler runs when the request succeeds; a failure leads to the retry box instead, and
    // cancelling that leaves thanked unchanged. The toast's z of 100 puts it above layers added by
    // show(), whose default is 10.
    void submitThroughFlow(int rating, const std::string& text) {
        flow->send("feedback", suggestUpload(rating, text), [this](const HttpResult&) {
            ++thanked;
            screen_->addChild(suggestThanksToast(), 100);
        });
    }
    // Searches only the direct children of screen_, where submitThroughFlow() puts the toast, and
    // returns null once it has gone.
    std::shared_ptr<Toast> toast() const {
        for (const auto& child : screen_->getChildren())
            if (auto t = std::dynamic_pointer_cast<Toast>(child)) return t;
        return nullptr;
    }
    std::shared_ptr<RequestFlow> flow;
    int backToHub = 0;
    int thanked = 0;
};

TEST_F(SuggestUpload, TheRatingReachesTheLogServiceWithASpaceAndThePlayerIsThanked) {
    // Two Lefts take 5 down to 3, Down focuses submit and Centre presses it, which gives the
    // star=3 expected in the request.
    keys({KeyCode::Left, KeyCode::Left, KeyCode::Down, KeyCode::Center});
    ASSERT_EQ(events.size(), 1u);
    // Drops the requests recorded so far, so the count below covers this submission alone.
    faulty_.clearRequests();
    suggest->removeFromParent();
    submitThroughFlow(events[0].rating, events[0].text);
    ASSERT_TRUE(waitFor([this] { return thanked == 1; }));
    const auto sent = faulty_.requestsTo(kSuggestPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].target.find("star=3"), std::string::npos) << sent[0].target;
    // The single space must survive into the query, percent-encoded as %20.
    EXPECT_NE(sent[0].target.find("suggest=%20"), std::string::npos) << sent[0].target;
    auto shown = toast();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLabel()->getString(), "感谢您的反馈!");
    EXPECT_FLOAT_EQ(shown->getLifetime(), 2.0f);
    // 2.1 seconds is 126 ticks of 1/60 s, six more than the toast's 2-second lifetime.
    env_.advance(2.1);
    EXPECT_EQ(toast(), nullptr) << "the toast goes by itself";
}

TEST_F(SuggestUpload, AFailureOffersTheSameRatingAgainAndCancelGoesBack) {
    // One dropped reply for the first attempt and one for each automatic retry. With one fewer,
    // the last retry would get through and no retry box would appear.
    faulty_.queue(kSuggestPath, std::vector<Reply>(HTTP_MAX_RETRY_COUNT + 1, Reply::drop()));
    faulty_.clearRequests();
    suggest->removeFromParent();
    submitThroughFlow(2, " ");
    ASSERT_TRUE(waitFor([this] { return flow->offeringRetry(); }));
    EXPECT_EQ(flow->retryBox()->getLabel(DialogLayer::kMessageTag)->getString(), "网络异常，是否重试");
    // Back acts as the box's Cancel, which runs the flow's onCancel once and sends nothing more.
    key(KeyCode::Back);
    EXPECT_EQ(backToHub, 1);
    EXPECT_EQ(thanked, 0);
    EXPECT_EQ(toast(), nullptr);
    // Once more, and this time OK resends it and it goes through.
    faulty_.queue(kSuggestPath, std::vector<Reply>(HTTP_MAX_RETRY_COUNT + 1, Reply::drop()));
    // The cancelled flow can be used again. The first round used up its scripted drops, so a
    // second set was queued to make this send fail too.
    submitThroughFlow(2, " ");
    ASSERT_TRUE(waitFor([this] { return flow->offeringRetry(); }));
    // OK sends the same request again; no drops remain in the queue, so this time it is answered
    // and the thanks follow.
    key(KeyCode::Center);
    ASSERT_TRUE(waitFor([this] { return thanked == 1; }));
    // The record was cleared only once, before the first send, so this covers the attempts of both
    // rounds and the final resend: none may carry another rating.
    for (const auto& request : faulty_.requestsTo(kSuggestPath))
        EXPECT_NE(request.target.find("star=2"), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
