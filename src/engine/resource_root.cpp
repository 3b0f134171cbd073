/*
 * Keeps one process-wide folder string and resolves file names against it. The first use of
 * rootFolder() fills the string through defaultRoot(), which looks beside the executable;
 * setRoot() replaces it, and later fullPath() and exists() calls use the new value.
 */
#include "engine/resource_root.h"

#include "platform/executable_folder.h"

namespace velmora::resources {
namespace {

// The install rules put the binary in <prefix>/bin and the files in <prefix>/share/velmora.
constexpr const char* kInstalledBesideBin = "../share/velmora";
constexpr const char* kBuildTreeFolder = "res";

std::string& rootFolder() {
    static std::string folder = defaultRoot();
    return folder;
}

}  // namespace

void setRoot(const std::string& folder) { rootFolder() = folder; }

// The reference is to the shared string itself, so its text changes with the next setRoot().
const std::string& root() { return rootFolder(); }

std::string fullPath(const std::string& name) {
    if (name.empty()) return name;
    const std::filesystem::path path(name);
    if (path.is_absolute()) return name;
    return (std::filesystem::path(rootFolder()) / path).string();
}

bool exists(const std::string& name) {
    std::error_code error;
    // The error_code overload makes a failed lookup answer false instead of throwing.
    return !name.empty() && std::filesystem::is_regular_file(fullPath(name), error);
}

std::string findRoot(const std::filesystem::path& programFolder) {
    if (!programFolder.empty()) {
        std::error_code error;
        for (const char* relative : {kBuildTreeFolder, kInstalledBesideBin}) {
            // Normalising is by text alone: /opt/game/bin/../share/velmora becomes
            // /opt/game/share/velmora.
            const std::filesystem::path candidate = (programFolder / relative).lexically_normal();
            if (std::filesystem::is_directory(candidate, error)) return candidate.string();
        }
    }
    return kBuildTreeFolder;
}

std::string defaultRoot() {
    static const std::string found = findRoot(executableFolder());
    return found;
}

}  // namespace velmora::resources
