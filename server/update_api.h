#pragma once
// The update service: tells a game whose package version is older than the configured
// latest one which package to fetch, and serves package files from the packages folder.
// A download name is a plain file name, checked before it meets the file system, so no
// request can read outside that folder.
#include <string>
#include <string_view>

namespace velmora::server {

class ApiRouter;

class UpdateApi {
public:
    static void addRoutes(ApiRouter& router);
    // Letters, digits, '.', '-' and '_', not starting with '.', at most 128 characters.
    static bool isPlainName(std::string_view name);
};

}  // namespace velmora::server
