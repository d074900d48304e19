/*
 * Simulates the controller behind the Modbus register tables. The constructor binds each role row
 * to a table address, sets defaults and copies parameter defaults into the data registers. Reads
 * and writes pass the bank's access and range checks, and then Binding maps each address to a
 * role. A read role yields a live value from the runner, the program memory or the debug state in
 * place of the stored word. A written holding role runs RegisterAction after every word is stored,
 * and coil roles are all checked by CoilRefusal before CoilAction applies them. Peek and Poke give
 * the front end and tests direct access.
 */
#include "simulator/controller.h"

#include <algorithm>
#include <climits>

#include "link/device/device_models.h"
#include "link/device/register_map.h"
#include "program_model/il_parser.h"
#include "simulator/simulator_texts.h"

namespace quarn::simulator {
namespace {

// The eight terminals of a bit array, bit i = terminal i.
template <std::size_t kSize>
std::uint8_t Terminals(const std::array<std::uint8_t, kSize>& levels) {
  // Only the first kInputCount entries are read, taking bit 0 of each: levels {1, 0, 1, 0, ...}
  // give 0b101.
  std::uint8_t bits = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kInputCount); ++i) {
    bits = static_cast<std::uint8_t>(bits | ((levels[i] & 1U) << i));
  }
  return bits;
}

std::uint32_t Key(TTable table, std::uint16_t address) {
  // The table goes in the high half and the address in the low half, so equal addresses in
  // different tables never share a key.
  return (static_cast<std::uint32_t>(table) << 16) | address;
}

std::uint16_t Half(std::uint32_t value, std::uint16_t offset) {
  // Offset 0 picks the low word and any other offset the high word: 0x12345678 gives 0x5678, then
  // 0x1234.
  return static_cast<std::uint16_t>(offset == 0 ? value & 0xFFFFU : value >> 16);
}

// Versions travel with the major number in the low half and the minor in the high half.
std::uint32_t Version(std::uint16_t major, std::uint16_t minor) {
  // Major 2 and minor 15 give 0x000F0002.
  return (std::uint32_t{minor} << 16) | major;
}

// The names the controller can be built as, for the message that refuses another.
std::string ModelChoice() {
  std::string names;
  for (const link::TDeviceDescription& model : link::ModelList()) {
    // Each model name is quoted, with ", " between them.
    names += std::string(names.empty() ? "" : ", ") + '"' + model.ModelName + '"';
  }
  return std::string(texts::kModelChoice) + names + std::string(texts::kModelChoiceEnd);
}

}  // namespace

std::unique_ptr<TController> TController::Create(const TControllerConfig& config,
                                                 std::string& error) {
  // An unknown model name yields null, with an error that lists every name the model list offers.
  const link::TDeviceDescription* model = link::FindModelByName(config.Model);
  if (model == nullptr) {
    error = std::string(texts::kUnknownModel) + config.Model + ModelChoice();
    return nullptr;
  }
  return std::unique_ptr<TController>(new TController(config, *model));
}

