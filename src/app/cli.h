#pragma once

namespace fps {

// The fpsgame command line; returns the process exit code.
int run_cli(int argc, char** argv);

}  // namespace fps
