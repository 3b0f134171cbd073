#pragma once
// Sending a rating from the feedback screen, for the screen that holds the request flow
// (the hub): the log service's feedback upload with the rating and the text, and the toast
// that thanks the player once it is through.
//
//   hub.sendRequest("feedback", suggestUpload(rating, text), [hub](const HttpResult&) {
//       ...; hub.addChild(suggestThanksToast(), TOAST_ZORDER);
//   }, backToTheHub);
#include <memory>
#include <string>

#include "dialogs/request_flow.h"

namespace velmora {

class Toast;

inline constexpr const char* kSuggestThanks = "感谢您的反馈!";
inline constexpr float kSuggestThanksSize = 40.0f;
inline constexpr float kSuggestThanksSeconds = 2.0f;

// Every attempt sends the same rating and text.
RequestFlow::Send suggestUpload(int rating, std::string text);
std::shared_ptr<Toast> suggestThanksToast();

}  // namespace velmora
