/*
 * Builds the answers that handlers and the router send, pairing an HTTP status with a JSON body.
 * In outcome the status stays 200 and only the code differs, while error uses one number for both.
 */
#include "server/api_answers.h"

namespace velmora::server {

ApiAnswer ApiAnswers::ok(nlohmann::json data) {
    ApiAnswer answer;
    answer.status = 200;
    answer.body = {{"code", kCodeOk}, {"msg", "ok"}, {"data", std::move(data)}};
    return answer;
}

ApiAnswer ApiAnswers::outcome(int code, const std::string& message) {
    ApiAnswer answer;
    answer.status = 200;
    answer.body = {{"code", code}, {"msg", message}, {"data", nullptr}};
    return answer;
}

ApiAnswer ApiAnswers::error(int status, const std::string& message) {
    ApiAnswer answer;
    answer.status = status;
    answer.body = {{"code", status}, {"msg", message}, {"data", nullptr}};
    return answer;
}

ApiAnswer ApiAnswers::stored(int status, const std::string& body) {
    ApiAnswer answer;
    answer.status = status;
    // The false turns parse exceptions off, so text that is not JSON gives a discarded value
    // instead of a throw.
    answer.body = nlohmann::json::parse(body, nullptr, false);
    return answer;
}

ApiAnswer ApiAnswers::requestIdConflict() {
    ApiAnswer answer;
    answer.status = 409;
    answer.body = {{"code", 409}, {"msg", "this X-Request-Id was already used for another request"}};
    return answer;
}

}  // namespace velmora::server
