#include "engine/resource_root.h"

#include <filesystem>

namespace velmora::resources {
namespace {

std::string& rootFolder() {
#ifdef VELMORA_DEFAULT_RES_DIR
    static std::string folder = VELMORA_DEFAULT_RES_DIR;
#else
    static std::string folder = "res";
#endif
    return folder;
}

}  // namespace

void setRoot(const std::string& folder) { rootFolder() = folder; }

const std::string& root() { return rootFolder(); }

std::string fullPath(const std::string& name) {
    if (name.empty()) return name;
    const std::filesystem::path path(name);
    if (path.is_absolute()) return name;
    return (std::filesystem::path(rootFolder()) / path).string();
}

bool exists(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::is_regular_file(fullPath(name), error);
}

}  // namespace velmora::resources
