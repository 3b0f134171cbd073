/*
 * Keeps the three base URLs in one process-wide record. The setters replace the whole record, and
 * the getters return references into it, so a reference kept across a change shows the new value.
 */
#include "net/service_urls.h"

namespace velmora {
namespace {

struct ServiceUrls {
    std::string game;
    std::string log;
    std::string update;
};

ServiceUrls& urls() {
    static ServiceUrls value;
    return value;
}

}  // namespace

const std::string& APP_HTTP_SERVICE_URL() { return urls().game; }
const std::string& APP_HTTP_LOG_SERVICE_URL() { return urls().log; }
const std::string& APP_HTTP_UPDATE_SERVICE_URL() { return urls().update; }

namespace net {

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

void setServiceUrls(const std::string& game, const std::string& log, const std::string& update) {
    urls() = {withoutTrailingSlash(game), withoutTrailingSlash(log), withoutTrailingSlash(update)};
}

void applyLaunchUrls(const std::string& serverOption, const std::string& updateServerOption,
                     const std::string& embeddedUrl) {
    // The game address is settled first because the update service may fall back to it: with both
    // options empty, all three get the embedded URL.
    const std::string& game = serverOption.empty() ? embeddedUrl : serverOption;
    const std::string& update = updateServerOption.empty() ? game : updateServerOption;
    setServiceUrls(game, game, update);
}

}  // namespace net
}  // namespace velmora
