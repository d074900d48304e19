/*
 * Turns the stored lines of a program into compiled codes for execution. The first image word of
 * each line is an API number, which a table built once from the catalogue's mnemonics maps to a
 * family; the P and D variants, which differ only in bits 11 and 12, fold onto their plain member.
 * TDecoder walks the lines in order and keeps the current line in index_, so Refuse and Label can
 * record where they are. Each line's operands go into one shared operand vector, which a code
 * reaches through First and Count. The first prescan refusal stops the walk, but an operand error
 * only turns its own code into Fault, keeping the first such error. Labels record the first line
 * of each P number and of each interruption kind.
 */
#include "simulator/engine/program_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "program_model/catalogue.h"
#include "simulator/engine/operand_memory.h"

namespace quarn::simulator::engine {
namespace {

using program_model::ImageWord;
using program_model::SlotBase;
using program_model::TInstructions;

// One row per family of the catalogue: its plain member's mnemonic names it; the P and D
// members share its API number once bits 11 and 12 are cleared.
struct TFamily {
  std::string_view Mnemonic;
  TOp Op;
  // Compare only matters for the LdCompare, AndCompare and OrCompare rows; every other row keeps
  // Equal, and Decode copies it into Aux for every code anyway.
  TCompare Compare = TCompare::Equal;
};

// A row's position is what the family table stores, as an int16. When two mnemonics reduce to the
// same base API, the later row wins, because the table loop overwrites the earlier entry.
constexpr TFamily kFamilies[] = {
    {"LD", TOp::Ld},
    {"LDI", TOp::Ldi},
    {"AND", TOp::And},
    {"ANI", TOp::Ani},
    {"OR", TOp::Or},
    {"ORI", TOp::Ori},
    {"LDP", TOp::Ldp},
    {"LDF", TOp::Ldf},
    {"ANDP", TOp::Andp},
    {"ANDF", TOp::Andf},
    {"ORP", TOp::Orp},
    {"ORF", TOp::Orf},
    {"TMR", TOp::Tmr},
    {"CNT", TOp::Cnt},
    {"INV", TOp::Inv},
    {"ANB", TOp::Anb},
    {"ORB", TOp::Orb},
    {"MPS", TOp::Mps},
    {"MRD", TOp::Mrd},
    {"MPP", TOp::Mpp},
    {"SET", TOp::Set},
    {"RST", TOp::Rst},
    {"OUT", TOp::Out},
    {"CJ", TOp::Cj},
    {"CALL", TOp::Call},
    {"SRET", TOp::Sret},
    {"IRET", TOp::Iret},
    {"EI", TOp::Ei},
    {"DI", TOp::Di},
    {"FEND", TOp::Fend},
    {"FOR", TOp::For},
    {"NEXT", TOp::Next},
    {"NOP", TOp::Nop},
    {"P", TOp::LabelP},
    {"I", TOp::LabelI},
    {"END", TOp::End},
    {"CMP", TOp::Cmp},
    {"ZCP", TOp::Zcp},
    {"MOV", TOp::Mov},
    {"BMOV", TOp::Bmov},
    {"FMOV", TOp::Fmov},
    {"XCH", TOp::Xch},
    {"ADD", TOp::Add},
    {"SUB", TOp::Sub},
    {"MUL", TOp::Mul},
    {"DIV", TOp::Div},
    {"MOD", TOp::Mod},
    {"INC", TOp::Inc},
    {"DEC", TOp::Dec},
    {"WAND", TOp::Wand},
    {"WOR", TOp::Wor},
    {"WXOR", TOp::Wxor},
    {"NEG", TOp::Neg},
    {"ABS", TOp::Abs},
    {"SQR", TOp::Sqr},
    {"POW", TOp::Pow},
    {"ROR", TOp::Ror},
    {"ROL", TOp::Rol},
    {"ZRST", TOp::Zrst},
    {"DECO", TOp::Deco},
    {"ENCO", TOp::Enco},
    {"SUM", TOp::Sum},
    {"BON", TOp::Bon},
    {"FLT", TOp::Flt},
    {"INT", TOp::Int},
    {"DECMP", TOp::Decmp},
    {"DEZCP", TOp::Dezcp},
    {"DEADD", TOp::Deadd},
    {"DESUB", TOp::Desub},
    {"DEMUL", TOp::Demul},
    {"DEDIV", TOp::Dediv},
    {"DESQR", TOp::Desqr},
    {"DEPOW", TOp::Depow},
    {"TRD", TOp::Trd},
    {"TWR", TOp::Twr},
    {"DRD", TOp::Drd},
    {"DWR", TOp::Dwr},
    {"PWM", TOp::Pwm},
    {"SPIN", TOp::Spin},
    {"TORQUE", TOp::Torque},
    {"HSTOP", TOp::Hstop},
    {"HHIZ", TOp::Hhiz},
    {"SSTOP", TOp::Sstop},
    {"SHIZ", TOp::Shiz},
    {"LD=", TOp::LdCompare, TCompare::Equal},
    {"LD>", TOp::LdCompare, TCompare::Greater},
    {"LD<", TOp::LdCompare, TCompare::Less},
    {"LD<>", TOp::LdCompare, TCompare::NotEqual},
    {"LD<=", TOp::LdCompare, TCompare::LessEqual},
    {"LD>=", TOp::LdCompare, TCompare::GreaterEqual},
    {"LD&", TOp::LdCompare, TCompare::And},
    {"LD|", TOp::LdCompare, TCompare::Or},
    {"LD^", TOp::LdCompare, TCompare::Xor},
    {"AND=", TOp::AndCompare, TCompare::Equal},
    {"AND>", TOp::AndCompare, TCompare::Greater},
    {"AND<", TOp::AndCompare, TCompare::Less},
    {"AND<>", TOp::AndCompare, TCompare::NotEqual},
    {"AND<=", TOp::AndCompare, TCompare::LessEqual},
    {"AND>=", TOp::AndCompare, TCompare::GreaterEqual},
    {"AND&", TOp::AndCompare, TCompare::And},
    {"AND|", TOp::AndCompare, TCompare::Or},
    {"AND^", TOp::AndCompare, TCompare::Xor},
    {"OR=", TOp::OrCompare, TCompare::Equal},
    {"OR>", TOp::OrCompare, TCompare::Greater},
    {"OR<", TOp::OrCompare, TCompare::Less},
    {"OR<>", TOp::OrCompare, TCompare::NotEqual},
    {"OR<=", TOp::OrCompare, TCompare::LessEqual},
    {"OR>=", TOp::OrCompare, TCompare::GreaterEqual},
    {"OR&", TOp::OrCompare, TCompare::And},
    {"OR|", TOp::OrCompare, TCompare::Or},
    {"OR^", TOp::OrCompare, TCompare::Xor},
};

// Clears bits 11 and 12, so the plain, P and D members of a family index the same entry; for
// example, 0x1805 & ~0x1800 gives 0x0005.
constexpr std::uint16_t BaseApi(std::uint16_t api) {
  return static_cast<std::uint16_t>(api & ~0x1800U);
}

// These contacts carry their own edge, so Decode never adds kFlagPulse to them even when the
// catalogue marks them impulse. They still receive an edge slot.
bool IsEdgeContact(TOp op) {
  return op == TOp::Ldp || op == TOp::Ldf || op == TOp::Andp || op == TOp::Andf || op == TOp::Orp ||
         op == TOp::Orf;
}

// The code an instruction raises when an operand's kind is not one its slot takes.
TErrorCode KindError(TOp op, int slot, std::uint8_t kind) {
  // The slot is 1-based, as Operand passes it. For example, MOV with a wrong kind in slot 2 gives
  // kMoveDestination but gives kOperandType in slot 1, and SET picks its code from the refused
  // kind. Any operation not listed here falls to kOperandType.
  switch (op) {
    case TOp::Out:
      return kOutOperand;
    case TOp::Set:
      switch (kind) {
        case kKindC:
          return kSetOnC;
        case kKindT:
          return kSetOnT;
        case kKindD:
          return kSetOnD;
        case kKindA:
          return kSetOnA;
        case kKindB:
          return kSetOnB;
        default:
          return kSetRstOperand;
      }
    case TOp::Rst:
      return kSetRstOperand;
    case TOp::Tmr:
      return slot == 1 ? kTmrOperand : kOperandType;
    case TOp::Cnt:
      return slot == 1 ? kCntOperand : kOperandType;
    case TOp::Cj:
      return kCjOperandType;
    case TOp::Call:
      return kCallOperandType;
    case TOp::Inc:
    case TOp::Dec:
      return kIncDecOperand;
    case TOp::Add:
    case TOp::Sub:
    case TOp::Mul:
    case TOp::Div:
    case TOp::Mod:
    case TOp::Wand:
    case TOp::Wor:
    case TOp::Wxor:
      return slot == 3 ? kArithDestination : kOperandType;
    case TOp::Neg:
    case TOp::Abs:
      return kNegAbsOperand;
    case TOp::Cmp:
      return slot == 3 ? kCmpDestination : kOperandType;
    case TOp::Zcp:
      return slot == 4 ? kZcpDestination : kOperandType;
    case TOp::Mov:
    case TOp::Bmov:
    case TOp::Fmov:
      return slot == 2 ? kMoveDestination : kOperandType;
    case TOp::Xch:
      return slot == 1 ? kXchFirst : kXchSecond;
    case TOp::Ror:
    case TOp::Rol:
      return slot == 1 ? kRotateOperand : kOperandType;
    case TOp::Zrst:
      return kZrstOperand;
    case TOp::Deco:
      return slot == 2 ? kDecoDestination : kOperandType;
    case TOp::Enco:
      return slot == 2 ? kEncoDestination : kOperandType;
    case TOp::Sum:
      return slot == 2 ? kSumDestination : kOperandType;
    case TOp::Bon:
      return slot == 2 ? kBonDestination : kOperandType;
    case TOp::Sqr:
      return slot == 2 ? kSqrDestination : kOperandType;
    case TOp::Pow:
      return slot == 3 ? kPowDestination : kOperandType;
    case TOp::Flt:
      return slot == 2 ? kFltDestination : kOperandType;
    case TOp::Int:
      return slot == 2 ? kIntDestination : kOperandType;
    case TOp::Pwm:
      return slot == 3 ? kPwmOperand : kOperandType;
    case TOp::Decmp:
      // Every slot after the second gets the third code, and the float arithmetic cases below work
      // the same way.
      return slot == 1 ? kDecmpFirst : slot == 2 ? kDecmpSecond : kDecmpThird;
    case TOp::Dezcp:
      return slot == 1 ? kDezcpFirst : slot == 2 ? kDezcpSecond : kDezcpThird;
    case TOp::Deadd:
    case TOp::Desub:
    case TOp::Demul:
    case TOp::Dediv:
    case TOp::Depow:
      return slot == 1 ? kFloatFirst : slot == 2 ? kFloatSecond : kFloatThird;
    case TOp::Desqr:
      return slot == 1 ? kDesqrFirst : kDesqrSecond;
    case TOp::Trd:
    case TOp::Drd:
      return kTrdOperand;
    case TOp::Twr:
    case TOp::Dwr:
      return kTwrOperand;
    default:
      return kOperandType;
  }
}

// The family of every base API number, found once.
const std::array<std::int16_t, 0x10000>& FamilyTable() {
  // A function-local static, so the table is built on the first call only. Its 65536 entries cover
  // every possible 16-bit API, and -1 marks a number that belongs to no family.
  static const std::array<std::int16_t, 0x10000> table = [] {
    std::array<std::int16_t, 0x10000> built{};
    built.fill(-1);
    for (std::size_t i = 0; i < std::size(kFamilies); ++i) {
      built[BaseApi(program_model::ApiNumberOfMnemonic(kFamilies[i].Mnemonic))] =
          static_cast<std::int16_t>(i);
    }
    return built;
  }();
  return table;
}

// The exact API must be in the catalogue, where an entry with ApiNumber 0 counts as absent. This
// check is needed because the table, keyed by the base number, would otherwise accept a variant
// the catalogue does not list.
const TFamily* FamilyOf(std::uint16_t api) {
  if (program_model::CatalogueEntryByApi(api).ApiNumber == 0) return nullptr;
  const std::int16_t family = FamilyTable()[BaseApi(api)];
  return family < 0 ? nullptr : &kFamilies[static_cast<std::size_t>(family)];
}

class TDecoder {
 public:
  // Filling with kNoTarget lets Label see the first occurrence of a label, so only that first
  // occurrence is kept. The span is held, not copied, so the lines must outlive the decoder.
  explicit TDecoder(std::span<const TStoredLine> lines) : lines_(lines) {
    result_.Program.Pointers.fill(kNoTarget);
    result_.Program.External.fill(kNoTarget);
  }

