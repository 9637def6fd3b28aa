/*
 * Collects candidate font paths, first from a command's output and then from a fixed list, and
 * returns the first that is a regular file.
 */
#include "FontLocator.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace varnok {
namespace {

// A stream from popen must be closed with pclose, which also waits for the child process; fclose
// would not do.
struct PipeCloser {
  void operator()(FILE* pipe) const { pclose(pipe); }
};

bool isFontFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string locateFont(const std::string& pattern) {
  // The pattern is ours, never the user's, so it is safe in a command line.
  const std::string command = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
  std::string path;
  if (const std::unique_ptr<FILE, PipeCloser> pipe(popen(command.c_str(), "r")); pipe) {
    char buffer[512];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) path.append(buffer, read);
  }
  // The format prints no newline, so the output is usable as a path; it stays empty when the
  // command cannot run.
  if (isFontFile(path)) return path;
  for (const char* known : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    if (isFontFile(known)) return known;
  }
  return {};
}

}  // namespace varnok
