/*
 * Runs the serial link for the command-line tools on the calling thread. CliLink builds a headless
 * dispatcher, the port, a connection session and a program transfer, and every wait turns the
 * dispatcher's loop until a condition holds or a deadline passes. CliEvents records what the
 * session reports (messages, result lines, list outcomes, state changes, the count of commands
 * read) so that the waits and the commands can test it, and it copies transfer-log lines to a file
 * once one is opened. LoadSettings or LoadDatas fill the settings before a CliLink is built;
 * Connect opens the optional log first and then the port.
 */
#include "tools/quarn-cli/link_cli_session.h"

#include <climits>
#include <ostream>

#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "shell/link_settings.h"
#include "shell/settings_file.h"

namespace quarn::cli {
namespace {

using std::chrono::milliseconds;

// The index comes from the distance between two pointers, which holds only while FindModelByName
// points into ModelList(); an unknown name gives -1.
int ModelIndex(const std::string& name) {
  const link::TDeviceDescription* model = link::FindModelByName(name);
  return model == nullptr ? -1 : static_cast<int>(model - link::ModelList().data());
}

// The transfer log of the command line is written straight to its file, never saved by the log
// itself.
shell::TCommonDatas LogSettings(shell::TCommonDatas datas) {
  datas.SaveLog = false;
  datas.LinesToLog = INT_MAX;
  return datas;
}

}  // namespace

bool LoadSettings(const LinkOptions& options, shell::TCommonDatas& datas, std::string& error) {
  const std::string path =
      options.Settings.empty() ? shell::DefaultSettingsPath() : options.Settings;
  const shell::SettingsReadResult read = shell::ReadSettingsFile(path, datas);
  // Only a settings file named on the command line has to be read; a missing default file is not
  // an error, and the command then runs with whatever datas holds.
  if (read.Status != shell::SettingsFileStatus::Read && !options.Settings.empty()) {
    error = read.Message.empty() ? "cannot read " + path : read.Message;
    return false;
  }
  return true;
}

int LoadDatas(const LinkOptions& options, shell::TCommonDatas& datas, Io& io) {
  std::string error;
  if (LoadSettings(options, datas, error)) return ExitOk;
  io.err << "quarn-cli: " << error << "\n";
  return ExitUsage;
}

int Connect(CliLink& link, bool identify, Io& io) {
  std::string error;
  if (!link.Options().Log.empty() && !link.Events().OpenLog(link.Options().Log, error)) {
    io.err << "quarn-cli: " << error << "\n";
    return ExitUsage;
  }
  if (link.Connect(identify, io.err)) return ExitOk;
  // A session that connected, or a message box that was shown, means the controller answered or
  // refused, which gives ExitRefused; otherwise the port did not open, and CliLink::Connect has
  // already printed why.
  return link.Session().Connected() || !link.Events().messages.empty() ? ExitRefused : ExitUsage;
}

// ---- Events

CliEvents::CliEvents(std::ostream& printed, const shell::TCommonDatas& datas)
    : out_(printed), log_(LogSettings(datas), ".", clock_) {}

bool CliEvents::OpenLog(const std::string& path, std::string& error) {
  // trunc replaces an earlier log, and binary writes each '\n' unchanged.
  log_file_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!log_file_) {
    error = "cannot write the transfer log to " + path;
    return false;
  }
  // The observer is set only after the file has opened, so LineAppended never writes to a closed
  // stream.
  log_.SetObserver(this);
  return true;
}

void CliEvents::MessageBox(const std::string& text) {
  // Messages are kept so that Connect and RunUpload can tell whether anything was reported before
  // they print their own text.
  messages.push_back(text);
  out_ << text << '\n';
}

void CliEvents::ResultLine(const std::string& text, link::TLampColour) { results.push_back(text); }

void CliEvents::RequestListEnded(const link::TListOutcome& outcome) { outcomes.push_back(outcome); }

void CliEvents::TransferLogLine(link::TTransferLogCode code, const std::string& text) {
  // Until OpenLog succeeds, transfer lines are dropped; this is why Connect opens the log before
  // the port.
  if (!log_file_.is_open()) return;
  log_.AddLogMessage(static_cast<int>(code), text);
  log_.Clear();  // each line is in the file already
}

