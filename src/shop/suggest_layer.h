#pragma once
// The feedback screen (child 1005 of the main screen): over the dark hub, "layer_bg.png"
// with the title "反馈", the star row ("评分:" and five stars; its frame "star_bar_fc.png"
// while focused), the lines that name the support address, and the buttons "取  消" and
// "提  交". The rating is 5 and the star row focused when the screen opens.
//
// Keys (on release, all consumed):
//   star row: Left/Right lower/raise the rating (1 to 5), Down and Centre focus submit;
//   cancel: Up focuses the stars, Right focuses submit, Centre cancels;
//   submit: Up focuses the stars, Left focuses cancel, Centre submits;
//   Back cancels from anywhere.
// A tap on star k sets the rating to k; a tap on a button does what its Centre does.
// The screen only reports: handler(SUGGEST_EVENT_CANCEL, "", 0) for cancel and
// handler(SUGGEST_EVENT_SUBMIT, " ", rating) for submit; the hub sends and closes.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/dialog_layer.h"

namespace velmora {

inline constexpr int SUGGEST_EVENT_CANCEL = 0;
inline constexpr int SUGGEST_EVENT_SUBMIT = 1;

class SuggestLayer : public DialogLayer {
public:
    using Handler = std::function<void(int event, const std::string& text, int rating)>;

    // Focus ids.
    static constexpr int kFocusStars = 101;
    static constexpr int kFocusCancel = 102;
    static constexpr int kFocusSubmit = 103;
    static constexpr int kMaxRating = 5;
    // Written feedback has no field on this screen: the text sent with the rating.
    static constexpr const char* kSuggestText = " ";

    static std::shared_ptr<SuggestLayer> create(Handler handler);

    // Sets the rating (kept within 1 to 5) and redraws the stars.
    void dealSelectScoreMenu(int rating);
    // Redraws the focus: the star row's frame and the two buttons.
    void resetItem();
    Rect getBoundSize() const override;

    int rating() const { return scroe; }
    int focusIndex() const { return focusIndex_; }
    std::shared_ptr<MenuItemSprite> star(int k) const { return stars_.at(static_cast<size_t>(k - 1)); }
    bool starLit(int k) const;
    std::shared_ptr<MenuItemSprite> cancelButton() const { return cancel_; }
    std::shared_ptr<MenuItemSprite> submitButton() const { return submit_; }
    bool starRowFocused() const;
    bool buttonFocused(int focusId) const;
    const std::shared_ptr<Sprite>& starBgFrame() const { return starBgFrame_; }

private:
    SuggestLayer() = default;
    void build();
    void onKey(KeyCode key);
    void setFocus(int focusId);
    void cancel();
    void submit();

    Handler callBack;
    int scroe = kMaxRating;
    int focusIndex_ = kFocusStars;
    std::shared_ptr<Menu> menu_;
    std::shared_ptr<Sprite> starBgFrame_;
    std::shared_ptr<Sprite> bg_;
    std::array<std::shared_ptr<MenuItemSprite>, kMaxRating> stars_{};
    std::shared_ptr<MenuItemSprite> cancel_;
    std::shared_ptr<MenuItemSprite> submit_;
};

}  // namespace velmora
