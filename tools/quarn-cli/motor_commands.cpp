/*
 * Runs one direct-control action for scripts. RunMotor first turns the flags and ARGs into an
 * Action closure and only then loads the settings and connects, so usage errors never open the
 * port. The closure runs against a motor::TDirectControl whose link is a RememberingLink, which
 * shows afterwards which request was sent. RunMotor waits for that request's list by its label and
 * turns a failed RUN check into the run-mode message. For params it prints the values an answer
 * observer collected; with --wait it polls status and position until the motor stands still. Usage
 * errors return ExitUsage and refusals return ExitRefused.
 */
#include "tools/quarn-cli/motor_commands.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>

#include "link/device/current_description.h"
#include "link/device/register_map.h"
#include "link/session/link_texts.h"
#include "motor/direct_control.h"
#include "motor/direct_settings.h"
#include "motor/motor_texts.h"
#include "motor/value_editing.h"

namespace quarn::cli {
namespace {

using std::chrono::milliseconds;
using Send = std::function<bool(motor::TDirectControl&)>;

// `until` accepts inputs 0 to kInputs - 1, which is 0 to 7.
constexpr int kInputs = 8;
// The pause between two status polls in WaitForStandstill.
constexpr milliseconds kPollPause{20};
// WaitForStandstill passes this same label to SendNamedReads and to WaitForList, so the wait
// matches the reads it just sent.
constexpr std::string_view kWaitLabel = "motor --wait";

// The panel's link, remembering the last request so that the command knows which list to wait
// for and whether it had the RUN check.
class RememberingLink final : public motor::TDirectControlLink {
 public:
  explicit RememberingLink(link::TConnectionSession& session) : inner_(session) {}
  // The request is recorded before it is forwarded, so last is set even when the inner send fails.
  // RunMotor treats a last that is still empty as a refusal that came before any request.
  bool Send(const motor::TDirectRequest& request) override {
    last = request;
    return inner_.Send(request);
  }
  void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
  motor::TMotorCache Cache() const override { return inner_.Cache(); }

  std::optional<motor::TDirectRequest> last;

