/*
 * Turns the producers' coded messages into log lines, keeps them in memory and tells an optional
 * observer of each change. Before a line is added to a log that already holds more than LinesToLog
 * lines, and while automatic saving is on, the lines are written out and emptied. The first
 * automatic save makes a new file named from the clock's date and time; later automatic saves
 * append to that file. "Save to file" always makes a new file and keeps the lines. A folder that
 * cannot be made turns automatic saving off and raises the error panel, while a failed write only
 * adds an error line.
 */
#include "shell/transfer_log.h"

#include <algorithm>
#include <utility>

#include "shell/file_system.h"
#include "shell/shell_texts.h"

namespace quarn::shell {
namespace {

constexpr std::string_view kLogsFolder = "/logs";
constexpr std::string_view kLogFileExtension = ".txt";

// Saves within one second share a name; later ones get " (2)", " (3)", ... rather than replace
// the earlier file. The bound only keeps a broken folder from spinning.
constexpr int kMaxNameTries = 1000;

// Number 1 gives the bare "stem.txt" and number 3 gives "stem (3).txt", so the first try keeps the
// plain name of LogFileName.
std::string NumberedName(const std::string& stem, int number) {
  std::string name = stem;
  if (number > 1) name += " (" + std::to_string(number) + ")";
  name += kLogFileExtension;
  return name;
}

// A frame text ends with the CR LF of its framing; in the log it is one line.
std::string_view WithoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += '\n';
  }
  return content;
}

// Every '.' and ':' in the joined date and time becomes '-', so the stem holds neither character.
std::string FileStem(const LogTimestamp& stamp) {
  std::string stem = ShortDateText(stamp) + " " + ShortTimeText(stamp);
  std::replace(stem.begin(), stem.end(), '.', '-');
  std::replace(stem.begin(), stem.end(), ':', '-');
  return stem;
}

}  // namespace

std::string LogFileName(const LogTimestamp& stamp) { return NumberedName(FileStem(stamp), 1); }

std::string LogFolderFor(const std::string& logPath, const std::string& applicationFolder) {
  return (logPath.empty() ? applicationFolder : logPath) + std::string(kLogsFolder);
}

TransferLog::TransferLog(const TCommonDatas& datas, std::string applicationFolder,
                         const LogClock& clock)
    : linesToLog_(datas.LinesToLog),
      autoSaveLog_(datas.SaveLog),
      folder_(LogFolderFor(datas.LogPath, applicationFolder)),
      clock_(clock) {}

// Only LogString lines carry a date and time of their own; send, receive and error lines get just
// their fixed prefix.
void TransferLog::AddLogMessage(int code, std::string_view text) {
  std::string line;
  switch (code) {
    case LogSend:
      line = texts::kLogSend;
      break;
    case LogRecv:
      line = texts::kLogRecv;
      break;
    case LogError:
      line = texts::kLogError;
      break;
    case LogString: {
      const LogTimestamp now = clock_.Now();
      line = ShortDateText(now) + " " + ShortTimeText(now) + std::string(texts::kLogStr);
      break;
    }
    default:
      return;
  }
  line += WithoutLineEnd(text);
  // The size is checked before the new line goes in. With LinesToLog 100 the 101st line is still
  // appended, and adding the 102nd saves those 101 lines first. A failed save leaves the lines in
  // place, so every later message tries again.
  if (lines_.size() > static_cast<std::size_t>(linesToLog_) && autoSaveLog_) Save(true);
  Append(std::move(line));
}

void TransferLog::Clear() {
  lines_.clear();
  NotifyChanged();
}

LogSaveResult TransferLog::Save(bool automatic) {
  // The folder is made again on every save, so a folder removed during the run is made anew.
  if (!CreateFolders(folder_)) {
    // Without a folder there is nowhere to save to for the rest of the run.
    autoSaveLog_ = false;
    errorText_ = std::string(texts::kLogFolderError) + folder_;
    if (observer_ != nullptr) observer_->ErrorShown(errorText_);
    return {LogSaveStatus::FolderError, folder_};
  }
  const std::string content = JoinLines(lines_);
  LogSaveResult result;
  if (automatic && !autoSaveFile_.empty()) {
    const bool appended = AppendToFile(autoSaveFile_, content);
    result = {appended ? LogSaveStatus::Saved : LogSaveStatus::WriteError, autoSaveFile_};
  } else {
    result = WriteFile(content, clock_.Now());
    // Only a successful automatic save sets the shared file; manual saves and failed writes leave
    // autoSaveFile_ as it was.
    if (automatic && result.Status == LogSaveStatus::Saved) autoSaveFile_ = result.Path;
  }
  if (result.Status != LogSaveStatus::Saved) {
    Append(std::string(texts::kLogSaveError) + result.Path);
    return result;
  }
  // The lines are emptied before the "saved" line is added, so that line opens the fresh log; a
  // manual save keeps the whole log under it.
  if (automatic) {
    lines_.clear();
    NotifyChanged();
  }
  Append(std::string(texts::kLogSaved) + result.Path);
  return result;
}

// WriteNewFile refuses to replace a file, so a taken name moves on to the next number; any other
// failure stops at once and reports that name.
LogSaveResult TransferLog::WriteFile(const std::string& content, const LogTimestamp& stamp) {
  const std::string stem = folder_ + "/" + FileStem(stamp);
  for (int number = 1; number <= kMaxNameTries; ++number) {
    const std::string path = NumberedName(stem, number);
    switch (WriteNewFile(path, content)) {
      case NewFileResult::Written:
        return {LogSaveStatus::Saved, path};
      case NewFileResult::AlreadyExists:
        continue;
      case NewFileResult::Failed:
        return {LogSaveStatus::WriteError, path};
    }
  }
  // All 1000 names were taken; the plain first name is reported.
  return {LogSaveStatus::WriteError, NumberedName(stem, 1)};
}

void TransferLog::Append(std::string line) {
  lines_.push_back(std::move(line));
  // The observer gets the stored element, not the moved-from argument.
  if (observer_ != nullptr) observer_->LineAppended(lines_.back());
}

void TransferLog::NotifyChanged() {
  if (observer_ != nullptr) observer_->LogChanged();
}

}  // namespace quarn::shell
