// A direct-control link that records what the panel hands it, and a short text of a request.
#pragma once

#include <string>
#include <vector>

#include "motor/direct_link.h"

namespace quarn::motor::testing {

class RecordingDirectLink : public TDirectControlLink {
 public:
  bool Send(const TDirectRequest& request) override {
    requests.push_back(request);
    return accept;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  TMotorCache Cache() const override { return cache; }

  bool accept = true;
  TMotorCache cache;
  std::vector<TDirectRequest> requests;
  std::vector<std::string> messages;
};

// "List run back: SET_FDIR=1 CMD_RUN=0 APPLY_CMD=1": the form, the run check and the read-back,
// then each register with the value it writes ("Reads LABEL: NAME NAME" for a read list).
inline std::string Describe(const TDirectRequest& request) {
  static constexpr const char* kForms[] = {"List", "Record", "RecordValue", "Reads"};
  std::string text = kForms[static_cast<std::size_t>(request.Form)];
  if (request.Form == TDirectForm::Reads) {
    text += " " + request.Label + ":";
    for (const auto& record : request.Records) text += " " + record.Name;
    return text;
  }
  if (request.CheckRun) text += " run";
  if (request.ReadBack) text += " back";
  text += ":";
  for (const auto& record : request.Records) {
    const std::int32_t value =
        request.Form == TDirectForm::RecordValue ? request.Value : record.Value;
    text += " " + record.Name + "=" + std::to_string(value);
  }
  return text;
}

}  // namespace quarn::motor::testing
