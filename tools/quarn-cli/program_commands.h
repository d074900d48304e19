// The program-model commands: Clean up of an IL file, one line parsed to its image, stored words
// decoded back to IL, and the instruction catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/quarn-cli/cli.h"

namespace quarn::cli {

struct CheckOptions {
  bool Comment = false;  // wrong lines become comment lines instead of going
  std::string File;
};
// The program as Clean up leaves it. Wrong lines are part of the result, not a failure of the
// command, so a run that read the file answers 0.
int RunCheck(const CheckOptions& options, Io& io);

struct ParseOptions {
  std::string Line;
};
// The line's check code, and for a valid line its 21 image words.
int RunParse(const ParseOptions& options, Io& io);

struct DecodeOptions {
  std::vector<std::uint16_t> Words;
};
// The words of one stored instruction, as the program download reads them, as an IL line.
int RunDecode(const DecodeOptions& options, Io& io);

struct CatalogueOptions {};
int RunCatalogue(const CatalogueOptions& options, Io& io);

}  // namespace quarn::cli
