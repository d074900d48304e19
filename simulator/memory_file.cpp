/*
 * Writes and reads the program memory as a text file. SaveMemoryFile writes the header, then for
 * main and then service a head line followed by one line per stored image, into path + ".new", and
 * renames that file over path. LoadMemoryFile checks the header, then reads both slots in the same
 * fixed order into local vectors through ReadSlot. It restores them into the memory only when both
 * slots parse, so a bad file leaves the memory unchanged.
 */
#include "simulator/memory_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "simulator/simulator_texts.h"

namespace quarn::simulator {
namespace {

constexpr std::string_view kHeader = "klem-sim program memory 1";
// Save indexes this by the slot's integer value, while Load uses positions 0 and 1 and restores
// them as Main and Service.
constexpr const char* kSlotNames[] = {"main", "service"};
// More lines than any model holds: a file that claims more is not ours.
constexpr std::size_t kLineLimit = 65536;

// Each word becomes " %04X", six characters with the terminator, which fits the buffer; the
// leading space separates it from the index.
std::string Words(const program_model::InstructionImage& image) {
  std::string text;
  char word[8];
  for (int i = 0; i < program_model::kImageWords; ++i) {
    std::snprintf(word, sizeof word, " %04X", program_model::ImageWord(image, i));
    text += word;
  }
  return text;
}

// The head line must read "name count flag", with the expected name, count at most kLineLimit and
// flag 0 or 1. Lines may come in any order, and a repeated index overwrites the earlier one.
// Reading stops at the first line that does not start with a number, which is rewound for the next
// call, or at the end of the file.
bool ReadSlot(std::istream& in, std::string_view name,
              std::vector<std::optional<program_model::InstructionImage>>& lines, bool& protect) {
  std::string line;
  if (!std::getline(in, line)) return false;
  std::istringstream head(line);
  std::string word;
  std::size_t count = 0;
  int flag = 0;
  if (!(head >> word >> count >> flag) || word != name || count > kLineLimit || flag < 0 ||
      flag > 1) {
    return false;
  }
  protect = flag == 1;
  lines.assign(count, std::nullopt);
  std::streampos before = in.tellg();
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::size_t index = 0;
    if (!(row >> index)) {
      in.clear();
      in.seekg(before);  // the next program's head
      return true;
    }
    if (index >= count) return false;
    program_model::InstructionImage image{};
    for (int i = 0; i < program_model::kImageWords; ++i) {
      unsigned value = 0;
      // Each of the kImageWords words must be present and fit 16 bits; a short or oversized row
      // rejects the whole file.
      if (!(row >> std::hex >> value >> std::dec) || value > 0xFFFF) return false;
      program_model::SetImageWord(image, i, static_cast<std::uint16_t>(value));
    }
    lines[index] = image;
    before = in.tellg();
  }
  return true;
}

}  // namespace

// A program that is not readable is written with flag 1. The inner scope closes the stream before
// the rename.
bool SaveMemoryFile(const TProgramMemory& memory, const std::string& path, std::string& error) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << kHeader << '\n';
    for (const TProgramSlot slot : {TProgramSlot::Main, TProgramSlot::Service}) {
      const auto& lines = memory.Lines(slot);
      out << kSlotNames[static_cast<int>(slot)] << ' ' << lines.size() << ' '
          << (memory.Readable(slot) ? 0 : 1) << '\n';
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]) out << i << Words(*lines[i]) << '\n';
      }
    }
    // Flushing before the check makes a failed write show up here, before the rename could replace
    // the old file.
    out.flush();
    if (!out) {
      error = std::string(texts::kCannotWriteMemory) + path;
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::string(texts::kCannotWriteMemory) + path + " (" + std::strerror(errno) + ")";
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool LoadMemoryFile(TProgramMemory& memory, const std::string& path, bool& missing,
                    std::string& error) {
  std::error_code code;
  // The error_code form of exists returns false on failure, so a path that cannot be checked is
  // treated as missing.
  missing = !std::filesystem::exists(path, code);
  if (missing) return false;
  std::ifstream in(path);
  std::string header;
  if (!in || !std::getline(in, header) || header != kHeader) {
    error = std::string(texts::kNotAMemoryFile) + path;
    return false;
  }
  std::vector<std::optional<program_model::InstructionImage>> programs[2];
  bool protect[2] = {false, false};
  for (int slot = 0; slot < 2; ++slot) {
    if (!ReadSlot(in, kSlotNames[slot], programs[slot], protect[slot])) {
      error = std::string(texts::kNotAMemoryFile) + path;
      return false;
    }
  }
  memory.Restore(TProgramSlot::Main, std::move(programs[0]), protect[0]);
  memory.Restore(TProgramSlot::Service, std::move(programs[1]), protect[1]);
  return true;
}

}  // namespace quarn::simulator
