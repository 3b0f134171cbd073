/*
 * Decides whether a database path may be used, in two steps around opening it. prepare() has to
 * come before the connection, because SQLite would create a missing file itself and take an empty
 * one for a new database. verify() needs the open connection, since it lets SQLite examine the
 * pages.
 */
#include "server/sqlite_file_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "server/sqlite_connection.h"

namespace velmora::server {
namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

void makeFolders(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    std::error_code error;
    if (std::filesystem::exists(folder, error)) return;
    // Parents come first: with only a present, a/b/c makes a/b and then a/b/c. EEXIST is accepted
    // because another process may make the folder between the check and mkdir.
    makeFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        throw StoreError("cannot make the database folder " + folder.string() + ": " + std::strerror(errno));
    }
}

}  // namespace

void SqliteFileGuard::prepare(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) throw StoreError("the database " + path + " is not a regular file");
        if (info.st_size == 0) {
            throw StoreError("the database " + path +
                             " exists but is empty; refusing to start over on it (restore it or remove it)");
        }
        return;
    }
    if (errno != ENOENT) throw StoreError("cannot read the database " + path + ": " + std::strerror(errno));
    makeFolders(std::filesystem::path(path).parent_path());
    // Made here rather than by SQLite so that it is the owner's alone from the first byte;
    // SQLite gives its log files the same mode.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    // O_EXCL makes the open fail if a file appeared since the stat above, so a file made by
    // someone else is not taken over.
    if (fd < 0) throw StoreError("cannot create the database " + path + ": " + std::strerror(errno));
    ::close(fd);
}

void SqliteFileGuard::verify(SqliteConnection& connection, const std::string& path) {
    std::string verdict;
    try {
        SqliteQuery check = connection.query("PRAGMA quick_check");
        // A sound file answers with the single row "ok"; otherwise the rows describe problems, and
        // the first is enough for the message.
        verdict = check.step() ? check.text(0) : "no answer";
    } catch (const StoreError& error) {
        // Damage can also stop the check itself from being prepared or stepped, so that error is
        // reported as damage too.
        throw StoreError("the database " + path + " is damaged (" + error.what() + "); refusing to start on it");
    }
    if (verdict != "ok") {
        throw StoreError("the database " + path + " is damaged (" + verdict + "); refusing to start on it");
    }
}

}  // namespace velmora::server
