/*
 * Runs the port scan on its own thread: Run waits interval_ on the condition variable and calls
 * ScanOnce each time the wait times out with stop_ still false, and Stop sets stop_, wakes the
 * thread and joins it. The mutex guards stop_, paused_ and port_in_use_, so the setters may come
 * from any thread, while published_ is read and written by the scan thread alone.
 */
#include "link/port/port_list_refresher.h"

namespace quarn::link {

TRenewComPortList::TRenewComPortList(TPortScanner& scanner, TPublish publish,
                                     std::chrono::milliseconds interval)
    : scanner_(scanner), publish_(std::move(publish)), interval_(interval) {}

TRenewComPortList::~TRenewComPortList() { Stop(); }

void TRenewComPortList::Start() {
  std::lock_guard lock(mutex_);
  // A second Start while the thread runs does nothing, and a stopped refresher never starts again,
  // because nothing clears stop_.
  if (thread_.joinable() || stop_) return;
  thread_ = std::thread(&TRenewComPortList::Run, this);
}

void TRenewComPortList::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The notify comes after the lock is released, so the woken thread can take the lock at once,
  // see stop_ and leave Run.
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TRenewComPortList::SetPortInUse(const std::string& path) {
  std::lock_guard lock(mutex_);
  port_in_use_ = path;
}

void TRenewComPortList::SetScanPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

void TRenewComPortList::Run() {
  std::unique_lock lock(mutex_);
  // With a predicate, wait_for returns true only when stop_ is set; a timeout with stop_ still
  // false returns false, so one scan runs per interval.
  while (!wake_.wait_for(lock, interval_, [this] { return stop_; })) {
    // The scan runs unlocked, so Stop and the setters are not held up for its length.
    lock.unlock();
    ScanOnce();
    lock.lock();
  }
}

void TRenewComPortList::ScanOnce() {
  std::vector<std::string> found = scanner_.Scan();
  std::string in_use;
  {
    std::lock_guard lock(mutex_);
    // Checked after the scan, so a pause or stop that came while it ran drops its result.
    if (stop_ || paused_) return;
    in_use = port_in_use_;
  }
  std::vector<std::string> ports = ComposePortList(std::move(found), in_use);
  // A list with the same items in the same order is not published again.
  if (ports == published_) return;
  published_ = ports;
  publish_(published_);
}

}  // namespace quarn::link
