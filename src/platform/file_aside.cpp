/*
 * Renames an unreadable file and its journals to one shared free name, so the set stays together
 * and no earlier copy is overwritten.
 */
#include "platform/file_aside.h"

#include <filesystem>
#include <system_error>

namespace velmora {
namespace {

// This many earlier broken files may already sit there.
constexpr int kMaxBrokenCopies = 1000;
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};

}  // namespace

std::string moveFileAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 0; n < kMaxBrokenCopies; ++n) {
        std::string target = path + kBrokenFileSuffix + (n ? "." + std::to_string(n) : "");
        bool taken = fs::exists(target, ec);
        // A leftover journal alone also makes a name taken, as SQLite would pair it with the
        // database moved there.
        for (const char* suffix : kJournalSuffixes) taken = taken || fs::exists(target + suffix, ec);
        if (taken) continue;
        fs::rename(path, target, ec);
        // The main file goes first, so a failure here leaves the journals in place.
        if (ec) return {};
        for (const char* suffix : kJournalSuffixes) {
            if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
        }
        return target;
    }
    return {};
}

}  // namespace velmora
