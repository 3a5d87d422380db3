/*
 * Passes the process arguments to fps::run_cli and returns its exit code.
 */
#include "app/cli.h"

int main(int argc, char** argv) {
    return fps::run_cli(argc, argv);
}