  // Each line that decodes pushes exactly one code, hence the reserve of one code per line. Run
  // moves result_ out, so it is meant to be called once per decoder.
  TDecodeResult Run() {
    TCompiledProgram& program = result_.Program;
    program.Codes.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      index_ = static_cast<std::uint32_t>(i);
      // A refusal returns the program built so far, with Error and ErrorIndex set, so callers must
      // check Error before using Program.
      if (!Decode(lines_[i])) return std::move(result_);
    }
    return std::move(result_);
  }

 private:
  // Always returns false, so a caller can return its result directly; ErrorIndex is the line being
  // decoded.
  bool Refuse(TErrorCode code) {
    result_.Error = code;
    result_.ErrorIndex = index_;
    return false;
  }

  bool Decode(const TStoredLine& line) {
    // A never-written line inside the program is refused with the same code as an unknown
    // instruction.
    if (!line) return Refuse(kPrescanUnknown);
    const std::uint16_t api = ImageWord(*line, 0);
    const TFamily* family = FamilyOf(api);
    if (family == nullptr) return Refuse(kPrescanUnknown);
    const TInstructions& entry = program_model::CatalogueEntryByApi(api);
    TCode code;
    code.Op = family->Op;
    code.Aux = static_cast<std::uint8_t>(family->Compare);
    if (entry.Is32Bit) code.Flags |= kFlagWide;
    if (entry.Impulse && !IsEdgeContact(code.Op)) code.Flags |= kFlagPulse;
    // First is the operand count before this code's operands are pushed, so each code's operands
    // sit contiguously from First.
    code.First = static_cast<std::uint32_t>(result_.Program.Operands.size());
    const int count = program_model::OperandCount(entry);
    code.Count = static_cast<std::uint8_t>(count);
    // Every slot is pushed even after an error, so First plus Count always spans real entries;
    // only the first error is kept in the code.
    for (int slot = 1; slot <= count; ++slot) {
      TOperandRef operand;
      const TErrorCode error = Operand(*line, entry, code.Op, slot, operand);
      if (error != kNoError && code.Error == kNoError) code.Error = error;
      result_.Program.Operands.push_back(operand);
    }
    // The label number is the last operand's Value. Operand sets Value before any check, so the
    // label is registered even when its operand has an error, and a bad label number refuses the
    // whole program.
    if (code.Op == TOp::LabelP || code.Op == TOp::LabelI) {
      if (!Label(code.Op, result_.Program.Operands.back().Value)) return false;
    }
    // This comes after label registration, so a faulty label line still counts as a label. It also
    // comes before the edge check, so a faulty edge contact or CNT gets no edge slot, while a
    // faulty pulsed instruction keeps one through kFlagPulse.
    if (code.Error != kNoError) code.Op = TOp::Fault;
    if (IsEdgeContact(code.Op) || code.Op == TOp::Cnt || (code.Flags & kFlagPulse) != 0) {
      // Slots are numbered in program order across all codes; for example, LDP, OUT and CNT in
      // that order give LDP slot 0 and CNT slot 1.
      code.Edge = result_.Program.EdgeSlots++;
    }
    result_.Program.Codes.push_back(code);
    return true;
  }