void CliEvents::LineAppended(const std::string& line) {
  // Flushing each line keeps the file complete even if the process ends mid-transfer.
  log_file_ << line << '\n';
  log_file_.flush();
}

// ---- The connection

CliLink::CliLink(const LinkOptions& options, const shell::TCommonDatas& datas,
                 std::ostream& messages)
    : options_(options), events_(messages, datas) {
  // The session is built in the body from port_, ui_ and events_, which the header declares before
  // session_, so all three exist by now.
  session_ =
      std::make_unique<link::TConnectionSession>(port_, ui_, events_, shell::LinkTimingsOf(datas));
  session_->SelectModelByIndex(ModelIndex(options.Model));
  transfer_ = std::make_unique<link::TProgramTransfer>(*session_);
}

CliLink::~CliLink() {
  transfer_.reset();  // a download still reading ends here; its last lines are posted by now
  // The wait is bounded by the limit of a single request, so teardown cannot hang on a controller
  // that stopped answering.
  RunUntil([&] { return !session_->Modbus().Busy(); }, ListLimit(1));
  // Each post handled may post more, so the loop drains until a pass runs nothing.
  while (ui_.RunPending() > 0) {
  }
  // The session goes before the port and the dispatcher it uses.
  session_.reset();
  port_.Close();
  ui_.Close();
}

bool CliLink::Connect(bool identify, std::ostream& err) {
  const link::TPortOpenResult opened = session_->Connect(options_.Port, options_.Id, identify);
  if (!opened.Opened) {
    err << "quarn-cli: " << opened.Message << '\n';
    return false;
  }
  if (!identify) return true;
  link::TModBus& modbus = session_->Modbus();
  // The bound grows with the parameter reads of the current description.
  const std::size_t reads = link::CurrentDescription().ParameterReads.size() + 6;
  const bool identified =
      RunUntil([&] { return !session_->Connected() || (!modbus.Identifying() && !modbus.Busy()); },
               ListLimit(reads));
  ui_.RunPending();  // what the identification posted last
  if (!session_->Connected()) return false;
  if (!identified) {
    err << "quarn-cli: the controller did not finish its identification in time\n";
    return false;
  }
  // A list of the identification that a refusal ended leaves the versions or parameters unread.
  for (const link::TListOutcome& outcome : events_.outcomes) {
    // Only a failed list with an error text stops the connection; a failure without text is let
    // through.
    if (outcome.Failed && !outcome.Error.empty()) {
      err << outcome.Error << "\n";
      return false;
    }
  }
  return true;
}

bool CliLink::RunDownload() {
  // Each step may take the transfer's own limit plus 5 s before the download counts as stalled.
  const milliseconds step = transfer_->StepLimit() + milliseconds(5000);
  while (transfer_->Reading()) {
    // Progress means the reading stopped, a list ended or the count of commands read changed; each
    // one restarts the step's deadline from these snapshots.
    const std::size_t ended = events_.outcomes.size();
    const int read = events_.commands_read;
    if (!RunUntil(
            [&] {
              return !transfer_->Reading() || events_.outcomes.size() != ended ||
                     events_.commands_read != read;
            },
            step)) {
      return false;
    }
  }
  return true;
}

bool CliLink::RunUntil(const std::function<bool()>& done, milliseconds limit) {
  return ui_.RunFor(limit, done);
}

std::optional<link::TListOutcome> CliLink::WaitForList(const std::string& label,
                                                       milliseconds limit) {
  // Only outcomes that arrive after this call count, so an earlier list with the same label cannot
  // match.
  const std::size_t seen = events_.outcomes.size();
  std::optional<link::TListOutcome> found;
  RunUntil(
      [&] {
        for (std::size_t i = seen; i < events_.outcomes.size(); ++i) {
          // When several new lists share the label, the last one wins.
          if (events_.outcomes[i].Label == label) found = events_.outcomes[i];
        }
        return found.has_value();
      },
      limit);
  return found;
}

milliseconds CliLink::ListLimit(std::size_t requests) const {
  const link::TDerivedTimes times = session_->Modbus().Times();
  // For example, with a TotalTimeout of 1000 ms and 3 requests: 1000 × (2·3 + 2) + 5000 = 13,000
  // ms.
  return times.TotalTimeout * static_cast<std::int64_t>(2 * requests + 2) + milliseconds(5000);
}

}  // namespace quarn::cli
