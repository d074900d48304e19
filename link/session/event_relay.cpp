/*
 * Queues event calls and owner tasks on the UI dispatcher; each queued lambda checks the shared
 * attached flag when it runs, so work still queued after Detach does nothing.
 */
#include "link/session/event_relay.h"

namespace quarn::link {

TEventRelay::TEventRelay(TDispatcher& ui, TLinkEvents& events)
    : ui_(ui), shared_(std::make_shared<TShared>()) {
  shared_->events = &events;
}

TEventRelay::~TEventRelay() { Detach(); }

void TEventRelay::Detach() { shared_->attached = false; }

void TEventRelay::Post(std::function<void(TLinkEvents&)> call) const {
  // Capturing shared_ by value keeps TShared alive past the relay's destruction, so the flag check
  // never reads freed memory.
  ui_.Post([shared = shared_, call = std::move(call)] {
    if (shared->attached) call(*shared->events);
  });
}

void TEventRelay::PostTask(std::function<void()> task) const {
  ui_.Post([shared = shared_, task = std::move(task)] {
    if (shared->attached) task();
  });
}

void TRelayLogSink::TransferLogLine(TTransferLogCode code, std::string_view text) {
  // The text is copied into a string because the view need not outlive this call.
  relay_.Post([code, line = std::string(text)](TLinkEvents& events) {
    events.TransferLogLine(code, line);
  });
}

}  // namespace quarn::link
