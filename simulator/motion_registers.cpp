/*
 * Connects a device description's motion parameters to the D operand memory. The constructor
 * indexes every field's Modbus cells by D register and resolves each named parameter once. Setup
 * and Currents read a command's inputs for TMotionModel, and Show writes the model's position,
 * speed and status back. shown_position_ is shared by Show and TakePosition, so only a written
 * position that differs from the last one shown moves the model.
 */
#include "simulator/motion_registers.h"

#include <algorithm>

#include "link/device/register_map.h"
#include "simulator/register_bank.h"

namespace quarn::simulator {
namespace {

std::uint32_t Key(TTable table, std::uint16_t address) {
  // Table in the high 16 bits and address in the low 16, e.g. table 3, address 0x0010 gives
  // 0x00030010.
  return (static_cast<std::uint32_t>(table) << 16) | address;
}

}  // namespace

TMotionRegisters::TMotionRegisters(const link::TDeviceDescription& description)
    : description_(description) {
  for (const link::TFieldDescr& field : description.Fields) {
    const TFunctionTable target = TableOfFunction(field.Register.Function);
    if (!target.Known || field.DOperand <= 0) continue;
    // A count of 0 is treated as one cell; consecutive addresses map to consecutive D registers,
    // stopping at kDCount, and try_emplace keeps the first field for a cell claimed twice.
    const std::uint32_t count = std::max<std::uint32_t>(1, field.Register.Count);
    for (std::uint32_t i = 0; i < count && field.DOperand + static_cast<int>(i) < engine::kDCount;
         ++i) {
      cells_.try_emplace(Key(target.Table, static_cast<std::uint16_t>(field.Register.Address + i)),
                         field.DOperand + static_cast<int>(i));
    }
    first_ = std::min(first_, field.DOperand);
  }
  max_speed_ = Find("SET_MAX_SPEED");
  min_speed_ = Find("SET_MIN_SPEED");
  auto_min_ = Find("SET_CMINSPEED");
  accel_ = Find("SET_ACCEL");
  decel_ = Find("SET_DECEL");
  position_ = Find("SET_ABS_POS");
  micro_ = Find("SET_MICRO");
  acc_current_ = Find("SET_ACC_CUR");
  dec_current_ = Find("SET_DEC_CUR");
  run_current_ = Find("SET_RUN_CUR");
  hold_current_ = Find("SET_HOLD_CUR");
  status_ = Find("GET_MOTOR_STATUS");
  target_ = Find("SET_TARGET_POS");
  direction_ = Find("SET_DIR");
  until_input_ = Find("SET_SW_INPUT");
  command_ = Find("CMD_MOVE_RUN");
  error_code_ = Find("GET_ERROR_CODE");
  error_handling_ = Find("SET_ERROR_SET_HIZ");
  speed_ = Find("GET_CURRENT_SPD");
  emergency_ = Find("SET_EMERGENCY_DECEL");
}

TMotionRegisters::TParameter TMotionRegisters::Find(std::string_view name) const {
  const link::TFieldDescr field = link::FindField(name, description_);
  // A missing name or a field without a D register yields the default parameter; a two-register
  // field is read as 32 bits.
  if (field.Register.Name.empty() || field.DOperand <= 0) return {};
  return {field.DOperand, field.Register.Count == 2, field.MinValue, field.MaxValue};
}

std::optional<int> TMotionRegisters::DataRegister(TTable table, std::uint16_t address) const {
  const auto found = cells_.find(Key(table, address));
  if (found == cells_.end()) return std::nullopt;
  return found->second;
}

std::int32_t TMotionRegisters::Read(const engine::TOperandMemory& memory, const TParameter& p) {
  // Read and Write treat a negative D as no register: reads give 0 and writes are dropped.
  if (p.D < 0) return 0;
  return p.Wide ? memory.D32(p.D) : memory.D[static_cast<std::size_t>(p.D)];
}

void TMotionRegisters::Write(engine::TOperandMemory& memory, const TParameter& p,
                             std::int32_t value) {
  if (p.D < 0) return;
  if (p.Wide) {
    memory.SetD32(p.D, value);
  } else {
    // Keeps the low 16 bits, e.g. 70000 is stored as 4464.
    memory.D[static_cast<std::size_t>(p.D)] =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
  }
}

// A 16-bit parameter is a number 0..65535 (the acceleration goes that far); 32-bit ones signed.
bool TMotionRegisters::Fits(const engine::TOperandMemory& memory, const TParameter& p) const {
  if (p.D < 0) return true;
  std::int64_t value = Read(memory, p);
  // A 16-bit value is compared unsigned, so a stored -1 counts as 65535.
  if (!p.Wide) value &= 0xFFFF;
  return value >= p.Min && value <= p.Max;
}

// Every field is filled before the range checks, so setup is written even when false is returned;
// command, direction and target are not checked, and InputLevel is left unchanged.
bool TMotionRegisters::Setup(const engine::TOperandMemory& memory, TMotionSetup& setup) const {
  const auto unsigned16 = [&memory](const TParameter& p) {
    return static_cast<double>(Read(memory, p) & 0xFFFF);
  };
  setup.Command = static_cast<std::uint16_t>(Read(memory, command_));
  setup.Profile.MaxSpeed = Read(memory, max_speed_);
  setup.Profile.MinSpeed = Read(memory, min_speed_);
  setup.Profile.AutoMinSpeed = Read(memory, auto_min_) != 0;
  // Acceleration and deceleration are read unsigned so values above 32767 stay positive; the
  // speeds keep their signed value.
  setup.Profile.Acceleration = unsigned16(accel_);
  setup.Profile.Deceleration = unsigned16(decel_);
  setup.Profile.EmergencyDeceleration = emergency_.D < 0 ? 0 : Read(memory, emergency_);
  setup.Profile.MicrostepCode = Read(memory, micro_);
  setup.Forward = Read(memory, direction_) != 0;
  setup.Target = Read(memory, target_);
  for (const TParameter* p : {&max_speed_, &min_speed_, &accel_, &decel_, &micro_}) {
    if (!Fits(memory, *p)) return false;
  }
  return true;
}

TMotorCurrents TMotionRegisters::Currents(const engine::TOperandMemory& memory) const {
  return {Read(memory, acc_current_) & 0xFFFF, Read(memory, dec_current_) & 0xFFFF,
          Read(memory, run_current_) & 0xFFFF, Read(memory, hold_current_) & 0xFFFF};
}

int TMotionRegisters::UntilInput(const engine::TOperandMemory& memory) const {
  // Low 16 bits modulo 8, so always 0..7.
  return (Read(memory, until_input_) & 0xFFFF) % 8;
}

std::uint16_t TMotionRegisters::ErrorHandling(const engine::TOperandMemory& memory) const {
  return static_cast<std::uint16_t>(Read(memory, error_handling_));
}

bool TMotionRegisters::Show(TMotionModel& motion, TMotionClock::time_point now,
                            engine::TOperandMemory& memory) {
  shown_position_ = motion.Position(now);
  Write(memory, position_, shown_position_);
  Write(memory, speed_, motion.Speed(now));
  const std::uint16_t status = motion.Status(now);
  Write(memory, status_, status);
  // True only when the status differs from the one shown by the previous call.
  const bool changed = status != shown_status_;
  shown_status_ = status;
  return changed;
}

void TMotionRegisters::TakePosition(TMotionModel& motion, TMotionClock::time_point now,
                                    const engine::TOperandMemory& memory) {
  const std::int32_t written = Read(memory, position_);
  // Only a value other than the one last shown counts as a write by the program.
  if (written != shown_position_) motion.SetPosition(written, now);
  shown_position_ = written;
}

void TMotionRegisters::RaiseError(std::uint16_t bits, engine::TOperandMemory& memory) const {
  // New bits are added to those already set; only ClearError resets the code.
  Write(memory, error_code_, (Read(memory, error_code_) & 0xFFFF) | bits);
}

void TMotionRegisters::ClearError(engine::TOperandMemory& memory) const {
  Write(memory, error_code_, 0);
}

}  // namespace quarn::simulator
