#include "platform/data_folder.h"

#include <SDL.h>
#include <unistd.h>

#include <system_error>

namespace velmora {
namespace {

// SDL's choice of the per-user folder; SDL creates it. Empty when it has none (no HOME).
std::string preferencePath() {
    char* raw = SDL_GetPrefPath(DataFolder::kOrganisation, DataFolder::kApplication);
    if (!raw) return {};
    std::string path = raw;
    SDL_free(raw);
    return path;
}

}  // namespace

std::optional<DataFolder> DataFolder::open(const std::string& requested, std::string& error) {
    namespace fs = std::filesystem;
    std::string chosen = requested;
    if (chosen.empty()) {
        chosen = preferencePath();
        if (chosen.empty()) {
            error = std::string("no per-user data folder: ") + SDL_GetError();
            return std::nullopt;
        }
    }
    fs::path root(chosen);
    std::error_code ec;
    fs::create_directories(root, ec);
    if (!fs::is_directory(root, ec)) {
        error = "data folder " + root.string() + " cannot be created" + (ec ? ": " + ec.message() : "");
        return std::nullopt;
    }
    // A folder we may not write would lose every save without a word; say so now.
    if (::access(root.c_str(), W_OK | X_OK) != 0) {
        error = "data folder " + root.string() + " is not writable";
        return std::nullopt;
    }
    fs::path absolute = fs::absolute(root, ec);
    if (ec) absolute = root;
    absolute = absolute.lexically_normal();
    // SDL's path ends in a separator; the folder's own name reads better without it.
    if (absolute.filename().empty() && absolute.has_parent_path()) absolute = absolute.parent_path();
    return DataFolder(absolute);
}

}  // namespace velmora