// runner_ is built from motion_registers_.FirstRegister(), so motion_registers_ must be declared
// before runner_, because members are initialised in declaration order.
TController::TController(const TControllerConfig& config,
                         const link::TDeviceDescription& description)
    : config_(config),
      description_(description),
      memory_({description.HighestMainLine, description.HighestServiceLine, description.PacketLines,
               description.StoredWords, description.EndApiNumber},
              config.RomBusyTime),
      motion_registers_(description),
      runner_(motion_registers_.FirstRegister()) {
  // The fields are added first, and named role rows rely on them for access because Bind registers
  // access only for unnamed rows.
  bank_.AddFields(description_.Fields);
  for (const TRoleRow& row : ControllerRoleRows()) Bind(row);
  // A forced value is any 32-bit value its operand can hold (a D register holds negative
  // ones), whatever range the table's row gives the register.
  const TPlace force = PlaceOf(TRole::ForceValue);
  bank_.AddRule({force.Table, force.Address, 2, INT32_MIN, INT32_MAX});
  // Defaults must be in the bank before the data registers are copied from it below.
  SetDefaults();
  // The parameters' defaults are the data registers' first values.
  motion_registers_.ForEachCell([this](TTable table, std::uint16_t address, int d) {
    // Each cell's bank word is narrowed to int16 and stored in D register d.
    Operands().D[static_cast<std::size_t>(d)] =
        static_cast<std::int16_t>(bank_.Get(table, address));
  });
  runner_.Engine().SetMotor(&program_motor_);
  // The program clock starts from the current time in whole seconds since the epoch.
  runner_.Engine().SetClockOrigin(std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
  origin_ = now_ = clock_();
  // Starting comes last, so a running program sees the defaults and the loaded data registers.
  if (config.Running) SetRunning(true);
}

// A named row takes its table, address, count and direction from the model's field. If the model
// lacks that field, the row is skipped with no place recorded, and PlaceOf falls back. An unnamed
// row registers its own access, plus a one-word range rule per address when Min <= Max; a row with
// Min > Max gets no rule.
void TController::Bind(const TRoleRow& row) {
  TTable table = row.Table;
  std::uint16_t address = row.Address;
  std::uint32_t count = row.Count;
  bool reads = (row.Access & kRoleRead) != 0;
  bool writes = (row.Access & kRoleWrite) != 0;
  if (!row.Name.empty()) {
    const link::TFieldDescr field = link::FindField(row.Name, description_);
    const TFunctionTable target = TableOfFunction(field.Register.Function);
    if (field.Register.Name.empty() || !target.Known) return;  // the model lacks the row
    table = target.Table;
    address = field.Register.Address;
    // A field with count 0 still binds one address.
    count = std::max<std::uint32_t>(1, field.Register.Count);
    reads = !target.Writes;
    writes = target.Writes;
  } else {
    if (reads) bank_.AddReadable(table, address, count);
    if (writes) bank_.AddWritable(table, address, count);
    if (writes && row.Min <= row.Max) {
      for (std::uint32_t i = 0; i < count; ++i) {
        bank_.AddRule({table, static_cast<std::uint16_t>(address + i), 1, row.Min, row.Max});
      }
    }
  }
  // try_emplace keeps the first place given for a role and the first binding given for each key.
  role_places_.try_emplace(static_cast<std::uint8_t>(row.Role), TPlace{table, address});
  // Plain rows only record a place; they have no live behaviour.
  if (row.Role == TRole::Plain) return;
  // The bound stops addresses from wrapping: address 0xFFFE with count 4 binds only 0xFFFE and
  // 0xFFFF.
  for (std::uint32_t i = 0; i < count && address + i <= 0xFFFFU; ++i) {
    const TBinding binding{row.Role, static_cast<std::uint16_t>(i)};
    const std::uint32_t key = Key(table, static_cast<std::uint16_t>(address + i));
    // A written coil reads back through its role too (a session coil reads the session).
    if (reads || (writes && table == TTable::Coils)) read_roles_.try_emplace(key, binding);
    if (writes) write_roles_.try_emplace(key, binding);
  }
}

TController::TPlace TController::PlaceOf(TRole role) const {
  const auto found = role_places_.find(static_cast<std::uint8_t>(role));
  // A role no row bound falls back to holding register 0.
  return found == role_places_.end() ? TPlace{TTable::Holding, 0} : found->second;
}

std::optional<TController::TBinding> TController::Binding(TTable table, std::uint16_t address,
                                                          bool write) const {
  // Reads and writes use separate maps, so one address can have a role in one direction only.
  const auto& roles = write ? write_roles_ : read_roles_;
  const auto found = roles.find(Key(table, address));
  if (found == roles.end()) return std::nullopt;
  return found->second;
}

void TController::SetDefaults() {
  // Motor parameters start at their rows' defaults; the first row of an address decides.
  std::vector<std::uint32_t> done;
  for (const link::TFieldDescr& field : description_.Fields) {
    const TFunctionTable target = TableOfFunction(field.Register.Function);
    if (!target.Known || target.Writes || field.ParamId == 0 ||
        field.ParamId == link::kSystemParamId) {
      continue;
    }
    const std::uint32_t key = Key(target.Table, field.Register.Address);
    if (std::find(done.begin(), done.end(), key) != done.end()) continue;
    done.push_back(key);
    const auto value = static_cast<std::uint32_t>(field.Register.Value);
    // Two-register fields are set as one 32-bit value.
    if (field.Register.Count == 2) {
      bank_.Set32(target.Table, field.Register.Address, value);
    } else {
      bank_.Set(target.Table, field.Register.Address, static_cast<std::uint16_t>(value & 0xFFFFU));
    }
  }
  const auto set32 = [this](TRole role, std::uint32_t value) {
    const TPlace place = PlaceOf(role);
    bank_.Set32(place.Table, place.Address, value);
  };
  const auto set16 = [this](TRole role, std::uint16_t value) {
    const TPlace place = PlaceOf(role);
    bank_.Set(place.Table, place.Address, value);
  };
  set32(TRole::Hardware, HardwareKey());
  set32(TRole::Firmware, Version(config_.FirmwareMajor, config_.FirmwareMinor));
  set32(TRole::Bootloader, Version(config_.BootloaderMajor, config_.BootloaderMinor));
  // The map versions are the description's three version words: the register map's (two
  // registers), the command list's and the operand list's.
  const TPlace maps = PlaceOf(TRole::MapVersions);
  // The map versions take four words from their place: two for VersionWords[0], then one word each
  // at +2 and +3.
  bank_.Set32(maps.Table, maps.Address, static_cast<std::uint32_t>(description_.VersionWords[0]));
  bank_.Set(maps.Table, static_cast<std::uint16_t>(maps.Address + 2),
            static_cast<std::uint16_t>(description_.VersionWords[1]));
  bank_.Set(maps.Table, static_cast<std::uint16_t>(maps.Address + 3),
            static_cast<std::uint16_t>(description_.VersionWords[2]));
  // The line the controller itself speaks: 115200 baud, even parity, ASCII, its own id.
  set32(TRole::Baudrate, 115200);
  set16(TRole::Parity, 2);
  set16(TRole::DeviceId, config_.DeviceId);
  set16(TRole::Protocol, 0);
}

std::uint32_t TController::HardwareKey() const {
  // The description is an entry of the model list, as the key table's rows point to.
  const auto keys = link::ModelKeyTable();
  // The search compares pointers, so the description must be the list entry itself, not a copy.
  const auto row = std::ranges::find(keys, &description_, &link::TModelKeyRow::Description);
  // A model missing from the key table gets key 0.
  const std::uint32_t first = row == keys.end() ? 0 : row->Key;
  // The low half of the row's key is passed unchanged. The high half is used only when the config
  // has no HwVersion, so --hw-version overrides it.
  return link::ModelKey(static_cast<std::uint16_t>(first & 0xFFFFU),
                        config_.HwVersion.value_or(static_cast<std::uint16_t>(first >> 16)));
}

// ---- reading

std::optional<std::uint16_t> TController::LiveValue(TTable table, std::uint16_t address,
                                                    TControllerClock::time_point now,
                                                    TException& refusal) {
  // An unbound address gives nullopt, and the caller then uses the stored bank word.
  const std::optional<TBinding> binding = Binding(table, address, false);
  if (!binding) return std::nullopt;
  const std::uint16_t offset = binding->Offset;
  const auto bit = [](bool on) { return static_cast<std::uint16_t>(on ? 1 : 0); };
  switch (binding->Role) {
    case TRole::RunStop:
      return bit(running_);
    case TRole::Outputs:
      return bit(((Outputs() >> offset) & 1) != 0);
    case TRole::Inputs:
      return bit(((Inputs() >> offset) & 1) != 0);
    case TRole::ErrorFlags:
      // Flag offsets past kErrorFlagCount read as 0.
      return bit(offset < kErrorFlagCount && ErrorFlag(static_cast<TErrorFlag>(offset)));
    case TRole::ErrorCodes: {
      // Offset 0 is the ROM error, 1 the Modbus code and 2 the user-program code; later offsets
      // read 0.
      const std::uint16_t codes[] = {memory_.RomError(), modbus_code_, user_code_};
      return offset < std::size(codes) ? codes[offset] : std::uint16_t{0};
    }
    case TRole::ErrorLine:
      return user_line_;
    case TRole::RomState:
      return bit(memory_.Busy(now));
    case TRole::MainProtection:
      return bit(memory_.Readable(TProgramSlot::Main));
    case TRole::ServiceProtection:
      return bit(memory_.Readable(TProgramSlot::Service));
    case TRole::PacketLines:
      return memory_.PacketLinesRead();
    case TRole::Sector: {
      std::uint16_t word = 0;
      // The only case that sets refusal. The caller stops the read on it.
      refusal = memory_.SectorWord(offset, word);
      return word;
    }
    case TRole::DebugStart:
    case TRole::DebugState:
      // The start and state registers both report whether debugging is on.
      return bit(runner_.Debugging());
    case TRole::DebugSuspend:
    case TRole::DebugSuspended:
      return bit(runner_.Suspended());
    case TRole::DebugStep:
      return bit(runner_.StepMode());
    case TRole::DebugIndex:
      return static_cast<std::uint16_t>(runner_.Engine().CurrentIndex() & 0xFFFFU);
    case TRole::OperandError:
      return bit(operand_error_);
    case TRole::OperandValue:
      // The operand value spans two registers, low word first.
      return Half(static_cast<std::uint32_t>(operand_value_), offset);
    case TRole::OperandSignal:
      return operand_signal_;
    default:
      return std::nullopt;
  }
}

TException TController::ReadValues(TTable table, std::uint16_t address, std::uint16_t count,
                                   std::vector<std::uint16_t>& values) {
  // The access check runs before the clock and BeginRequest, so a refused read changes nothing.
  if (!bank_.CanRead(table, address, count)) return TException::IllegalDataAddress;
  const auto now = clock_();
  BeginRequest(now);
  values.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::uint16_t>(address + i);
    TException refusal = TException::None;
    const std::optional<std::uint16_t> live = LiveValue(table, at, now, refusal);
    // A sector refusal ends the read with the values gathered so far left in place.
    if (refusal != TException::None) return refusal;
    // Live values take precedence over stored words.
    values.push_back(live.value_or(bank_.Get(table, at)));
  }
  return TException::None;
}

