// The three base URLs: --server names the game and log services, --update-server the update
// service, and what is not named falls back to the embedded service.
#include <gtest/gtest.h>

#include "net/service_urls.h"

namespace velmora::net {
namespace {

TEST(ServiceUrls, LaunchOptionsChooseTheServices) {
    struct Case {
        const char* server;
        const char* updateServer;
        const char* game;
        const char* update;
    };
    const char* embedded = "http://127.0.0.1:40123";
    const Case cases[] = {
        {"", "", "http://127.0.0.1:40123", "http://127.0.0.1:40123"},
        {"http://game.example:8080", "", "http://game.example:8080", "http://game.example:8080"},
        {"", "https://up.example:8443", "http://127.0.0.1:40123", "https://up.example:8443"},
        {"http://game.example:8080/", "https://up.example:8443//", "http://game.example:8080", "https://up.example:8443"},
    };
    for (const Case& c : cases) {
        applyLaunchUrls(c.server, c.updateServer, embedded);
        EXPECT_EQ(APP_HTTP_SERVICE_URL(), c.game) << c.server;
        EXPECT_EQ(APP_HTTP_LOG_SERVICE_URL(), c.game) << c.server;
        EXPECT_EQ(APP_HTTP_UPDATE_SERVICE_URL(), c.update) << c.updateServer;
    }
    setServiceUrls("", "", "");
}

}  // namespace
}  // namespace velmora::net
