#pragma once
// The player's data folder: the profile store and the log live here. It is the folder
// named by --data-dir when one is given, else the per-user folder SDL chooses
// ($XDG_DATA_HOME/Velmora/velmora/ or ~/.local/share/Velmora/velmora/ on Linux).
// Either way it exists and is writable once open() has succeeded.
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

class DataFolder {
public:
    static constexpr const char* kOrganisation = "Velmora";
    static constexpr const char* kApplication = "velmora";
    static constexpr const char* kStoreFileName = "profile.sqlite";
    static constexpr const char* kLogFileName = "velmora.log";

    // requested is the --data-dir value ("" when none was given). On failure returns
    // nothing and puts a message that names the folder into error.
    static std::optional<DataFolder> open(const std::string& requested, std::string& error);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path storePath() const { return root_ / kStoreFileName; }
    std::filesystem::path logPath() const { return root_ / kLogFileName; }

private:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path root_;
};

}  // namespace velmora