TException TController::ReadBits(TTable table, std::uint16_t address, std::uint16_t count,
                                 std::vector<bool>& bits) {
  std::vector<std::uint16_t> values;
  const TException code = ReadValues(table, address, count, values);
  // Any nonzero word becomes true. The bits are filled even when an error code is returned.
  bits.assign(values.begin(), values.end());
  return code;
}

TException TController::ReadRegisters(TTable table, std::uint16_t address, std::uint16_t count,
                                      std::vector<std::uint16_t>& values) {
  return ReadValues(table, address, count, values);
}

// ---- writing

TException TController::WriteRegisters(std::uint16_t address,
                                       std::span<const std::uint16_t> values) {
  const auto count = static_cast<std::uint32_t>(values.size());
  if (!bank_.CanWrite(TTable::Holding, address, count)) return TException::IllegalDataAddress;
  const auto now = clock_();
  // The bank now holds the live values, so half of a 32-bit value (the position) is checked
  // and kept with the other half as it is.
  BeginRequest(now);
  // The range check follows BeginRequest and comes before any word is stored, so an out-of-range
  // value leaves the table unchanged.
  if (!bank_.ValuesFit(TTable::Holding, address, values)) return TException::IllegalDataValue;
  std::vector<TRole> touched;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::uint16_t>(address + i);
    bank_.Set(TTable::Holding, at, values[i]);
    const std::optional<TBinding> binding = Binding(TTable::Holding, at, true);
    // Each role acts at most once per request, so a two-word role written in one request runs its
    // action once.
    if (binding && std::find(touched.begin(), touched.end(), binding->Role) == touched.end()) {
      touched.push_back(binding->Role);
    }
  }
  // Every word is stored and pushed before any action runs, so an action sees all the words of its
  // role.
  PushData(address, count);
  for (const TRole role : touched) RegisterAction(role, now);
  motion_registers_.TakePosition(motion_, now, Operands());
  return TException::None;
}

