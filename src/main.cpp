// The velmora binary only wires things up; the game lives in the libraries.
#include "shell/app.h"

int main(int argc, char** argv) { return velmora::runApp(argc, argv); }
