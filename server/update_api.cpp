/*
 * Answers version checks and hands out package files by name. checkUpdate() compares the version a
 * game reports with the configured one and builds a file name, which the game can then ask
 * download() for. Both put names through isPlainName(), but a bad name means "no update" in the
 * first and an error in the second.
 */
#include "server/update_api.h"

#include <filesystem>

#include "server/api_answers.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_router.h"
#include "server/server_config.h"
#include "server/version_order.h"

namespace velmora::server {
namespace {

constexpr std::size_t kMaxNameLength = 128;
constexpr const char* kPackageType = "application/vnd.android.package-archive";
constexpr const char* kDownloadPrefix = "/brev/apk/api/download/";

// The version check runs before login, so it never fails the game: a package name or
// version it cannot read simply gets "nothing newer".
std::string plainOrEmpty(const FormFields& fields, const char* field) {
    try {
        std::string value = fields.text(field, kMaxNameLength);
        return UpdateApi::isPlainName(value) ? value : std::string();
    } catch (const ApiError&) {
        return std::string();
    }
}

ApiAnswer checkUpdate(const ApiRequest& request, ServiceContext& context) {
    std::string apkName = plainOrEmpty(request.fields(), "apkName");
    std::string apkVer = plainOrEmpty(request.fields(), "apkVer");
    const std::string& latest = context.config.latestVersion;
    // The empty checks come first, because compare() would count an empty version as 0. With
    // latest "1.10.0" and apkVer "1.9.5", the second parts decide, 10 against 9, and the package
    // is offered.
    if (latest.empty() || apkName.empty() || apkVer.empty() || VersionOrder::compare(latest, apkVer) <= 0) {
        return ApiAnswers::outcome(ApiAnswers::kCodeNoUpdate, "no newer package");
    }
    // Files in the packages folder must follow this pattern: apkName "game" and latest "1.10.2"
    // give "game_1.10.2.apk".
    std::string fileName = apkName + "_" + latest + ".apk";
    return ApiAnswers::ok({{"fileName", fileName}, {"ver", latest}, {"apkName", apkName}});
}

HttpResponse download(const HttpRequest& request, ServiceContext& context) {
    namespace fs = std::filesystem;
    // Relies on the route matching the prefix, as substr throws when the path is shorter than it.
    std::string name = request.path.substr(std::string_view(kDownloadPrefix).size());
    // Must precede the join below: joining an absolute path would replace the packages folder
    // altogether.
    if (!UpdateApi::isPlainName(name)) throw ApiError(ApiError::kBadRequest, "malformed package name");
    if (context.config.packagesDir.empty()) throw ApiError(ApiError::kNotFound, "no packages are served");
    std::error_code error;
    fs::path file = fs::path(context.config.packagesDir) / name;
    // With the error code overload, a file that cannot be examined gives false and so a 404, not a
    // filesystem exception.
    if (!fs::is_regular_file(file, error)) throw ApiError(ApiError::kNotFound, "no such package");
    HttpResponse response;
    response.status = 200;
    response.contentType = kPackageType;
    // The whole file, once, whatever ranges were asked for.
    response.filePath = file.string();
    return response;
}

}  // namespace

bool UpdateApi::isPlainName(std::string_view name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files; the slash is refused
    // by the loop.
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

void UpdateApi::addRoutes(ApiRouter& router) {
    router.add(ApiRouter::Method::Get, "/brev/apk/api/update", ApiRouter::Fields::Query, checkUpdate);
    // Added raw because download() returns an HttpResponse with a file path, not an ApiAnswer.
    router.addRaw(kDownloadPrefix, download);
}

}  // namespace velmora::server
