#pragma once
// The base URLs of the three services: scheme, host and port, no trailing slash. They are
// settings of the whole process; the shell fills them from --server / --update-server or
// with the address of the game service it started itself.
#include <string>

namespace velmora {

// The game service (login, player data, gold, stamina, props, passed level).
const std::string& APP_HTTP_SERVICE_URL();
// The log service (login log, feedback); it lives with the game service.
const std::string& APP_HTTP_LOG_SERVICE_URL();
// The update service (version check, package download).
const std::string& APP_HTTP_UPDATE_SERVICE_URL();

namespace net {

// Sets all three at once; trailing slashes are dropped.
void setServiceUrls(const std::string& game, const std::string& log, const std::string& update);

// The shell's rule: --server names the game and log services, --update-server the update
// service; an empty option falls back to the embedded service, and the update service to
// whatever answers the game's requests.
void applyLaunchUrls(const std::string& serverOption, const std::string& updateServerOption,
                     const std::string& embeddedUrl);

// Drops the trailing slashes of a base URL.
std::string withoutTrailingSlash(std::string url);

}  // namespace net
}  // namespace velmora
