// The controller's user program, its debug registers and its motor.
#include <vector>

#include "simulator/controller.h"

namespace quarn::simulator {

// Swapping the clock also resets origin_ and now_ to its current reading, so the program's time
// (Micros) restarts at 0 under the new clock.
void TController::SetClock(std::function<TControllerClock::time_point()> clock) {
  clock_ = std::move(clock);
  origin_ = now_ = clock_();
}

// The program's time is whole microseconds since origin_; for example, 2.5 ms after origin gives
// 2500.
engine::TMicros TController::Micros(TControllerClock::time_point now) const {
  return std::chrono::duration_cast<std::chrono::microseconds>(now - origin_).count();
}

void TController::SetRunning(bool running) {
  const auto now = clock_();
  // Only a controller that is actually running stops its program and brakes the motor with an
  // emergency stop, so a second STOP only clears running_.
  if (!running) {
    if (running_) {
      runner_.Stop();
      motion_.Stop(TStopKind::Emergency, false, now);
    }
    running_ = false;
    return;
  }
  // Choosing RUN while the program still executes leaves it running and does not restart it.
  running_ = true;
  // A program stopped by its error starts again only once the errors are cleared.
  if (!runner_.Executing() && !user_error_) StartProgram(now);
}

void TController::StartProgram(TControllerClock::time_point now) {
  // now_ is set first because motor instructions reached during the first run read their time from
  // now_ through TProgramMotor.
  now_ = now;
  ShowMotion(now);
  // If the runner refuses the Main slot's lines, this is settled like a fault. The user-program
  // error is raised only if the engine also records a fault.
  if (!runner_.Start(memory_.Lines(TProgramSlot::Main), Micros(now))) {
    Settle(engine::TRunEnd::Fault, now);
  }
}

void TController::Tick() {
  const auto now = clock_();
  now_ = now;
  if (!running_) return;
  // A position put into the register since the last scan moves the motor's count first.
  motion_registers_.TakePosition(motion_, now, Operands());
  ShowMotion(now);
  Settle(runner_.Tick(Micros(now)), now);
  motion_registers_.TakePosition(motion_, now, Operands());
}

// What a run of the program left: a fault raises the user-program error.
void TController::Settle(engine::TRunEnd end, TControllerClock::time_point now) {
  // Only a Fault end matters here, and only when the engine holds a fault record; any other end
  // leaves the error state untouched.
  if (end != engine::TRunEnd::Fault) return;
  const std::optional<engine::TEngineFault> fault = runner_.Engine().Fault();
  if (!fault) return;
  user_error_ = true;
  user_code_ = fault->Code;
  // Only the low 16 bits of the instruction index fit the line register, so index 0x12345 is shown
  // as 0x2345.
  user_line_ = static_cast<std::uint16_t>(fault->Index & 0xFFFFU);
  motion_.Stop(TStopKind::Emergency, false, now);
}

// Every request is a communication interruption for the program, and finds the registers as
// the motor and the program left them.
void TController::BeginRequest(TControllerClock::time_point now) {
  now_ = now;
  runner_.Engine().RaiseInterrupt(engine::TInterruptSource::Communication);
  ShowMotion(now);
  // PullData makes a read see the data registers as the program last left them.
  PullData();
}

void TController::ShowMotion(TControllerClock::time_point now) {
  // When Show returns true, the program gets a motor-status interruption.
  if (motion_registers_.Show(motion_, now, Operands())) {
    runner_.Engine().RaiseInterrupt(engine::TInterruptSource::MotorStatus);
  }
}

void TController::PullData() {
  const engine::TOperandMemory& memory = Operands();
  // Each data register is copied as its 16-bit pattern, so D = -1 appears in the register as
  // 0xFFFF.
  motion_registers_.ForEachCell([&](TTable table, std::uint16_t address, int d) {
    bank_.Set(table, address, static_cast<std::uint16_t>(memory.D[static_cast<std::size_t>(d)]));
  });
}

void TController::PushData(std::uint16_t address, std::uint32_t count) {
  engine::TOperandMemory& memory = Operands();
  // Of the written range, only addresses mapped to a data register reach the program. The address
  // wraps at 16 bits, so 0xFFFF + 1 becomes 0.
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::uint16_t>(address + i);
    if (const std::optional<int> d = motion_registers_.DataRegister(TTable::Holding, at)) {
      memory.D[static_cast<std::size_t>(*d)] =
          static_cast<std::int16_t>(bank_.Get(TTable::Holding, at));
    }
  }
}

