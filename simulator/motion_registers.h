// The controller's motor parameters live in the data registers of the user program: every row
// of the register table with a D operand reads and writes Dn (and Dn+1 for a 32-bit value, low
// word first). So `MOV K3000 D361` changes what GET_ACCEL answers, and the position, status
// and current speed of the motor appear in their D registers.
//
// This class knows which register holds what (looked up by register name in the model's
// table), builds a motion command from them, and shows the motor's state in them.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "link/device/device_description.h"
#include "simulator/engine/operand_memory.h"
#include "simulator/motion_model.h"
#include "simulator/slave_data.h"

namespace quarn::simulator {

// Bits of the motor's error code (the same layout as the error-handling register's: a set bit
// there de-energises the motor on that error).
inline constexpr std::uint16_t kMotorErrorCommand = 1U << 2;  // a command the motor cannot run
inline constexpr std::uint16_t kMotorErrorData = 1U << 3;     // a parameter out of its range

class TMotionRegisters {
 public:
  explicit TMotionRegisters(const link::TDeviceDescription& description);

  // The data register behind a Modbus register, if the table gives it one.
  std::optional<int> DataRegister(TTable table, std::uint16_t address) const;
  // Calls fn(table, address, d) for every Modbus register that lives in a data register.
  template <typename Function>
  void ForEachCell(Function&& fn) const {
    for (const auto& [key, d] : cells_) {
      fn(static_cast<TTable>(key >> 16), static_cast<std::uint16_t>(key & 0xFFFF), d);
    }
  }
  // The lowest data register of a parameter: entering RUN keeps the registers from here on.
  int FirstRegister() const { return first_; }

  // The command the registers hold; its parameters checked against their rows' ranges
  // (false: a parameter out of range, the data error).
  bool Setup(const engine::TOperandMemory& memory, TMotionSetup& setup) const;
  TMotorCurrents Currents(const engine::TOperandMemory& memory) const;
  int UntilInput(const engine::TOperandMemory& memory) const;
  std::uint16_t ErrorHandling(const engine::TOperandMemory& memory) const;

  // Writes the motor's position, status and speed into their registers; answers whether the
  // status changed since the last time.
  bool Show(TMotionModel& motion, TMotionClock::time_point now, engine::TOperandMemory& memory);
  // A position the program or a write put into the position register since Show: moves the
  // motor's count there.
  void TakePosition(TMotionModel& motion, TMotionClock::time_point now,
                    const engine::TOperandMemory& memory);
  void RaiseError(std::uint16_t bits, engine::TOperandMemory& memory) const;
  void ClearError(engine::TOperandMemory& memory) const;

 private:
  struct TParameter {
    int D = -1;  // -1: the model lacks it
    bool Wide = false;
    std::int64_t Min = 0;
    std::int64_t Max = 0;
  };
  TParameter Find(std::string_view name) const;
  static std::int32_t Read(const engine::TOperandMemory& memory, const TParameter& p);
  static void Write(engine::TOperandMemory& memory, const TParameter& p, std::int32_t value);
  bool Fits(const engine::TOperandMemory& memory, const TParameter& p) const;

  const link::TDeviceDescription& description_;
  std::unordered_map<std::uint32_t, int> cells_;
  int first_ = engine::kDCount;
  TParameter max_speed_, min_speed_, auto_min_, accel_, decel_, position_, micro_;
  TParameter acc_current_, dec_current_, run_current_, hold_current_, status_, target_;
  TParameter direction_, until_input_, command_, error_code_, error_handling_, speed_;
  TParameter emergency_;
  std::int32_t shown_position_ = 0;
  std::uint16_t shown_status_ = 0;
};

}  // namespace quarn::simulator
