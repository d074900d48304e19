/*
 * Turns a program read-back into a verify result: a failed download gives only a report saying
 * why, and a successful one is compared with the editor's lines and reported. StartVerify moves
 * the lines into the read-back callback, so the comparison runs when the reading ends.
 */
#include "monitor/program_verify.h"

#include <utility>

#include "monitor/monitor_texts.h"

namespace quarn::monitor {

TVerifyResult VerifyResultOf(const std::vector<std::string>& lines,
                             const link::TDownloadResult& download) {
  TVerifyResult result;
  // On failure, Status stays NotRead and Comparison stays empty.
  if (!download.Succeeded()) {
    // A reading that got to the end but could not convert every instruction has no message.
    if (download.Kind == link::TReadResult::Complete) {
      result.Report = texts::kNotReadCompletely;
    } else {
      result.Report = std::string(texts::kNotReadBack) +
                      (download.Message.empty() ? "." : ": " + download.Message);
    }
    return result;
  }
  result.Comparison = CompareProgram(lines, download.Lines);
  result.Status = result.Comparison.Same ? TVerifyStatus::Same : TVerifyStatus::Different;
  result.Report = ComparisonReport(result.Comparison);
  return result;
}

bool StartVerify(link::TProgramTransfer& transfer, std::vector<std::string> lines,
                 link::TProgramKind kind, std::function<void(const TVerifyResult&)> done) {
  // Answers what StartReadBack answers, and `done` runs only through its callback.
  return transfer.StartReadBack(
      kind, [lines = std::move(lines), done = std::move(done)](const link::TDownloadResult& read) {
        done(VerifyResultOf(lines, read));
      });
}

}  // namespace quarn::monitor
