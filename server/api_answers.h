#pragma once
// The shapes of the service's answers: a JSON object with "code", "msg" and "data". Game
// outcomes the client tells apart (done, refused for lack of gold or stamina, identity
// taken) come with HTTP 200; faults of the request come with the matching HTTP status.
#include <string>

#include "server/account_state.h"

namespace velmora::server {

class ApiAnswers {
public:
    static constexpr int kCodeOk = 200;
    static constexpr int kCodeShort = 400;      // not enough gold or stamina
    static constexpr int kCodeBindTaken = 401;  // the IMSI has an account of its own
    static constexpr int kCodeNoUpdate = 305;

    static ApiAnswer ok(nlohmann::json data);
    // A game outcome other than done: HTTP 200 with this code.
    static ApiAnswer outcome(int code, const std::string& message);
    // A fault: HTTP status and code alike.
    static ApiAnswer error(int status, const std::string& message);
    // The first answer to a request id, as the store kept it, given again to its retry.
    static ApiAnswer stored(int status, const std::string& body);
    // A request id already used on another path (409).
    static ApiAnswer requestIdConflict();
};

}  // namespace velmora::server
