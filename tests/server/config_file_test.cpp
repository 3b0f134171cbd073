// The service's config file: each setting becomes the command-line option of its name, so it
// gets the same checks, and a flag given at start-up overrides the file.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "child_server.h"
#include "server/cli_options.h"
#include "server/config_file.h"
#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

// These tests follow a setting from text to effect. ConfigFile::parse turns lines into option
// arguments, ConfigFile::expand replaces a --config flag with what its file holds, and
// CliOptions::parse checks the combined list, so a fault can surface in the file step or the
// option step. The last tests start the real binary and judge it by its exit code, its output and
// the files it leaves. Tests that need a file write it to a temporary folder first.
void writeFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// Arguments come out in the order of the lines. The input varies the layout on purpose: blank and
// comment lines, leading spaces, no spaces around the equals sign, a trailing comment, and a final
// CRLF whose carriage return must not stay on "yes". A switch yields its flag alone, with no value
// after it.
TEST(ConfigFile, EverySettingBecomesItsOption) {
    ConfigArguments r = ConfigFile::parse(
        "# the service\n"
        "\n"
        "port = 9000\n"
        "  bind=0.0.0.0   # every address\n"
        "db = /var/lib/velmora/velmora-server.db\n"
        "latest-version = 1.2.3\n"
        "packages = /srv/packages\n"
        "threads = 8\n"
        "log-requests = yes\r\n",
        "test.conf");
    // The message after << is evaluated only when the assertion fails, so the optional is
    // dereferenced only when it holds an error.
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.arguments, (std::vector<std::string>{"--port", "9000", "--bind", "0.0.0.0", "--db",
                                                     "/var/lib/velmora/velmora-server.db", "--latest-version",
                                                     "1.2.3", "--packages", "/srv/packages", "--threads", "8",
                                                     "--log-requests"}));
    // A switch that is off adds nothing.
    for (const char* off : {"no", "false", "off", "0"}) {
        ConfigArguments quiet = ConfigFile::parse(std::string("log-requests = ") + off + "\n", "test.conf");
        ASSERT_FALSE(quiet.error) << *quiet.error;
        EXPECT_TRUE(quiet.arguments.empty()) << off;
    }
}

TEST(ConfigFile, WrongLinesAreNamedByFileAndLine) {
    struct Case {
        std::string text;
        std::string named;
    };
    const std::vector<Case> cases = {
        {"port 8080\n", "line 1: expected name = value"},
        {"# fine\nverbose = yes\n", "line 2: unknown setting 'verbose'"},
        {"--port = 8080\n", "unknown setting '--port'"},
        {"port = 1\nport = 2\n", "line 2: 'port' is set twice"},
        {"db =\n", "'db' needs a value"},
        {"log-requests = maybe\n", "'log-requests' must be yes or no"},
        {"config = /etc/other.conf\n", "unknown setting 'config'"},  // no file pulls in another
    };
    for (const Case& c : cases) {
        ConfigArguments r = ConfigFile::parse(c.text, "test.conf");
        // The assertion ends the test when there is no error, which keeps the dereferences below
        // from reading an empty optional.
        ASSERT_TRUE(r.error) << c.text;
        EXPECT_NE(r.error->find("test.conf"), std::string::npos) << *r.error;
        EXPECT_NE(r.error->find(c.named), std::string::npos) << *r.error;
    }
}

TEST(ConfigFile, FlagsOverrideTheFile) {
    TempFolder folder;
    const std::string path = (folder.path() / "velmora-server.conf").string();
    writeFile(path, "port = 9000\ndb = /var/lib/velmora/velmora-server.db\nthreads = 4\n");
    // Flags stand on both sides of --config, so the file has to lose whatever the position: its
    // port 9000 gives way to 0 and its threads 4 to 2.
    ConfigArguments expanded = ConfigFile::expand({"--port", "0", "--config", path, "--threads", "2"});
    ASSERT_FALSE(expanded.error) << *expanded.error;
    CliResult r = CliOptions::parse(expanded.arguments);
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.config.port, 0) << "a flag before --config still wins";
    EXPECT_EQ(r.config.threads, 2u);
    EXPECT_EQ(r.config.dbPath, "/var/lib/velmora/velmora-server.db") << "what no flag sets comes from the file";
    // A bad value in the file gets the command line's own check.
    writeFile(path, "port = 70000\n");
    // Opening the stream again truncated the file, so port is its only setting now. 70000 is above
    // 65535, the highest port, and the error names the option rather than the file's line.
    CliResult bad = CliOptions::parse(ConfigFile::expand({"--config", path}).arguments);
    ASSERT_TRUE(bad.error);
    EXPECT_NE(bad.error->find("--port"), std::string::npos) << *bad.error;
}

