#pragma once
// A throwaway PostgreSQL cluster for tests: initdb into a fresh temporary folder, a server
// that listens only on a Unix socket inside that folder (no TCP port at all), stopped and
// removed again by the destructor. initdb refuses to run as root, so under root (as CI
// runs) the cluster belongs to the unprivileged "postgres" user the server package creates.
//
//   if (!PgTestCluster::available()) GTEST_SKIP() << PgTestCluster::kMissing;
//   PgTestCluster cluster;
//   ASSERT_TRUE(cluster.running()) << cluster.error();
//   config.dbPath = cluster.uri();
#include <fcntl.h>
#include <glob.h>
#include <pwd.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace velmora::testing {

class PgTestCluster {
public:
    static constexpr const char* kMissing =
        "PostgreSQL server binaries (initdb, pg_ctl) not found under /usr/lib/postgresql/*/bin; "
        "scripts/setup.sh installs them";

    // The newest installed server's bin folder, if any.
    static std::optional<std::string> binFolder() {
        glob_t found{};
        std::vector<std::string> folders;
        if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0) {
            for (size_t i = 0; i < found.gl_pathc; ++i) {
                std::string initdb = found.gl_pathv[i];
                std::string folder = initdb.substr(0, initdb.size() - std::string("/initdb").size());
                if (access((folder + "/pg_ctl").c_str(), X_OK) == 0) folders.push_back(folder);
            }
        }
        globfree(&found);
        if (folders.empty()) return std::nullopt;
        // Version folders compare by number: 9.6 < 15 < 16.
        std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
            return versionOf(a) < versionOf(b);
        });
        return folders.back();
    }

    static bool available() { return binFolder().has_value(); }

    // Server settings beyond the socket; tests go without flushing to disk (they crash the
    // database on purpose but never the machine), a benchmark picks its own.
    static constexpr const char* kTestSettings = "-c fsync=off -c shared_buffers=16MB";

    explicit PgTestCluster(std::string settings = kTestSettings) : settings_(std::move(settings)) {
        std::optional<std::string> bin = binFolder();
        if (!bin) {
            error_ = kMissing;
            return;
        }
        bin_ = *bin;
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-pg-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error_ = "mkdtemp failed";
            return;
        }
        folder_ = pattern;
        if (geteuid() == 0) {
            passwd* owner = getpwnam("postgres");
            if (owner == nullptr) {
                error_ = "running as root but there is no postgres user to own the cluster";
                return;
            }
            if (chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
                error_ = "cannot hand " + folder_ + " to the postgres user";
                return;
            }
            asPostgres_ = true;
        }
        if (!runTool({bin_ + "/initdb", "-D", dataFolder(), "-U", "postgres", "-A", "trust", "-E", "UTF8",
                      "--no-locale", "--no-sync"})) {
            error_ = "initdb failed: " + log();
            return;
        }
        start();
    }

    ~PgTestCluster() {
        if (running_) runTool({bin_ + "/pg_ctl", "-D", dataFolder(), "-m", "immediate", "-w", "stop"});
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    PgTestCluster(const PgTestCluster&) = delete;
    PgTestCluster& operator=(const PgTestCluster&) = delete;

    bool running() const { return running_; }
    const std::string& error() const { return error_; }

    // A connection URI for one database of the cluster (the default one unless named).
    std::string uri(const std::string& database = "postgres") const {
        return "postgresql:///" + database + "?host=" + folder_ + "&port=" + std::to_string(kPort) + "&user=postgres";
    }

    bool start() {
        std::string options = "-c listen_addresses= -k " + folder_ + " -p " + std::to_string(kPort) +
                              " -c max_connections=120 " + settings_;
        running_ = runTool({bin_ + "/pg_ctl", "-D", dataFolder(), "-l", folder_ + "/server.log", "-o", options, "-w",
                            "-t", "60", "start"});
        if (!running_) error_ = "pg_ctl start failed: " + log();
        return running_;
    }

    // "fast" ends every session at once, as an operator's restart does.
    bool stop(const std::string& mode = "fast") {
        bool stopped = runTool({bin_ + "/pg_ctl", "-D", dataFolder(), "-m", mode, "-w", "-t", "60", "stop"});
        if (stopped) running_ = false;
        return stopped;
    }

    // What the tools and the server wrote, for a failure message.
    std::string log() const {
        std::ostringstream text;
        for (const char* name : {"/tools.log", "/server.log"}) {
            std::ifstream in(folder_ + name);
            text << in.rdbuf();
        }
        return text.str();
    }

private:
    static constexpr int kPort = 5432;

    static double versionOf(const std::string& binFolder) {
        std::string parent = std::filesystem::path(binFolder).parent_path().filename().string();
        return atof(parent.c_str());
    }

    std::string dataFolder() const { return folder_ + "/data"; }

    // Runs one of the server's tools (as the postgres user under root) and waits for it.
    bool runTool(std::vector<std::string> arguments) const {
        if (asPostgres_) arguments.insert(arguments.begin(), {"runuser", "-u", "postgres", "--"});
        std::string logFile = folder_ + "/tools.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return false;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string settings_;
    std::string bin_;
    std::string folder_;
    bool asPostgres_ = false;
    bool running_ = false;
    std::string error_;
};

}  // namespace velmora::testing
