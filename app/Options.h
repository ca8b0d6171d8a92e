#pragma once
#include "app/Play.h"

namespace bombtrail {

// Reads the command line into `options`. False when the run should not go on:
// `exitCode` is then 0 after --help and 1 after a message naming the bad option.
bool ParseOptions(int argc, char** argv, RunOptions& options, int& exitCode);

}  // namespace bombtrail