void TController::RegisterAction(TRole role, TControllerClock::time_point now) {
  // The action reads the role's first holding word, not the word that was just written.
  const auto value = [this](TRole of) { return bank_.Get(TTable::Holding, PlaceOf(of).Address); };
  switch (role) {
    case TRole::LineNumber:
      memory_.SetLineNumber(value(TRole::LineNumber));
      break;
    case TRole::PacketQuantity:
      memory_.SetPacketQuantity(value(TRole::PacketQuantity));
      break;
    case TRole::BreakpointLine:
      ApplyBreakpointLines();
      break;
    default:
      (void)now;
      break;
  }
}

// Unlike WriteRegisters, the value check here comes before BeginRequest.
TException TController::WriteCoils(std::uint16_t address, const std::vector<bool>& bits) {
  const auto count = static_cast<std::uint32_t>(bits.size());
  if (!bank_.CanWrite(TTable::Coils, address, count)) return TException::IllegalDataAddress;
  std::vector<std::uint16_t> values(bits.begin(), bits.end());
  if (!bank_.ValuesFit(TTable::Coils, address, values)) return TException::IllegalDataValue;
  const auto now = clock_();
  BeginRequest(now);
  // Every refusal is found before anything changes.
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::optional<TBinding> binding =
        Binding(TTable::Coils, static_cast<std::uint16_t>(address + i), true);
    if (!binding) continue;
    if (const TException refusal = CoilRefusal(binding->Role, bits[i], now);
        refusal != TException::None) {
      return refusal;
    }
  }
  // Reached only when no coil was refused, so a refused Store in the same request also keeps an
  // Erase from happening.
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::uint16_t>(address + i);
    bank_.Set(TTable::Coils, at, values[i]);
    if (const std::optional<TBinding> binding = Binding(TTable::Coils, at, true)) {
      CoilAction(binding->Role, bits[i], binding->Offset, now);
    }
  }
  motion_registers_.TakePosition(motion_, now, Operands());
  return TException::None;
}

