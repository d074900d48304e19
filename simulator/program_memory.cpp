/*
 * Implements the program-memory requests. Each write-side request first asks its Check method, so
 * a refused request changes nothing, and a served erase or store keeps the memory busy for the
 * configured time. Store keeps a line only when its number is within the slot's highest line and
 * its words decode; otherwise it records the slot's ROM error but still answers None. StartPacket
 * copies up to one packet of stored words into sector_, which SectorWord then hands out one
 * register at a time. Erase, a kept store, Protect, Load and Restore each advance generation_.
 */
#include "simulator/program_memory.h"

#include <algorithm>

namespace quarn::simulator {
namespace {

// Whether the image stands for an instruction of the catalogue, judged the way a download
// would judge the line: by decoding its stored words.
bool DecodesToInstruction(const program_model::InstructionImage& image) {
  // The image goes through the same encode-then-decode path as a downloaded program, so an image
  // the catalogue cannot decode is refused here rather than stored.
  const std::vector<std::uint16_t> words = program_model::ImageToStoredWords(image);
  return program_model::DecodeProgramWords(program_model::WordsToBytes(words)).Success;
}

}  // namespace

// sector_ is sized once to the whole 0xF401-0xF4FF window and reused by every packet.
TProgramMemory::TProgramMemory(const TProgramLimits& limits, std::chrono::milliseconds busyTime)
    : limits_(limits), busy_time_(busyTime), sector_(kSectorRegisters, 0) {}

int TProgramMemory::HighestLine(TProgramSlot slot) const {
  return slot == TProgramSlot::Main ? limits_.HighestMainLine : limits_.HighestServiceLine;
}

TException TProgramMemory::SetWriteMode(bool write, bool running) {
  // Only entering write mode is refused while running; leaving it is always accepted.
  if (write && running) return TException::SlaveDeviceFailure;
  write_mode_ = write;
  return TException::None;
}

TException TProgramMemory::CheckWrite(bool running, TProgramClock::time_point now) const {
  // Failure is checked before busy, so while running or outside write mode the answer is exception
  // 04 even during busy time.
  if (running || !write_mode_) return TException::SlaveDeviceFailure;
  if (Busy(now)) return TException::SlaveDeviceBusy;
  return TException::None;
}

TException TProgramMemory::CheckProtect(bool running) const {
  return running ? TException::SlaveDeviceFailure : TException::None;
}

TException TProgramMemory::CheckPacket(TProgramClock::time_point now) const {
  if (!Readable(slot_)) return TException::SlaveDeviceFailure;
  if (Busy(now)) return TException::SlaveDeviceBusy;
  return TException::None;
}

TException TProgramMemory::Erase(bool running, TProgramClock::time_point now) {
  if (const TException refused = CheckWrite(running, now); refused != TException::None) {
    return refused;
  }
  // Resetting the whole TProgram clears both the lines and Protected; this is how an erase lifts
  // read protection.
  Program(slot_) = {};
  ++generation_;
  rom_error_ = 0;
  busy_until_ = now + busy_time_;
  return TException::None;
}

TException TProgramMemory::Store(const program_model::InstructionImage& image, bool running,
                                 TProgramClock::time_point now) {
  if (const TException refused = CheckWrite(running, now); refused != TException::None) {
    return refused;
  }
  // busy_until_ is set before the line checks, so a rejected store also makes the memory busy.
  busy_until_ = now + busy_time_;
  if (line_number_ > HighestLine(slot_) || !DecodesToInstruction(image)) {
    rom_error_ = slot_ == TProgramSlot::Main ? kRomErrorWriteMain : kRomErrorWriteService;
    return TException::None;
  }
  auto& lines = Program(slot_).Lines;
  if (lines.size() <= line_number_) lines.resize(std::size_t{line_number_} + 1);
  lines[line_number_] = image;
  ++generation_;
  rom_error_ = 0;
  return TException::None;
}

TException TProgramMemory::Protect(TProgramSlot slot, bool running) {
  if (const TException refused = CheckProtect(running); refused != TException::None) return refused;
  // Protect uses its own slot argument, not the selected slot_; only Erase, Load or Restore of
  // that slot clear the flag again.
  Program(slot).Protected = true;
  ++generation_;
  return TException::None;
}

bool TProgramMemory::IsEnd(const program_model::InstructionImage& image) const {
  // END is recognised by the image's first word alone.
  return program_model::ImageWord(image, 0) == limits_.EndApi;
}

TException TProgramMemory::StartPacket(TProgramClock::time_point now) {
  if (const TException refused = CheckPacket(now); refused != TException::None) return refused;
  // Zeroing the whole sector first makes registers past this packet's lines read 0 instead of the
  // previous packet's words.
  std::fill(sector_.begin(), sector_.end(), 0);
  packet_lines_ = 0;
  const auto& lines = Program(slot_).Lines;
  // With 255 sector registers and 17 words per line, 255 / 17 = 15 lines fit, so a quantity of 20
  // yields at most 15 lines; words is kept at least 1 so the division is defined.
  const auto words = static_cast<std::size_t>(std::max(1, limits_.StoredWords));
  const std::size_t fits = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(0, limits_.PacketLines)), kSectorRegisters / words);
  const std::size_t wanted = std::min<std::size_t>(packet_quantity_, fits);
  for (std::size_t i = 0; i < wanted; ++i) {
    const std::size_t line = std::size_t{line_number_} + i;
    // A start line at or beyond the program's length copies nothing, leaving packet_lines_ at 0.
    if (line >= lines.size()) break;
    // A never-stored line inside the program is copied as erased words and still counts; an END
    // line is counted before the packet ends.
    const std::vector<std::uint16_t> stored = StoredWords(slot_, line);
    std::copy_n(stored.begin(), std::min(words, stored.size()),
                sector_.begin() + static_cast<std::ptrdiff_t>(i * words));
    ++packet_lines_;
    if (lines[line] && IsEnd(*lines[line])) break;
  }
  return TException::None;
}

TException TProgramMemory::SectorWord(std::size_t offset, std::uint16_t& word) const {
  if (!Readable(slot_)) return TException::SlaveDeviceFailure;
  // Protection is checked against the slot selected at the time of each read, not at packet start;
  // offsets past the sector read 0 instead of being refused.
  word = offset < sector_.size() ? sector_[offset] : 0;
  return TException::None;
}

void TProgramMemory::Load(TProgramSlot slot, std::vector<program_model::InstructionImage> lines) {
  TProgram& program = Program(slot);
  // Unlike Restore, Load always clears protection and makes every line a stored line.
  program = {};
  program.Lines.assign(lines.begin(), lines.end());
  ++generation_;
}

void TProgramMemory::Restore(TProgramSlot slot,
                             std::vector<std::optional<program_model::InstructionImage>> lines,
                             bool protectedProgram) {
  TProgram& program = Program(slot);
  program.Lines = std::move(lines);
  program.Protected = protectedProgram;
  ++generation_;
}

std::vector<std::uint16_t> TProgramMemory::StoredWords(TProgramSlot slot, std::size_t line) const {
  const auto& lines = Program(slot).Lines;
  const auto words = static_cast<std::size_t>(std::max(1, limits_.StoredWords));
  // The result is always exactly `words` long: a missing line gives that many 0xFFFF words, a
  // short image is padded with 0 and a long one cut.
  if (line >= lines.size() || !lines[line]) return std::vector<std::uint16_t>(words, kErasedWord);
  std::vector<std::uint16_t> stored = program_model::ImageToStoredWords(*lines[line]);
  stored.resize(words, 0);
  return stored;
}

}  // namespace quarn::simulator
