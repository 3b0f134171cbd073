#pragma once

namespace velmora {
// Parses the command line, builds the platform and the game, and runs the frame loop.
int runApp(int argc, char** argv);
}
