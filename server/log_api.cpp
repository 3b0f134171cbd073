/*
 * Serves two GET routes that store what the query string carries and answer ok without data. Both
 * handlers pack the loose fields into one JSON text through deviceFields, and suggest first takes
 * out the star and the text, which are stored on their own. Bad input is raised as an ApiError
 * before the store is called, so a refused request leaves no row.
 */
#include "server/log_api.h"

#include "server/account_store.h"
#include "server/api_answers.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_router.h"
#include "server/server_clock.h"

namespace velmora::server {
namespace {

constexpr int64_t kMinStar = 1;
constexpr int64_t kMaxStar = 5;
constexpr std::size_t kMaxSuggestLength = 1000;
// A log line lists a fixed set of device facts; many more fields is not the game talking.
constexpr std::size_t kMaxLogFields = 32;

// Every field but the named one, each checked for length, as a JSON object.
std::string deviceFields(const FormFields& fields, const char* skipA = nullptr, const char* skipB = nullptr) {
    nlohmann::json out = nlohmann::json::object();
    auto names = fields.all();
    // The limit counts the skipped fields too: 32 fields pass and 33 are refused.
    if (names.size() > kMaxLogFields) throw ApiError(ApiError::kBadRequest, "too many fields");
    for (const auto& entry : names) {
        const std::string& name = entry.first;
        if ((skipA && name == skipA) || (skipB && name == skipB)) continue;
        out[name] = fields.text(name);
    }
    // By default dump throws on text that is not valid UTF-8; the replace handler writes U+FFFD
    // instead, so odd bytes in a query cannot fail the request.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ApiAnswer loginLog(const ApiRequest& request, ServiceContext& context) {
    context.store.appendLoginLog(context.clock.nowMillis(), deviceFields(request.fields()));
    return ApiAnswers::ok(nullptr);
}

ApiAnswer suggest(const ApiRequest& request, ServiceContext& context) {
    int64_t star = request.fields().whole("star", kMinStar, kMaxStar);
    std::string text = request.fields().text("suggest", kMaxSuggestLength);
    if (text.empty()) throw ApiError(ApiError::kBadRequest, "field suggest is empty");
    // Naming star and suggest here keeps them from being stored a second time inside the JSON.
    context.store.appendSuggestion(context.clock.nowMillis(), star, text,
                                   deviceFields(request.fields(), "star", "suggest"));
    return ApiAnswers::ok(nullptr);
}

}  // namespace

void LogApi::addRoutes(ApiRouter& router) {
    using M = ApiRouter::Method;
    using F = ApiRouter::Fields;
    router.add(M::Get, "/qeno/game/api/log/login", F::Query, loginLog);
    router.add(M::Get, "/qeno/game/api/log/suggest", F::Query, suggest);
}

}  // namespace velmora::server
