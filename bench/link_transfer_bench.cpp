// Upload and download of a 1000-instruction program through the whole link, against the
// controller simulator on a pseudo-terminal.
//
// Paced at 115200 baud (every character held for its line time, 10 bits), the measured time is
// compared with the line time of every character that went over the line: the ratio says how
// much the software adds to what the line itself costs. Without pacing, the requests per second
// show the software's own speed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/paced_link.h"
#include "link/session/link_texts.h"

namespace {

using namespace quarn;
using Clock = std::chrono::steady_clock;

// Instruction count used when no argument is given.
constexpr int kDefaultInstructions = 1000;

using bench::GeneratedProgram;
using bench::LineSeconds;

// One transfer's result: wall time from the request until the wait ended, plus the characters and
// requests CountingEvents saw during it.
struct Measure {
  bool Ok = false;
  double Seconds = 0;
  std::size_t Characters = 0;
  std::size_t Requests = 0;
};

class Bench {
 public:
  // A baud of 0 runs the simulator unpaced.
  bool Start(std::uint32_t paceBaud) { return link_.Start(paceBaud); }

  Measure Upload(std::vector<std::string> program) {
    bench::CountingEvents& events = link_.events;
    events.Reset();
    // Reset clears only the counters, not `ended`, so outcomes from earlier lists are skipped by
    // starting the search here.
    const std::size_t seen = events.ended.size();
    const auto start = Clock::now();
    Measure measure;
    if (!link_.transfer->Upload(program, link::TProgramKind::Main, false)) return measure;
    // Points at the first upload outcome since the start, or null until one arrives.
    const auto ended = [&]() -> const link::TListOutcome* {
      for (std::size_t i = seen; i < events.ended.size(); ++i) {
        if (events.ended[i].Label == link::texts::kLabelUpload) return &events.ended[i];
      }
      return nullptr;
    };
    // The RunFor result is ignored; a timeout shows up as a missing outcome below.
    link_.ui.RunFor(std::chrono::minutes(5), [&] { return ended() != nullptr; });
    measure.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Success needs an outcome that reached the end without failing.
    measure.Ok = ended() != nullptr && ended()->ReachedEnd && !ended()->Failed;
    measure.Characters = events.characters;
    measure.Requests = events.requests;
    return measure;
  }

  // Finished once the transfer stops reading. It succeeds only if the number of decoded lines
  // equals `expectedLines`.
  Measure Download(std::size_t expectedLines) {
    link_.events.Reset();
    const auto start = Clock::now();
    Measure measure;
    if (!link_.transfer->StartDownload(link::TProgramKind::Main, true)) return measure;
    link_.ui.RunFor(std::chrono::minutes(5), [&] { return !link_.transfer->Reading(); });
    measure.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const link::TDownloadResult result = link_.transfer->LastDownload();
    measure.Ok = result.Succeeded() && static_cast<std::size_t>(result.Decoded) == expectedLines;
    measure.Characters = link_.events.characters;
    measure.Requests = link_.events.requests;
    return measure;
  }

 private:
  bench::PacedLink link_;
};

// The ratio divides the measured time by the line time. For example, 11520 characters take 1.0 s
// of line time, so 1.5 s measured prints 1.500. Zero characters print a ratio of 0.
void ReportPaced(const char* what, const Measure& m) {
  const double line = LineSeconds(m.Characters);
  std::printf(
      "%-9s paced 115200: %s  measured %.3f s  line time %.3f s (%zu characters, %zu "
      "requests)  ratio %.3f\n",
      what, m.Ok ? "ok    " : "FAILED", m.Seconds, line, m.Characters, m.Requests,
      line > 0 ? m.Seconds / line : 0.0);
}

// Requests per second, printed as 0 when no time was measured.
void ReportUnpaced(const char* what, const Measure& m) {
  std::printf("%-9s unpaced:      %s  %.3f s  %zu requests  %.0f requests/s\n", what,
              m.Ok ? "ok    " : "FAILED", m.Seconds, m.Requests,
              m.Seconds > 0 ? static_cast<double>(m.Requests) / m.Seconds : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument reads as 0 and is rejected below.
  const int instructions = argc > 1 ? std::atoi(argv[1]) : kDefaultInstructions;
  if (instructions < 1) {
    std::fprintf(stderr, "usage: link_transfer_bench [INSTRUCTIONS]\n");
    return 2;
  }
  const std::vector<std::string> program = GeneratedProgram(instructions);
  bool ok = true;
  {
    // Each run has its own scope, so one link and simulator are torn down before the next starts.
    Bench paced;
    if (!paced.Start(115200)) {
      std::fprintf(stderr, "link_transfer_bench: the simulator did not start\n");
      return 1;
    }
    // The upload comes first because the download reads back the program just uploaded, expecting
    // `program.size()` lines.
    const Measure up = paced.Upload(program);
    const Measure down = paced.Download(program.size());
    ReportPaced("upload", up);
    ReportPaced("download", down);
    ok = ok && up.Ok && down.Ok;
  }
  {
    Bench unpaced;
    // An unpaced start failure exits without a message.
    if (!unpaced.Start(0)) return 1;
    const Measure up = unpaced.Upload(program);
    const Measure down = unpaced.Download(program.size());
    ReportUnpaced("upload", up);
    ReportUnpaced("download", down);
    ok = ok && up.Ok && down.Ok;
  }
  return ok ? 0 : 1;
}
