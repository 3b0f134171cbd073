/*
 * Serves the login and account paths. autoLogin hands out the token that the other handlers
 * require: the three reads check it through signedInAccount, which loads the record in the same
 * step, and bindImsi checks it through Authenticator::check before it binds. The handlers keep no
 * state of their own and reach the store and the clock through ServiceContext. Faults leave as
 * ApiError, while game outcomes are returned as ordinary answers.
 */
#include "server/account_api.h"

#include "server/account_store.h"
#include "server/api_answers.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_router.h"
#include "server/authenticator.h"
#include "server/secure_token.h"
#include "server/server_clock.h"
#include "server/stamina_refill.h"

namespace velmora::server {
namespace {

// A login key is an IMSI (15 digits) or a device UUID (36 characters); leave room for
// other device identities but not for arbitrary text.
constexpr std::size_t kMaxLoginKeyLength = 128;
constexpr std::size_t kMaxImsiLength = 32;

// The account of the request's uid, read and its token checked in one look-up.
AccountState signedInAccount(const ApiRequest& request, ServiceContext& context) {
    Credentials who = Authenticator::read(request.fields());
    std::optional<AccountState> state = context.store.loadSignedIn(who.uid, who.token);
    // An unknown uid and a wrong token both end here, so the answer does not tell which uids
    // exist.
    if (!state) throw ApiError(ApiError::kUnauthorized, "not logged in");
    return *state;
}

ApiAnswer autoLogin(const ApiRequest& request, ServiceContext& context) {
    std::string key = request.fields().text("ukey", kMaxLoginKeyLength);
    if (key.empty()) throw ApiError(ApiError::kBadRequest, "field ukey is empty");
    // Drawn before the store is touched, so a failing random source leaves the account's current
    // token valid. The store gets only the digest, and the token itself goes out in this answer
    // alone.
    std::optional<std::string> token = SecureToken::generate();
    if (!token) throw ApiError(ApiError::kServerFault, "no secure random source");
    LoginResult result = context.store.login(key, SecureToken::digest(*token), context.clock.nowMillis());
    return ApiAnswers::ok({{"uid", std::to_string(result.uid)}, {"token", *token}});
}

ApiAnswer passedLevel(const ApiRequest& request, ServiceContext& context) {
    return ApiAnswers::ok(signedInAccount(request, context).level);
}

ApiAnswer ownedLoot(const ApiRequest& request, ServiceContext& context) {
    AccountState state = signedInAccount(request, context);
    nlohmann::json list = nlohmann::json::array();
    // Kinds count from 1 in the answer but from 0 in the array: loot {4, 0, 2} gives lootId 1 with
    // num 4, lootId 2 with 0 and lootId 3 with 2.
    for (int kind = 1; kind <= kLootKinds; ++kind) list.push_back({{"lootId", kind}, {"num", state.loot[kind - 1]}});
    return ApiAnswers::ok(std::move(list));
}

ApiAnswer userInfo(const ApiRequest& request, ServiceContext& context) {
    AccountState state = signedInAccount(request, context);
    // A read refills only in the answer; the next change writes the refill with its ledger rows.
    StaminaView view = StaminaRefill::at(state.power, state.powerTimeMs, context.clock.nowMillis());
    return ApiAnswers::ok({{"coin", state.coin}, {"power", view.power}, {"nextUpdatePower", view.nextPointMs}});
}

ApiAnswer bindImsi(const ApiRequest& request, ServiceContext& context) {
    int64_t uid = Authenticator::check(request.fields(), context.store);
    std::string imsi = request.fields().text("imsi", kMaxImsiLength);
    if (imsi.empty()) throw ApiError(ApiError::kBadRequest, "field imsi is empty");
    // Binding the same IMSI again counts as done, so a client may repeat the call. A taken IMSI
    // leaves the switch and is answered with HTTP 200 and code 401.
    switch (context.store.bindKey(uid, imsi, context.clock.nowMillis())) {
        case BindResult::Bound:
        case BindResult::AlreadyThisAccount:
            return ApiAnswers::ok(nullptr);
        case BindResult::TakenByAnother:
            break;
    }
    return ApiAnswers::outcome(ApiAnswers::kCodeBindTaken, "this IMSI belongs to another account");
}

}  // namespace

// With Query the form body is not parsed, so a handler on such a path sees only fields from the
// URL.
void AccountApi::addRoutes(ApiRouter& router) {
    using M = ApiRouter::Method;
    using F = ApiRouter::Fields;
    router.add(M::Post, "/qeno/game/api/autoLogin", F::QueryAndForm, autoLogin);
    router.add(M::Get, "/qeno/game/api/pass", F::Query, passedLevel);
    router.add(M::Get, "/qeno/game/api/get/loot", F::Query, ownedLoot);
    router.add(M::Post, "/qeno/game/api/user/info", F::QueryAndForm, userInfo);
    router.add(M::Post, "/qeno/game/api/bind/imsi", F::QueryAndForm, bindImsi);
}

}  // namespace velmora::server