 private:
  motor::TSessionDirectLink inner_;
};

// Gives the label a request's list is sent under, so RunMotor waits for the right list. Reads
// requests carry their own label, and a form outside the switch yields an empty string.
std::string LabelOf(const motor::TDirectRequest& request) {
  switch (request.Form) {
    case motor::TDirectForm::List:
      return std::string(link::texts::kLabelDirectCommand1);
    case motor::TDirectForm::Record:
      return std::string(link::texts::kLabelDirectCommand2);
    case motor::TDirectForm::RecordValue:
      return std::string(link::texts::kLabelDirectCommand3);
    case motor::TDirectForm::Reads:
      return request.Label;
  }
  return {};
}

// What an action sends, once its arguments are known to be right.
struct Action {
  // Calls the panel and answers whether the panel accepted and sent the request; false becomes
  // ExitRefused.
  Send Run;
  bool Motion = false;  // --wait applies
};

// Returns ExitUsage so a caller can write `return Usage(...)`; inside the action builders the code
// is ignored and nullopt is returned.
int Usage(Io& io, const std::string& text) {
  io.err << "quarn-cli: motor: " << text << "\n";
  return ExitUsage;
}

// Checks the ARGs of move, goto, home, run, until and stop and captures them by value in the
// closure. It answers nullopt after printing a message, or silently for an action it does not
// handle.
std::optional<Action> MotionAction(const MotorOptions& o, Io& io) {
  const auto& a = o.Args;
  // Prints "ACTION takes FORM" when the number of ARGs is wrong; `move` with none prints "move
  // takes STEPS".
  const auto count = [&](std::size_t wanted, const char* form) {
    if (a.size() == wanted) return true;
    Usage(io, o.Action + " takes " + form);
    return false;
  };
  if (o.Action == "move" || o.Action == "goto") {
    if (!count(1, o.Action == "move" ? "STEPS" : "POS")) return std::nullopt;
    // ReadInt32 only validates. The text itself goes on to Move or GotoCoordinate, so "-5" is
    // passed exactly as written, with its sign.
    if (!motor::ReadInt32(a[0])) {
      Usage(io, a[0] + " is not a whole number from -2147483648 to 2147483647");
      return std::nullopt;
    }
    const std::string value = a[0];
    if (o.Action == "move") {
      return Action{[value](auto& p) { return p.Move(motor::TDirection::Forward, value); }, true};
    }
    const bool shortest = o.Shortest;
    return Action{[value, shortest](auto& p) {
                    return p.GotoCoordinate(motor::TDirection::Forward, value, shortest);
                  },
                  true};
  }
  if (o.Action == "home") {
    if (!count(0, "no arguments")) return std::nullopt;
    return Action{[](auto& p) { return p.GoHome(motor::TDirection::Backward); }, true};
  }
  if (o.Action == "run") {
    // If the count is wrong, count has already printed its message. The second message fires only
    // for a single ARG that is neither word, so exactly one message is printed either way: `run`
    // and `run up` both print "run takes fwd or rev".
    if (!count(1, "fwd or rev") || (a[0] != "fwd" && a[0] != "rev")) {
      if (a.size() == 1) Usage(io, "run takes fwd or rev");
      return std::nullopt;
    }
    const auto direction = a[0] == "fwd" ? motor::TDirection::Forward : motor::TDirection::Backward;
    return Action{[direction](auto& p) { return p.Run(direction); }, true};
  }
  if (o.Action == "until") {
    if (!count(2, "INPUT and rise or fall")) return std::nullopt;
    const auto input = motor::ReadDecimal(a[0]);
    // The input must be a decimal from 0 to 7; "8" fails because 8 >= kInputs.
    if (!input || *input < 0 || *input >= kInputs || (a[1] != "rise" && a[1] != "fall")) {
      Usage(io, "until takes an INPUT from 0 to 7 and rise or fall");
      return std::nullopt;
    }
    // Without --check the motor starts whatever the input shows (the "front" commands).
    const motor::TGoUntilSwitches switches{o.Check ? 0 : 1, a[1] == "fall" ? 1 : 0, o.Hard ? 1 : 0};
    const int index = static_cast<int>(*input);
    return Action{[index, switches](auto& p) { return p.GoUntil(index, switches); }, true};
  }
  if (o.Action == "stop") {
    if (!count(1, "hard or slow") || (a[0] != "hard" && a[0] != "slow")) {
      if (a.size() == 1) Usage(io, "stop takes hard or slow");
      return std::nullopt;
    }
    using motor::TStopKind;
    // The two flags pick one of four stop kinds: `stop slow --hiz` gives SlowHiz.
    const TStopKind kind = a[0] == "hard" ? (o.HiZ ? TStopKind::HardHiz : TStopKind::HardStop)
                                          : (o.HiZ ? TStopKind::SlowHiz : TStopKind::SlowStop);
    return Action{[kind](auto& p) { return p.Stop(kind); }, true};
  }
  // Reached only for set and params, which RunMotor never sends here because it routes them to
  // SettingAction.
  return std::nullopt;
}

std::optional<Action> SettingAction(const MotorOptions& o, Io& io) {
  if (o.Action == "params") {
    if (!o.Args.empty()) {
      Usage(io, "params takes no arguments");
      return std::nullopt;
    }
    return Action{[](auto& p) { return p.ReadAll(); }, false};
  }
  // Any action other than params that reaches this point is treated as set.
  if (o.Args.size() != 2) {
    Usage(io, "set takes NAME and VALUE");
    return std::nullopt;
  }
  const std::string name = o.Args[0];
  const auto names = motor::PanelSettingNames();
  // NAME must be one of PanelSettingNames. On a mismatch, every valid name is listed in the
  // message, separated by ", ".
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    std::string known;
    for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    Usage(io, name + " is not a parameter of the panel; these are: " + known);
    return std::nullopt;
  }
  const auto value = motor::ReadDecimal(o.Args[1]);
  if (!value) {
    Usage(io, o.Args[1] + " is not a whole number");
    return std::nullopt;
  }
  // A value no control of the panel can give is a usage error, found before connecting.
  if (!motor::SettingValueFits(name, *value)) {
    Usage(io, o.Args[1] + " is not a value of " + name);
    return std::nullopt;
  }
  // The closure succeeds only when SendSetting reports Sent. Motion is false, so RunMotor refuses
  // --wait for set and params.
  return Action{[name, v = *value](auto& p) {
                  return motor::SendSetting(p, name, v) == motor::TSettingResult::Sent;
                },
                false};
}

// The flags only some actions take.
bool FlagsFit(const MotorOptions& o, Io& io) {
  const auto refuse = [&](const char* flag, const char* actions) {
    Usage(io, std::string(flag) + " goes with " + actions + " only");
    return false;
  };
  if (o.Shortest && o.Action != "goto") return refuse("--shortest", "goto");
  // --hard and --check share a single message.
  if ((o.Hard || o.Check) && o.Action != "until") return refuse("--hard and --check", "until");
  if (o.HiZ && o.Action != "stop") return refuse("--hiz", "stop");
  return true;
}

// Polls the motor until neither a move nor a run is under way, at most `limit`; answers whether
// it ended.
bool WaitForStandstill(CliLink& link, milliseconds limit) {
  // Each round reads GET_MOTOR_STATUS and GET_ABS_POS and waits for that list, then tests the busy
  // bits in the session state. The deadline is checked only after a poll, so even a limit of 0
  // polls once. A failed send or a list that does not reach its end answers false.
  link::TConnectionSession& session = link.Session();
  link::TDC_Records_Array records = {link::FindParameterRecord("GET_MOTOR_STATUS"),
                                     link::FindParameterRecord("GET_ABS_POS")};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    if (!session.Modbus().SendNamedReads(session.DeviceId(), std::string(kWaitLabel), records)) {
      return false;
    }
    const auto outcome = link.WaitForList(std::string(kWaitLabel), link.ListLimit(records.size()));
    if (!outcome || !outcome->ReachedEnd) return false;
    const std::uint8_t status = session.State().MotorStatus;
    // Either busy bit still set means a move or a run is under way.
    if ((status & (motor::kStatusBusyMove | motor::kStatusBusyRun)) == 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The condition never holds, so this waits the full kPollPause.
    link.RunUntil([] { return false; }, kPollPause);
  }
}

}  // namespace

