// The link commands: identify a controller, upload and download its program, read named
// registers and poll its state, over a serial device or a pseudo-terminal.
#pragma once

#include <string>
#include <vector>

#include "tools/quarn-cli/cli.h"
#include "tools/quarn-cli/link_cli_session.h"

namespace quarn::cli {

// Connects, identifies the controller and prints its model and versions.
int RunInfo(const LinkOptions& options, Io& io);

struct UploadOptions {
  LinkOptions Link;
  bool Service = false;  // the service program instead of the main one
  bool Protect = false;  // protected against reading
  std::string File;
};
int RunUpload(const UploadOptions& options, Io& io);

struct DownloadOptions {
  LinkOptions Link;
  bool Service = false;
};
// The program on stdout as the IL list would receive it; messages on stderr.
int RunDownload(const DownloadOptions& options, Io& io);

struct ReadOptions {
  LinkOptions Link;
  std::vector<std::string> Names;  // register names of the model's table
};
int RunRead(const ReadOptions& options, Io& io);

// Polls every state register of the model once and prints what the window would show.
int RunState(const LinkOptions& options, Io& io);

struct VerifyOptions {
  LinkOptions Link;
  bool Service = false;
  std::string File;  // an LD file (by its .ld ending, compiled first) or an IL file
};
// Reads the program back and compares it with the file's: ExitOk when the controller holds it,
// ExitRefused when it holds another or could not be read, ExitUsage for a file that cannot be
// read or a diagram that does not compile.
int RunVerify(const VerifyOptions& options, Io& io);

}  // namespace quarn::cli
