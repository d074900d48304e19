/*
 * Builds the simulator around a controller and routes served requests, periodic scans and
 * WithController through one mutex, so none of them overlap. Each Start method stops any current
 * serving, then hands a fresh stream to the server; a failed start leaves its reason in error_.
 */
#include "simulator/simulator.h"

#include <cstring>

#include "link/port/posix_serial_port.h"
#include "simulator/fd_stream.h"
#include "simulator/port_stream.h"

namespace quarn::simulator {

std::unique_ptr<TSimulator> TSimulator::Create(const TSimulatorOptions& options,
                                               std::string& error) {
  std::unique_ptr<TController> controller = TController::Create(options.Controller, error);
  if (!controller) return nullptr;
  // The constructor is private, so std::make_unique cannot call it and new is used directly.
  return std::unique_ptr<TSimulator>(new TSimulator(std::move(controller), options));
}

TSimulator::TSimulator(std::unique_ptr<TController> controller, const TSimulatorOptions& options)
    : controller_(std::move(controller)),
      slave_(*controller_, controller_->Config().DeviceId),
      server_(
          [this](std::span<const std::uint8_t> pdu) {
            // Every request is served under mutex_, the same lock the scans and WithController
            // take.
            std::lock_guard lock(mutex_);
            return slave_.Serve(pdu);
          },
          options.Server) {
  // A zero or negative period starts no scan thread.
  if (options.ScanPeriod.count() > 0) {
    scanner_ = std::thread([this, period = options.ScanPeriod] { Scan(period); });
  }
}

TSimulator::~TSimulator() {
  // Serving is stopped first; scan_stop_ is then set under the lock so the waiting predicate sees
  // it when notified.
  Stop();
  {
    std::lock_guard lock(mutex_);
    scan_stop_ = true;
  }
  scan_wake_.notify_all();
  if (scanner_.joinable()) scanner_.join();
}

// Scans on a fixed rhythm; a late scan covers the time that passed (the program sees it).
void TSimulator::Scan(std::chrono::microseconds period) {
  auto next = std::chrono::steady_clock::now() + period;
  std::unique_lock lock(mutex_);
  // wait_until answers true only once scan_stop_ is set; a timeout runs one Tick, and the lock is
  // held through the Tick and released only while waiting.
  while (!scan_wake_.wait_until(lock, next, [this] { return scan_stop_; })) {
    controller_->Tick();
    next += period;
    const auto now = std::chrono::steady_clock::now();
    // A scan later than a whole period restarts the rhythm instead of catching up: with a 1 ms
    // period, next due at 10 ms and now 12.5 ms, next += period gives 11 ms, which is past, so the
    // next scan is at 13.5 ms.
    if (next < now) next = now + period;
  }
}

bool TSimulator::StartOn(std::unique_ptr<TByteStream> stream) {
  if (server_.Start(std::move(stream))) return true;
  error_ = server_.Error();
  return false;
}

bool TSimulator::StartOnPty() {
  Stop();
  if (!pty_.Open()) {
    error_ = std::strerror(pty_.LastError());
    return false;
  }
  return StartOn(std::make_unique<TFdStream>(pty_.MasterFd()));
}

bool TSimulator::StartOnDevice(const std::string& path) {
  Stop();
  // The stream owns the serial port created here.
  return StartOn(std::make_unique<TPortStream>(std::make_unique<link::TPosixSerialPort>(), path));
}

bool TSimulator::StartOnPort(link::TSerialPort& port, const std::string& name) {
  Stop();
  return StartOn(std::make_unique<TPortStream>(port, name));
}

void TSimulator::Stop() {
  server_.Stop();
  pty_.Close();
}

}  // namespace quarn::simulator