  // At SlotBase(slot) the image holds five words: the kind letter in a low byte, the value's low
  // and high words, the index letter in a low byte, and the index number. Kind and Value are
  // stored before any check, so they are filled in even when an error is returned.
  TErrorCode Operand(const program_model::InstructionImage& image, const TInstructions& entry,
                     TOp op, int slot, TOperandRef& operand) const {
    const int base = SlotBase(slot);
    const auto letter = static_cast<char>(ImageWord(image, base) & 0xFF);
    const auto value = static_cast<std::int32_t>(ImageWord(image, base + 1) |
                                                 (std::uint32_t{ImageWord(image, base + 2)} << 16));
    const auto indexLetter = static_cast<char>(ImageWord(image, base + 3) & 0xFF);
    const std::uint16_t indexNumber = ImageWord(image, base + 4);
    operand.Value = value;
    const bool label = op == TOp::LabelP || op == TOp::LabelI;
    // Only a label operand may have no letter, in which case it is read as a plain number.
    const std::uint8_t kind =
        label && letter == 0
            ? std::uint8_t{kKindNumber}
            : static_cast<std::uint8_t>(program_model::OperandTypeOfLetter(letter));
    operand.Kind = kind;
    if (kind == kKindNone) return kUnknownOperand;
    // The catalogue lists the kinds allowed for each slot, and its entries are 0-based, hence slot
    // - 1.
    const auto& allowed = entry.Operands[static_cast<std::size_t>(slot - 1)].AllowedOperands;
    if (program_model::AllowedIndexOf(static_cast<program_model::TOperandType>(kind), allowed) <
        0) {
      return KindError(op, slot, kind);
    }
    // A0..A7 become Index 1..8 and B0..B7 become 9..16; for example, B3 gives 1 + 8 + 3 = 12. An
    // indexed operand returns here, so neither the range check nor Flat applies to it.
    if (indexLetter == 'A' || indexLetter == 'B') {
      if (indexNumber >= kIndexRegisters) return kRangeIndex;
      operand.Index =
          static_cast<std::uint8_t>((indexLetter == 'A' ? 1 : 1 + kIndexRegisters) + indexNumber);
      return kNoError;
    }
    // Any other nonzero index letter is refused, and CJ and CALL get their own codes for it.
    if (indexLetter != 0) {
      if (op == TOp::Cj) return kCjIndexUnknown;
      if (op == TOp::Call) return kCallIndexUnknown;
      return kOperandToken;
    }
    // A kind whose range has Count 0 is not range-checked. Otherwise the value must satisfy 0 <=
    // value < Count.
    const TKindRange range = KindRange(kind);
    if (range.Count > 0 && (value < 0 || value >= range.Count)) {
      if (op == TOp::Cj) return kCjOutOfRange;
      if (op == TOp::Call) return kCallOutOfRange;
      return range.Error;
    }
    if (op == TOp::Pwm && slot == 3 && value != 6 && value != 7) return kPwmOutput;
    // For bit kinds, Flat is the kind's start in the shared bit array plus the operand number.
    // Kinds that are not bits return kNoFlat and leave Flat unset.
    const std::uint16_t bitBase = BitBase(kind);
    if (bitBase != kNoFlat) operand.Flat = static_cast<std::uint16_t>(bitBase + value);
    return kNoError;
  }

