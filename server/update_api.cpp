#include "server/update_api.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "server/api_answers.h"
#include "server/api_error.h"
#include "server/api_request.h"
#include "server/api_router.h"
#include "server/server_config.h"
#include "server/version_order.h"

namespace velmora::server {
namespace {

constexpr std::size_t kMaxNameLength = 128;
constexpr std::size_t kDownloadChunk = 64 * 1024;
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
    if (latest.empty() || apkName.empty() || apkVer.empty() || VersionOrder::compare(latest, apkVer) <= 0) {
        return ApiAnswers::outcome(ApiAnswers::kCodeNoUpdate, "no newer package");
    }
    std::string fileName = apkName + "_" + latest + ".apk";
    return ApiAnswers::ok({{"fileName", fileName}, {"ver", latest}, {"apkName", apkName}});
}

void download(const httplib::Request& request, httplib::Response& response, ServiceContext& context) {
    namespace fs = std::filesystem;
    std::string name = request.path.substr(std::string_view(kDownloadPrefix).size());
    if (!UpdateApi::isPlainName(name)) throw ApiError(ApiError::kBadRequest, "malformed package name");
    if (context.config.packagesDir.empty()) throw ApiError(ApiError::kNotFound, "no packages are served");
    std::error_code error;
    fs::path file = fs::path(context.config.packagesDir) / name;
    if (!fs::is_regular_file(file, error)) throw ApiError(ApiError::kNotFound, "no such package");
    auto size = fs::file_size(file, error);
    if (error) throw ApiError(ApiError::kNotFound, "no such package");
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (!*stream) throw ApiError(ApiError::kNotFound, "no such package");
    response.status = 200;
    response.set_content_provider(
        static_cast<size_t>(size), kPackageType,
        [stream](size_t offset, size_t length, httplib::DataSink& sink) {
            std::string buffer(std::min(length, kDownloadChunk), '\0');
            stream->seekg(static_cast<std::streamoff>(offset));
            stream->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            std::streamsize got = stream->gcount();
            if (got <= 0) return false;
            sink.write(buffer.data(), static_cast<size_t>(got));
            return true;
        });
}

}  // namespace

bool UpdateApi::isPlainName(std::string_view name) {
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
    router.addRaw(std::string(kDownloadPrefix) + "(.+)", download);
}

}  // namespace velmora::server
