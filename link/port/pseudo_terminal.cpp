/*
 * Creates a pseudo-terminal pair and moves bytes through its master under time limits. Open makes
 * the master, unlocks the slave, sets raw mode through the master's settings and opens the slave
 * itself, and Close releases both descriptors and clears the path. Write and Read loop over the
 * non-blocking master and call WaitFor between attempts. WaitFor polls with the milliseconds left
 * before one deadline fixed at the start of the call, so the deadline bounds the whole call and
 * not each single wait.
 */
#include "link/port/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace quarn::link {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Clamped at 0 so that a passed deadline gives poll one check with no waiting, never a negative
  // timeout, which would make poll wait without end.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on `fd` until the deadline; false when the time is up or on error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  pollfd entry{fd, events, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
    if (ready > 0) return (entry.revents & events) != 0;
    // An interrupted poll retries with the time that remains; a timeout or any other error ends
    // the wait.
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace

TPseudoTerminal::~TPseudoTerminal() { Close(); }

bool TPseudoTerminal::Open() {
  // Reopening releases the old pair first, so the slave path may change.
  Close();
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::array<char, 128> name{};
  termios tio{};
  // The chain stops at the first failing call, which leaves that call's errno for last_error_.
  const bool ready = master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0 &&
                     ::ptsname_r(master_, name.data(), name.size()) == 0 &&
                     ::fcntl(master_, F_SETFL, O_NONBLOCK) == 0 && ::tcgetattr(master_, &tio) == 0;
  if (ready) {
    // Settings made on the master apply to the slave.
    ::cfmakeraw(&tio);
    ::tcsetattr(master_, TCSANOW, &tio);
    slave_path_ = name.data();
    slave_ = ::open(name.data(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  if (!ready || slave_ < 0) {
    // errno is saved before Close, whose close calls could overwrite it.
    last_error_ = errno;
    Close();
    return false;
  }
  last_error_ = 0;
  return true;
}

void TPseudoTerminal::Close() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  slave_ = -1;
  master_ = -1;
  slave_path_.clear();
}

bool TPseudoTerminal::Write(std::span<const std::uint8_t> bytes, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!bytes.empty()) {
    if (master_ < 0) return false;
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
      continue;
    }
    // EINTR retries at once; EAGAIN means the master cannot take more yet, so wait for room until
    // the deadline.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return false;
    if (!WaitFor(master_, POLLOUT, deadline)) return false;
  }
  return true;
}

std::vector<std::uint8_t> TPseudoTerminal::Read(std::size_t max, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::vector<std::uint8_t> received;
  // Each read is capped at max minus what is already held: with max 10 and 6 bytes received, at
  // most 4 more are read.
  while (master_ >= 0 && received.size() < max && WaitFor(master_, POLLIN, deadline)) {
    std::array<std::uint8_t, 4096> chunk{};
    const ssize_t count =
        ::read(master_, chunk.data(), std::min(chunk.size(), max - received.size()));
    if (count > 0) {
      received.insert(received.end(), chunk.begin(), chunk.begin() + count);
    } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
      break;
    }
  }
  return received;
}

}  // namespace quarn::link
