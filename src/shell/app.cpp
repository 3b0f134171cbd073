/*
 * Turns the process arguments into an exit code: a refused command line goes to stderr, help goes
 * to stdout with code 0, and otherwise the runtime is initialised, started and run, in that order.
 */
#include "shell/app.h"

#include <cstdio>

#include "shell/command_line.h"
#include "shell/game_runtime.h"

namespace velmora {

int runApp(int argc, char** argv) {
    shell::CommandLineResult parsed = shell::parseCommandLine(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return shell::kUsageExitCode;
    }
    if (parsed.helpRequested) {
        std::fputs(shell::usageText().c_str(), stdout);
        return 0;
    }
    shell::GameRuntime runtime(parsed.options);
    std::string error;
    if (!runtime.init(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return runtime.initExitCode();
    }
    runtime.start();
    return runtime.run();
}

}  // namespace velmora
