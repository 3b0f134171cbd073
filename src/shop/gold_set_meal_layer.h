#pragma once
// The gold packages: three cards side by side, sold through the host's payment service and
// credited through the game service. The opener gives its source number (1 hub sub-weapon
// purchase, 2 battle sub-weapon purchase, 3 hub stamina, 4 battle revive) and what to do
// when the screen is done; see shop/README.md.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/layer.h"
#include "model/global_data.h"
#include "platform/answer_owner.h"
#include "platform/key_code.h"

namespace velmora {

class DialogLayer;
class GoldSetMealItem;
class RequestFlow;
struct Touch;

inline constexpr int GOLDSETMEAL_TAG_ONE = 0;
inline constexpr int GOLDSETMEAL_TAG_TWO = 1;
inline constexpr int GOLDSETMEAL_TAG_THREE = 2;
inline constexpr int GOLDSETMEAL_TAG_MAX = 3;
inline constexpr std::array<int, GOLDSETMEAL_TAG_MAX> GOLDSETMEAL_GOLD_COUNT = {7000, 15000, 28888};
inline constexpr std::array<int, GOLDSETMEAL_TAG_MAX> GOLDSETMEAL_GOLD_PRICE = {1, 2, 3};
inline constexpr int GOLDSETMEAL_EVENT_BUY_SUCCESS = 0;

struct GoldSetMealOutcome {
    // A payment was credited (GOLDSETMEAL_EVENT_BUY_SUCCESS); the opener removes the screen.
    std::function<void(int event)> onEvent;
    // Back: the opener removes the screen and goes on as its source requires.
    std::function<void()> onBack;
};

class GoldSetMealLayer : public Layer {
public:
    static constexpr float kSuccessSeconds = 2.0f;

    static std::shared_ptr<GoldSetMealLayer> createLayer(GoldSetMealOutcome outcome, int source);
    ~GoldSetMealLayer() override;

    // Without an onEvent the screen removes itself.
    void closeLayer(int event);
    // forward: one card to the right, wrapping round.
    void setFocus(bool forward);
    void buyGoldRetCallBack(const std::string& result);
    void startSynGold(int gold);

    int focusIndex() const { return focusIndex_; }
    int source() const { return source_; }
    const std::shared_ptr<GoldSetMealItem>& card(int index) const { return cards_[index]; }
    std::shared_ptr<DialogLayer> shownDialog() const { return dialog_; }
    // The credit to the game service: pending, its waiting and retry boxes.
    const RequestFlow& credits() const { return *flow_; }
    bool onKeyReleased(KeyCode key);

private:
    GoldSetMealLayer() = default;
    void build();
    void buyFocused();
    void showMessage(const char* text);
    void showDialog(std::shared_ptr<DialogLayer> box);
    void removeDialog();
    void creditAnswered(bool ok, std::optional<int> gold = std::nullopt);
    void resendOwedFromEarlier();
    bool onTouchBegan(const Touch& touch);

    GoldSetMealOutcome outcome_;
    int source_ = 0;
    int focusIndex_ = GOLDSETMEAL_TAG_ONE;
    std::array<std::shared_ptr<GoldSetMealItem>, GOLDSETMEAL_TAG_MAX> cards_{};
    std::shared_ptr<DialogLayer> dialog_;
    // The credits to the game service. A payment taken by the host whose gold the service
    // has not confirmed stays owed (the flow keeps the declined request): until it is
    // credited, centre sends that same credit again instead of a new payment, so a lost
    // answer never makes the player pay twice for one package.
    std::shared_ptr<RequestFlow> flow_;
    int uncreditedIndex_ = -1;
    // A credit owed from an earlier visit or run (kept in the profile), until centre sends it.
    std::optional<OwedPackageCredit> owedFromEarlier_;
    bool closing_ = false;
    // Calls off the host's payment answer when the screen closes.
    AnswerTicket payment_;
};

}  // namespace velmora
