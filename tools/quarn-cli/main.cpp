#include <iostream>
#include <new>

#include "tools/quarn-cli/cli.h"

int main(int argc, char** argv) {
  // The readers bound what they take in; memory may still run out on a small machine, and that
  // is reported, not an abort.
  try {
    quarn::cli::Args args(argv + 1, argv + argc);
    quarn::cli::Io io{std::cout, std::cerr};
    return quarn::cli::RunCli(args, io);
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "quarn-cli: out of memory\n";
    return quarn::cli::ExitUsage;
  }
}
