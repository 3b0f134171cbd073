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

}  // namespace velmora::server