// Built on first call and returned by reference for the rest of the program.
const std::vector<std::string>& MotorActions() {
  static const std::vector<std::string> actions = {"move",  "goto", "home", "run",
                                                   "until", "stop", "set",  "params"};
  return actions;
}

int RunMotor(const MotorOptions& options, Io& io) {
  // The flags, the ARGs and the pairing of --wait with a motion are all checked before LoadDatas
  // and Connect.
  if (!FlagsFit(options, io)) return ExitUsage;
  const bool setting = options.Action == "set" || options.Action == "params";
  std::optional<Action> action = setting ? SettingAction(options, io) : MotionAction(options, io);
  if (!action) return ExitUsage;
  if (options.WaitMs >= 0 && !action->Motion) return Usage(io, "--wait goes with a motion only");

  shell::TCommonDatas datas;
  // A failing code from LoadDatas is returned unchanged, before the link is built.
  if (const int code = LoadDatas(options.Link, datas, io); code != ExitOk) return code;
  // Messages go to stderr: stdout carries position=P and the NAME=VALUE lines alone.
  CliLink link(options.Link, datas, io.err);
  std::mutex mutex;
  // The key is the function shifted left 16 bits, OR the address. Function 3 with address 0x0010
  // gives 0x00030010.
  std::map<std::uint32_t, std::int32_t> values;  // by function and address
  // The observer is installed before Connect. It writes values under mutex, and the params branch
  // reads the map under the same mutex.
  link.Session().SetAnswerObserver([&](const link::TAcceptedAnswer& answer) {
    std::lock_guard lock(mutex);
    values[static_cast<std::uint32_t>(answer.Function) << 16 | answer.Address] = answer.Value;
  });
  if (const int code = Connect(link, false, io); code != ExitOk) return code;

  RememberingLink direct(link.Session());
  motor::TDirectControl panel(direct);
  // The message count before the action, so messages the panel adds during the action can be
  // detected.
  const std::size_t shown = link.Events().messages.size();
  if (!action->Run(panel)) {
    // When the panel sent nothing and added no message, the action failed only because the model
    // has no register for it; otherwise a message has already been shown.
    if (!direct.last && link.Events().messages.size() == shown) {
      io.err << "quarn-cli: motor: " << link::CurrentDescription().ModelName
             << " has no register for this\n";
    }
    return ExitRefused;
  }
  const motor::TDirectRequest& sent = *direct.last;
  // The limit grows with the request's record count: for 3 records it is ListLimit(7).
  const auto outcome = link.WaitForList(LabelOf(sent), link.ListLimit(2 * sent.Records.size() + 1));
  if (!outcome) {
    io.err << "The command did not end in time.\n";
    return ExitRefused;
  }
  if (!outcome->ReachedEnd || outcome->Failed) {
    // The list stops at the run/stop read when the controller is not in RUN.
    const bool notRunning =
        sent.CheckRun && outcome->Error == std::string(link::texts::kTransferNotFinished) + "0";
    io.err << (notRunning ? std::string(motor::texts::kRunModeOnly) : outcome->Error) << "\n";
    return ExitRefused;
  }
  // Lines follow the order of the request's records. A record whose answer the observer never saw
  // is left out.
  if (options.Action == "params") {
    std::lock_guard lock(mutex);
    for (const link::TDC_Record& record : sent.Records) {
      const auto found =
          values.find(static_cast<std::uint32_t>(record.Function) << 16 | record.Address);
      if (found != values.end()) {
        io.out << motor::ParameterName(record.Name) << "=" << found->second << "\n";
      }
    }
  }
  // position=P is printed even when the wait fails; the exit code stays ExitOk, with only a
  // message on stderr.
  if (options.WaitMs >= 0) {
    const bool ended = WaitForStandstill(link, milliseconds(options.WaitMs));
    io.out << "position=" << link.Session().State().Position << "\n";
    if (!ended) {
      io.err << "quarn-cli: motor: the motion had not ended after " << options.WaitMs << " ms\n";
    }
  }
  return ExitOk;
}

}  // namespace quarn::cli