void TController::ApplyMotion(TControllerClock::time_point now) {
  engine::TOperandMemory& memory = Operands();
  TMotionSetup setup;
  const bool fits = motion_registers_.Setup(memory, setup);
  // The watched input and its level are taken before the fit check, so a refused setup still
  // updates until_input_.
  until_input_ = motion_registers_.UntilInput(memory);
  setup.InputLevel = ((Inputs() >> until_input_) & 1) != 0;
  // Parameters that do not fit raise the data error. A setup the motor's Apply refuses raises the
  // command error instead.
  if (!fits) {
    MotorError(kMotorErrorData, now);
    return;
  }
  if (!motion_.Apply(setup, now)) MotorError(kMotorErrorCommand, now);
}

// An error of the motor: its code, the driver interruption, and HiZ when the error-handling
// register asks for it on that error.
void TController::MotorError(std::uint16_t bits, TControllerClock::time_point now) {
  engine::TOperandMemory& memory = Operands();
  motion_registers_.RaiseError(bits, memory);
  runner_.Engine().RaiseInterrupt(engine::TInterruptSource::Driver);
  // A hard stop into HiZ happens only when the error-handling register has a bit in common with
  // the raised error bits.
  if ((motion_registers_.ErrorHandling(memory) & bits) != 0)
    motion_.Stop(TStopKind::Hard, true, now);
}

void TController::InputChanged(int index, bool was, TControllerClock::time_point now) {
  const bool on = ((Inputs() >> index) & 1) != 0;
  // `was` is the level before the change, so the motor hears only a real change of the input its
  // go-until watches.
  if (was != on && index == until_input_) motion_.InputChanged(on, now);
}

void TController::ReadDebugOperand() {
  // The operand is chosen by three registers: the letter in the low byte of the type register, the
  // number, and the width coil.
  const auto letter =
      static_cast<std::uint8_t>(bank_.Get(TTable::Holding, PlaceOf(TRole::OperandType).Address));
  const std::uint16_t number = bank_.Get(TTable::Holding, PlaceOf(TRole::OperandIndex).Address);
  const bool wide = bank_.Get(TTable::Coils, PlaceOf(TRole::OperandSize).Address) != 0;
  const engine::TOperandReading reading = runner_.Engine().ReadOperand(letter, number, wide);
  operand_error_ = reading.Error;
  operand_value_ = reading.Value;
  operand_signal_ = reading.Signal;
}

void TController::EditDebugOperand(TControllerClock::time_point now) {
  const auto letter =
      static_cast<std::uint8_t>(bank_.Get(TTable::Holding, PlaceOf(TRole::OperandType).Address));
  const std::uint16_t number = bank_.Get(TTable::Holding, PlaceOf(TRole::OperandIndex).Address);
  const bool wide = bank_.Get(TTable::Coils, PlaceOf(TRole::OperandSize).Address) != 0;
  const auto value =
      static_cast<std::int32_t>(bank_.Get32(TTable::Holding, PlaceOf(TRole::ForceValue).Address));
  const auto signal =
      static_cast<std::uint8_t>(bank_.Get(TTable::Holding, PlaceOf(TRole::ForceSignal).Address));
  // The inputs are captured before the edit, so InputChanged can compare the level afterwards with
  // this one.
  const std::uint8_t inputs = Inputs();
  operand_error_ = !runner_.Engine().EditOperand(letter, number, wide, value, signal);
  // Only X0..X7 are wired to the terminals; higher X numbers never reach the motor.
  if (letter == 'X' && number < kInputCount)
    InputChanged(number, ((inputs >> number) & 1) != 0, now);
}

void TController::ApplyBreakpointLines() {
  const std::uint16_t first = PlaceOf(TRole::BreakpointLine).Address;
  for (std::size_t n = 0; n < kBreakpointCount; ++n) {
    // The four breakpoint lines sit in consecutive holding registers starting at the
    // BreakpointLine place.
    runner_.SetBreakpointLine(n, bank_.Get(TTable::Holding, static_cast<std::uint16_t>(first + n)));
  }
}

// The engine passes no time to its motor, so each motor instruction acts at now_, the time of the
// request or scan in progress.
void TController::TProgramMotor::Spin() { controller_.ApplyMotion(controller_.now_); }

void TController::TProgramMotor::Torque() {
  controller_.motion_.Energise(controller_.motion_registers_.Currents(controller_.Operands()),
                               controller_.now_);
}

void TController::TProgramMotor::Stop(engine::TMotorStop stop) {
  // HardHiZ maps to Hard with HiZ and SoftHiZ to Soft with HiZ; any other stop than Hard or
  // HardHiZ is a soft one.
  const bool hard = stop == engine::TMotorStop::Hard || stop == engine::TMotorStop::HardHiZ;
  const bool hiZ = stop == engine::TMotorStop::HardHiZ || stop == engine::TMotorStop::SoftHiZ;
  controller_.motion_.Stop(hard ? TStopKind::Hard : TStopKind::Soft, hiZ, controller_.now_);
}

}  // namespace quarn::simulator