TException TController::CoilRefusal(TRole role, bool on, TControllerClock::time_point now) const {
  switch (role) {
    case TRole::WriteMode:
      // Turning write mode on while running is refused; turning it off is always accepted.
      return on && running_ ? TException::SlaveDeviceFailure : TException::None;
    case TRole::Erase:
    case TRole::Store:
      return on ? memory_.CheckWrite(running_, now) : TException::None;
    case TRole::MainProtection:
    case TRole::ServiceProtection:
      // Protection coils are checked whichever value is written; the other checks apply only to
      // writing 1.
      return memory_.CheckProtect(running_);
    case TRole::PacketStart:
      return on ? memory_.CheckPacket(now) : TException::None;
    default:
      return TException::None;
  }
}

void TController::CoilAction(TRole role, bool on, std::uint16_t offset,
                             TControllerClock::time_point now) {
  // Most actions fire only on writing 1, so writing 0 does nothing. Write mode, the slot, the
  // debug flags and breakpoints take both values, and the protection coils call Protect whichever
  // value is written.
  switch (role) {
    case TRole::ClearErrors:
      if (on) ClearErrors();
      return;
    case TRole::WriteMode:
      memory_.SetWriteMode(on, running_);
      return;
    case TRole::ProgramSlot:
      memory_.SelectSlot(on ? TProgramSlot::Service : TProgramSlot::Main);
      return;
    case TRole::Erase:
      if (on) memory_.Erase(running_, now);
      return;
    case TRole::Store:
      if (on) memory_.Store(ImageRegisters(), running_, now);
      return;
    case TRole::MainProtection:
      memory_.Protect(TProgramSlot::Main, running_);
      return;
    case TRole::ServiceProtection:
      memory_.Protect(TProgramSlot::Service, running_);
      return;
    case TRole::PacketStart:
      if (on) memory_.StartPacket(now);
      return;
    case TRole::ApplyCommand:
      if (on) ApplyMotion(now);
      return;
    case TRole::Torque:
      if (on) motion_.Energise(motion_registers_.Currents(Operands()), now);
      return;
    case TRole::HardStop:
    case TRole::HardHiz:
      if (on) motion_.Stop(TStopKind::Hard, role == TRole::HardHiz, now);
      return;
    case TRole::SlowStop:
    case TRole::SlowHiz:
      if (on) motion_.Stop(TStopKind::Soft, role == TRole::SlowHiz, now);
      return;
    case TRole::DebugStart:
      runner_.SetDebugging(on);
      return;
    case TRole::DebugSuspend:
      // The result of changing suspension, at the current time in microseconds, is handed to
      // Settle.
      Settle(runner_.SetSuspended(on, Micros(now)), now);
      return;
    case TRole::DebugStep:
      runner_.SetStepMode(on);
      return;
    case TRole::OperandRead:
      if (on) ReadDebugOperand();
      return;
    case TRole::OperandEdit:
      if (on) EditDebugOperand(now);
      return;
    case TRole::CancelValue:
      if (on) runner_.Engine().ReleaseForcedValues();
      return;
    case TRole::CancelSignal:
      if (on) runner_.Engine().ReleaseForcedSignals();
      return;
    case TRole::BreakpointActive:
      runner_.SetBreakpointActive(offset, on);
      return;
    default:
      return;
  }
}

// Builds one instruction from kImageWords consecutive holding words, starting at the Image role's
// place.
program_model::InstructionImage TController::ImageRegisters() const {
  program_model::InstructionImage image{};
  const std::uint16_t first = PlaceOf(TRole::Image).Address;
  for (int word = 0; word < program_model::kImageWords; ++word) {
    program_model::SetImageWord(
        image, word, bank_.Get(TTable::Holding, static_cast<std::uint16_t>(first + word)));
  }
  return image;
}

// ---- state for the front end and tests

