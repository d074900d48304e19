// Verify: reads the program back from the controller, without touching the IL list, and
// compares it with the editor's (or the compiled diagram's) instruction by instruction.
//
// The reading is the download's, so the controller must be in STOP and its program readable;
// when it cannot be read the result says why, in the download's own words.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/session/program_transfer.h"
#include "monitor/program_compare.h"

namespace quarn::monitor {

enum class TVerifyStatus : std::uint8_t { Same, Different, NotRead };

struct TVerifyResult {
  TVerifyStatus Status = TVerifyStatus::NotRead;
  TProgramComparison Comparison;  // when the program was read
  std::string Report;             // what the user is shown
};

// What a finished download says of `lines`.
TVerifyResult VerifyResultOf(const std::vector<std::string>& lines,
                             const link::TDownloadResult& download);

// Starts reading the program of the slot back; `done` runs on the UI thread with the result.
// Answers whether the reading started (not while another runs; a firmware that cannot read
// says so through the link's message).
bool StartVerify(link::TProgramTransfer& transfer, std::vector<std::string> lines,
                 link::TProgramKind kind, std::function<void(const TVerifyResult&)> done);

}  // namespace quarn::monitor