TEST(ConfigFile, APostgresUriKeepsItsEqualsSignsAndAmpersands) {
    const std::string uri = "postgresql://svc@db.internal:6432/velmora?sslmode=require&options=-c%20lock_timeout%3D2000";
    // Only the first equals sign separates name from value; the ones in "sslmode=require" and
    // "options=-c" belong to the URI. The comment and the spaces before it are dropped.
    ConfigArguments r = ConfigFile::parse("db = " + uri + "  # shared by every server\n", "velmora-server.conf");
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.arguments, (std::vector<std::string>{"--db", uri}));
    CliResult cli = CliOptions::parse(r.arguments);
    ASSERT_FALSE(cli.error) << *cli.error;
    EXPECT_EQ(cli.config.dbPath, uri);
}

TEST(ConfigFile, WithoutConfigTheArgumentsStayAsTheyAre) {
    const std::vector<std::string> arguments = {"--port", "0", "--log-requests"};
    // With no --config present, expand hands back the same arguments in the same order and reports
    // no error.
    ConfigArguments r = ConfigFile::expand(arguments);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.arguments, arguments);
}

TEST(ConfigFile, UnreadableOrRepeatedConfigIsRefused) {
    TempFolder folder;
    const std::string path = (folder.path() / "a.conf").string();
    writeFile(path, "port = 0\n");
    // Besides paths that cannot be read, a --config with no value, with an empty one, or given
    // twice is an error, even when both name the same good file.
    const std::vector<std::vector<std::string>> cases = {
        {"--config", (folder.path() / "missing.conf").string()},
        {"--config", folder.path().string()},  // a folder, not a file
        {"--config"},
        {"--config", ""},
        {"--config", path, "--config", path},
    };
    for (const auto& arguments : cases) {
        ConfigArguments r = ConfigFile::expand(arguments);
        EXPECT_TRUE(r.error) << arguments.size();
    }
    // A huge file (a database named by mistake) is refused rather than read.
    writeFile(path, std::string(100 * 1024, '#'));
    // The 102400 bytes are one long comment line, which has no setting to object to, so the
    // refusal can come only from the size limit.
    ConfigArguments huge = ConfigFile::expand({"--config", path});
    ASSERT_TRUE(huge.error);
    EXPECT_NE(huge.error->find("64 KiB"), std::string::npos) << *huge.error;
}

TEST(ServerProcess, StartsFromItsConfigFileWithFlagsOnTop) {
    TempFolder folder;
    const std::filesystem::path config = folder.path() / "velmora-server.conf";
    writeFile(config, "port = 0\ndb = " + (folder.path() / "from_file.db").string() + "\nthreads = 2\n");
    // The two database paths differ so that the file left on disk shows which setting won.
    ChildServer child({"--config", config.string(), "--db", (folder.path() / "from_flag.db").string()});
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.port()) << "the port of the file (0: any free one) was used";
    // The signal is sent only after a port was obtained, so it reaches a service that is already
    // running.
    child.signal(SIGTERM);
    EXPECT_EQ(child.waitExit(), 0) << "SIGTERM is a clean stop";
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "from_flag.db"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "from_file.db"));
}

TEST(ServerProcess, WrongConfigLineExitsWithTwo) {
    TempFolder folder;
    const std::filesystem::path config = folder.path() / "velmora-server.conf";
    // The misspelt "prot" is an unknown setting. Exit code 2 sets this apart from the 1 that a
    // damaged database gives.
    writeFile(config, "port = 0\nprot = 8080\n");
    ChildServer child({"--config", config.string()});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.waitExit(), 2);
}

TEST(ServerProcess, VersionIsPrintedWithoutStarting) {
    ChildServer child({"--version", "--port", "0"});
    ASSERT_TRUE(child.started());
    std::optional<std::string> line = child.firstLine();
    ASSERT_TRUE(line);
    // regex_match has to cover the whole line, so extra text around the three-part version fails.
    // The exit code of 0 then comes without any signal, although a port was given.
    EXPECT_TRUE(std::regex_match(*line, std::regex(R"(velmora-server \d+\.\d+\.\d+)"))) << *line;
    EXPECT_EQ(child.waitExit(), 0);
}

}  // namespace
}  // namespace velmora::server::testing
