// velmora-server: the game service on its own. Runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "server/cli_options.h"
#include "server/config_file.h"
#include "server/game_server.h"
#include "server/pg_backend_install.h"
#include "server/server_log.h"

namespace {

constexpr int kExitBadArgument = 2;
constexpr int kExitCannotStart = 1;

}  // namespace

int main(int argc, char** argv) {
    using namespace velmora::server;
    installPostgresBackend();
    ConfigArguments arguments = ConfigFile::expand(std::vector<std::string>(argv + 1, argv + argc));
    if (arguments.error) {
        std::cerr << "velmora-server: " << *arguments.error << '\n';
        return kExitBadArgument;
    }
    CliResult options = CliOptions::parse(arguments.arguments);
    if (options.error) {
        std::cerr << "velmora-server: " << *options.error << '\n' << CliOptions::usage();
        return kExitBadArgument;
    }
    if (options.showVersion) {
        std::cout << "velmora-server " << VELMORA_VERSION << '\n';
        return 0;
    }
    if (options.showHelp) {
        std::cout << CliOptions::usage();
        return 0;
    }
    // Block the stop signals before any thread starts, so every thread inherits the mask
    // and sigwait below is the one place they arrive.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    GameServer server;
    if (!server.start(options.config)) {
        ServerLog::error("cannot start: " + server.lastError());
        return kExitCannotStart;
    }
    // The first line on stdout names the address, so a script that asked for port 0 can read it.
    std::cout << "velmora-server listening on " << server.baseUrl() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    ServerLog::info("stopping on signal " + std::to_string(received));
    server.stop();
    return 0;
}