void TController::SetInput(int index, bool on) {
  // An out-of-range index is ignored.
  if (index < 0 || index >= kInputCount) return;
  // The old level is taken before the change, so InputChanged can see the edge.
  const bool was = ((Inputs() >> index) & 1) != 0;
  runner_.Engine().SetInput(index, on);
  InputChanged(index, was, clock_());
}

std::uint8_t TController::Inputs() const { return Terminals(runner_.Engine().Memory().Inputs); }

std::uint8_t TController::Outputs() const { return Terminals(runner_.Engine().Memory().Outputs); }

void TController::SetOutputs(std::uint8_t bits) {
  auto& outputs = Operands().Outputs;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kInputCount); ++i) {
    outputs[i] = static_cast<std::uint8_t>((static_cast<unsigned>(bits) >> i) & 1U);
  }
}

void TController::SetErrorFlag(TErrorFlag flag, bool on) {
  switch (flag) {
    case kErrorBattery:
      battery_error_ = on;
      break;
    case kErrorModbus:
      modbus_error_ = on;
      break;
    case kErrorUserProgram:
      user_error_ = on;
      break;
    default:
      // kErrorAny and kErrorProgramMemory are not stored here.
      break;  // the general flag follows the others; the memory sets its own
  }
}

void TController::SetErrorCodes(std::uint16_t modbusCode, std::uint16_t userCode,
                                std::uint16_t userLine) {
  modbus_code_ = modbusCode;
  user_code_ = userCode;
  user_line_ = userLine;
}

bool TController::ErrorFlag(TErrorFlag flag) const {
  switch (flag) {
    case kErrorAny:
      // The general flag is the OR of the other three and a nonzero ROM error.
      return battery_error_ || modbus_error_ || user_error_ || memory_.RomError() != 0;
    case kErrorBattery:
      return battery_error_;
    case kErrorProgramMemory:
      return memory_.RomError() != 0;
    case kErrorModbus:
      return modbus_error_;
    case kErrorUserProgram:
      return user_error_;
  }
  // A value outside the enum reads false.
  return false;
}

void TController::ClearErrors() {
  battery_error_ = modbus_error_ = user_error_ = false;
  SetErrorCodes(0, 0, 0);
  memory_.ClearRomError();
  // Clears the flags and the three codes and lines, the ROM error and the motion registers' error.
  motion_registers_.ClearError(Operands());
}

bool TController::LoadProgram(TProgramSlot slot, const std::vector<std::string>& lines,
                              std::string& error) {
  std::vector<program_model::InstructionImage> images;
  // Blank lines are skipped but still counted, so an error names the line's position in the text,
  // counting from 1.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = program_model::InstructionLine(lines[i]);
    if (line.empty()) continue;
    const program_model::ParseResult parsed =
        program_model::ParseIlLine(program_model::CommandText(line));
    if (parsed.Code != program_model::IlValid) {
      error = std::string(texts::kWrongProgramLine) + std::to_string(i + 1) + ": " + lines[i];
      return false;
    }
    images.push_back(parsed.Image);
  }
  const int highest =
      slot == TProgramSlot::Main ? description_.HighestMainLine : description_.HighestServiceLine;
  // highest is the last line index, so highest 99 allows 100 instructions. A program that is too
  // long leaves memory untouched.
  if (images.size() > static_cast<std::size_t>(highest) + 1) {
    error = texts::kProgramTooLong;
    return false;
  }
  memory_.Load(slot, std::move(images));
  // A program loaded into a running controller runs from its start.
  if (running_ && slot == TProgramSlot::Main) StartProgram(clock_());
  return true;
}

std::vector<std::string> TController::ProgramListing(TProgramSlot slot) const {
  std::vector<std::string> listing;
  for (std::size_t line = 0; line < memory_.Length(slot); ++line) {
    // Each stored line is decoded back into IL text.
    const std::vector<std::uint8_t> bytes =
        program_model::WordsToBytes(memory_.StoredWords(slot, line));
    listing.push_back(program_model::DecodeProgramWords(bytes).Decoded.Text);
  }
  return listing;
}

std::uint16_t TController::Peek(TTable table, std::uint16_t address) {
  const auto now = clock_();
  // Motion and data are brought up to date before reading. A refusal is ignored, so a sector word
  // is still returned.
  ShowMotion(now);
  PullData();
  TException refusal = TException::None;
  return LiveValue(table, address, now, refusal).value_or(bank_.Get(table, address));
}

void TController::Poke(TTable table, std::uint16_t address, std::uint16_t value) {
  // Skips the access checks, range rules and role actions.
  bank_.Set(table, address, value);
}

}  // namespace quarn::simulator
