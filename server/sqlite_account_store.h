#pragma once
// The account store on one SQLite file in WAL mode. Reads run in parallel on pooled
// connections; every change goes through the one writer connection, so writers never fight
// over the lock. Changes that arrive together share one transaction (SqliteCommitGroup),
// each in a savepoint of its own, and each is answered only once that transaction committed.
// A background thread checkpoints the log once a second instead of the writer doing it.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "server/account_store.h"

namespace velmora::server {

class SqliteCommitGroup;
class SqliteConnection;

class SqliteAccountStore : public AccountStore {
public:
    explicit SqliteAccountStore(std::string path);
    ~SqliteAccountStore() override;

    LoginResult login(std::string_view loginKey, std::string_view tokenDigest, int64_t nowMs) override;
    std::optional<std::string> tokenDigest(int64_t uid) override;
    std::optional<AccountState> load(int64_t uid) override;
    std::optional<AccountState> loadSignedIn(int64_t uid, const PresentedToken& token) override;
    BindResult bindKey(int64_t uid, std::string_view loginKey, int64_t nowMs) override;
    ApiAnswer change(const ChangeRequest& request, const AccountRule& rule) override;
    void appendLoginLog(int64_t nowMs, const std::string& fieldsJson) override;
    void appendSuggestion(int64_t nowMs, int64_t star, std::string_view text,
                          const std::string& fieldsJson) override;

    // Writes waiting for the writer, and the transactions committed so far (for tests).
    std::size_t waitingWrites();
    std::size_t commits();

private:
    class ReaderLease;
    ApiAnswer changeIn(SqliteConnection& db, const ChangeRequest& request, const AccountRule& rule);
    std::unique_ptr<SqliteConnection> takeReader();
    void runCheckpoints();
    void returnReader(std::unique_ptr<SqliteConnection> connection);

    std::string path_;
    std::unique_ptr<SqliteConnection> writer_;
    std::unique_ptr<SqliteCommitGroup> commits_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
    // Moves the write-ahead log into the database file off the writer's path, so the
    // file system's flush never holds up a purchase.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace velmora::server
