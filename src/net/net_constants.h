#pragma once
// What every request of the game-service client shares: result codes, the retry limit, the
// tags screens record for their retry box, and the paths of the three services.
namespace velmora {

// The first argument of every completion.
inline constexpr int HTTP_REQUEST_SUCCESS = 1;
inline constexpr int HTTP_REQUEST_FAILE = -1;

// Retries after a failed attempt, so one request makes at most six attempts.
inline constexpr int HTTP_MAX_RETRY_COUNT = 5;

// What a screen last asked for, so its network-error box knows what to repeat.
inline constexpr int HTTP_REQUEST_TAG_LOGIN = 1;
inline constexpr int HTTP_REQUEST_TAG_BUY_PROP = 2;
inline constexpr int HTTP_REQUEST_TAG_BUY_GOLD = 3;
inline constexpr int HTTP_REQUEST_TAG_GET_GOLD = 4;
inline constexpr int HTTP_REQUEST_TAG_SUB_GOLD = 5;
inline constexpr int HTTP_REQUEST_TAG_SUB_PHY = 6;
inline constexpr int HTTP_REQUEST_TAG_GET_USER_INFO = 7;
inline constexpr int HTTP_REQUEST_TAG_CHECK_UPDATE = 8;
inline constexpr int HTTP_REQUEST_TAG_UPLOAD_SUGGEST = 9;
inline constexpr int HTTP_REQUEST_TAG_ADD_AUTO_GET_GOLD = 10;

// Answer codes inside the JSON bodies that the client tells apart.
inline constexpr int kServiceCodeOk = 200;
inline constexpr int kServiceCodeRefused = 400;    // not enough gold or stamina
inline constexpr int kServiceCodeBindTaken = 401;  // the SIM identity has an account of its own
inline constexpr int kServiceCodeNoUpdate = 305;   // what the update check reports for "nothing newer"

// HTTP statuses that count as an answer.
inline constexpr int kHttpAnsweredFirst = 200;
inline constexpr int kHttpAnsweredLast = 206;
// The service refuses the request itself (malformed, or not what the game may ask).
inline constexpr int kHttpBadRequest = 400;
inline constexpr int kHttpForbidden = 403;

namespace net_path {
inline constexpr const char* kLogin = "/qeno/game/api/autoLogin";
inline constexpr const char* kPassLevel = "/qeno/game/api/pass";
inline constexpr const char* kGetLoot = "/qeno/game/api/get/loot";
inline constexpr const char* kUserInfo = "/qeno/game/api/user/info";
inline constexpr const char* kBindImsi = "/qeno/game/api/bind/imsi";
inline constexpr const char* kBuy = "/qeno/game/api/buy";
inline constexpr const char* kRechargeCoin = "/qeno/game/api/recharge/coin";
inline constexpr const char* kSubPower = "/qeno/game/api/subPower?";  // the query follows with "&uid="
inline constexpr const char* kRechargePower = "/qeno/game/api/recharge/power";
inline constexpr const char* kPassSave = "/qeno/game/api/pass/save";
inline constexpr const char* kSaveLoot = "/qeno/game/api/save/loot";
inline constexpr const char* kLoginLog = "/qeno/game/api/log/login?";
inline constexpr const char* kSuggest = "/qeno/game/api/log/suggest?";
inline constexpr const char* kUpdate = "/brev/apk/api/update";
inline constexpr const char* kDownload = "/brev/apk/api/download/";
}  // namespace net_path

inline constexpr const char* kJsonContentType = "application/json;charset=UTF-8";
// Carried by every request that changes the account; the same on each retry of one request.
inline constexpr const char* kRequestIdHeader = "X-Request-Id";

}  // namespace velmora
