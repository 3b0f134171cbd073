/*
 * Packs a rating and its text into a send step for the request flow, and makes the thank-you
 * toast.
 */
#include "shop/suggest_upload.h"

#include "dialogs/toast.h"
#include "net/http_request.h"

namespace velmora {

RequestFlow::Send suggestUpload(int rating, std::string text) {
    return [rating, text = std::move(text)](HttpRequest& r, HttpCallback done, bool) {
        // text is passed on without being moved out, so a retry still finds it.
        r.startUploadSuggestRequest(rating, text, done);
    };
}

std::shared_ptr<Toast> suggestThanksToast() {
    return Toast::createToast(kSuggestThanks, kSuggestThanksSize, kSuggestThanksSeconds);
}

}  // namespace velmora