  bool Label(TOp op, std::int32_t number) {
    TCompiledProgram& program = result_.Program;
    if (op == TOp::LabelP) {
      if (number < 0 || number >= kPointerCount) return Refuse(kPrescanPointer);
      auto& slot = program.Pointers[static_cast<std::size_t>(number)];
      if (slot == kNoTarget) slot = index_;
      return true;
    }
    const auto keep = [this](std::uint32_t& slot) {
      if (slot == kNoTarget) slot = index_;
      return true;
    };
    if (number == kCommunicationLabel) return keep(program.Communication);
    if (number == kDriverLabel) return keep(program.Driver);
    if (number == kMotorStatusLabel) return keep(program.MotorStatus);
    if (number >= kExternalFirst && number <= kExternalLast) {
      return keep(program.External[static_cast<std::size_t>(number - kExternalFirst)]);
    }
    if (number >= kTimedFirst && number <= kTimedLast) {
      // For a timed label, the label number itself is the period.
      const auto period = static_cast<std::uint32_t>(number);
      const bool known =
          std::any_of(program.Timed.begin(), program.Timed.end(),
                      [period](const TTimedInterrupt& t) { return t.Period == period; });
      if (known) return true;
      // Only distinct periods count toward the limit. For example, I10, I20, I10, I50, I100 and
      // then I5 refuses at I5, because the second I10 added nothing.
      if (program.Timed.size() >= kTimedLimit) return Refuse(kPrescanTimedLimit);
      program.Timed.push_back({index_, period});
      return true;
    }
    return Refuse(kPrescanInterrupt);
  }

  std::span<const TStoredLine> lines_;
  TDecodeResult result_;
  std::uint32_t index_ = 0;
};

}  // namespace

// Uses the same lookup as decoding, so a P or D variant the catalogue lacks is also a Fault.
TOp OperationOf(std::uint16_t api) {
  const TFamily* family = FamilyOf(api);
  return family == nullptr ? TOp::Fault : family->Op;
}

TDecodeResult DecodeProgram(std::span<const TStoredLine> lines) { return TDecoder(lines).Run(); }

}  // namespace quarn::simulator::engine
