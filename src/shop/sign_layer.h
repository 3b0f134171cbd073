#pragma once
// The daily sign-in screen (child 414 of the main screen): over the half-dark hub, the frame
// "plist/sign/sign_bg_frame.png" with the seven day cards of the current cycle (days 1 to 3
// above 4 to 6, day 7 tall on the right). Building it brings the calendar up to today.
//
// Keys (on release, all consumed): Centre claims today when it is unclaimed and closes the
// screen otherwise; Back closes it; arrows do nothing. A claim asks the game service to
// credit today's gold ("sign add") under the waiting box; on success the profile has the
// service's gold, today is marked claimed and saved, and SignSuccessDialog shows; its OK
// hands the gold to onGold (the hub's counter) and closes the screen. On a failure the
// box "签到失败，请重试" offers the very same request again (same X-Request-Id, so the
// service credits it once); its Cancel leaves today unclaimed with nothing saved, and the
// next Centre sends that same unanswered request again rather than a new one, so an answer
// lost before the Cancel is not credited twice either. While a claim is out the screen
// neither closes nor claims again.
//
// Closing calls onClose with "lay_close"; the opener removes the screen.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/dialog_layer.h"

namespace velmora {

class HttpRequest;
class RequestFlow;
class SignDayItem;
class SignSuccessDialog;

inline constexpr float SIGNLAYER_BG_WIDTH = 1540;
inline constexpr float SIGNLAYER_BG_HEIGHT = 720;
inline constexpr float SIGNLAYER_BG_TITLE = 230;
inline constexpr int SIGNLAYER_WAITINT_MSGBOX = 101;
inline constexpr int SIGNLAYER_NETERRO_MSGBOX = 102;

class SignLayer : public DialogLayer {
public:
    struct Callbacks {
        std::function<void(const std::string&)> onClose;  // "lay_close"
        // The player's gold before and after a claim, for the hub's count-up.
        std::function<void(int from, int to)> onGold;
    };
    static constexpr const char* kCloseText = "lay_close";
    static constexpr const char* kFailureText = "签到失败，请重试";
    static constexpr const char* kFrameFile = "plist/sign/sign_bg_frame.png";
    static constexpr uint8_t kBackdropAlpha = 128;
    // Analytics: sign-in gold granted, with the day.
    static constexpr int kAnalyticsSignGranted = 3;

    static std::shared_ptr<SignLayer> createLayer(Callbacks callbacks);

    // Claims today with its gold (no-op while a claim is out or today is not unclaimed).
    void startGetSignGold(int gold);
    Rect getBoundSize() const override;

    const std::array<std::shared_ptr<SignDayItem>, 7>& cards() const { return cards_; }
    const std::shared_ptr<RequestFlow>& flow() const { return flow_; }
    std::shared_ptr<SignSuccessDialog> successDialog() const { return success_.lock(); }

private:
    SignLayer() = default;
    void build();
    void layCards();
    void onKey(KeyCode key);
    void onClaimed(int gold, int goldBefore);
    void onSuccessOk();
    void close();

    Callbacks callbacks_;
    std::shared_ptr<Sprite> frame_;
    std::shared_ptr<Node> cardsNode_;
    std::array<std::shared_ptr<SignDayItem>, 7> cards_{};
    std::shared_ptr<RequestFlow> flow_;
    std::weak_ptr<SignSuccessDialog> success_;
    int goldBefore_ = 0;
    // The claim whose answer never came, kept for the day it was made.
    std::shared_ptr<HttpRequest> unanswered_;
    int unansweredDay_ = 0;
};

}  // namespace velmora
