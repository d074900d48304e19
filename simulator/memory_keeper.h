// Keeps a simulator's program memory in a file between runs: loaded once, saved whenever it
// changed (the caller decides how often to look) and at the end.
#pragma once

#include <cstdint>
#include <string>

#include "simulator/simulator.h"

namespace quarn::simulator {

class TMemoryKeeper {
 public:
  // An empty path keeps nothing.
  TMemoryKeeper(TSimulator& simulator, std::string path);

  // Loads the file into the memory; a missing file is an empty memory. False with `error` when
  // the file is not such a file or cannot be read.
  bool Load(std::string& error);
  // Saves when the memory changed since it was loaded or last saved, creating the file's
  // folder when it is missing. A failure is answered once per distinct message (empty when
  // nothing new went wrong).
  std::string SaveIfChanged();

 private:
  std::uint64_t Generation();

  TSimulator& simulator_;
  std::string path_;
  std::uint64_t saved_ = 0;
  std::string reported_;
};

}  // namespace quarn::simulator
