#include "app/run_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sys/dos_error.h"
#include "sys/signals_ignored.h"

namespace kor {
namespace {

constexpr const char* kNotRegular = "not a regular file";

struct RunLogModule {
  int fd = -1;
} runLogModule;

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

bool NeedsQuotes(std::string_view word) {
  if (word.empty() || word.front() == '"') return true;
  for (const char c : word) {
    if (c == ' ' || IsControl(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  if (!IsControl(static_cast<unsigned char>(c))) {
    out += c;
    return;
  }
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
  out += hex;
}

std::string Timestamp(const std::tm& local) {
  char text[64];
  const long offset = local.tm_gmtoff;
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

std::string Seconds(std::int64_t milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03llds", static_cast<long long>(milliseconds / 1000),
                static_cast<long long>(milliseconds % 1000));
  return text;
}

}  // namespace

std::string LogWord(std::string_view word) {
  if (!NeedsQuotes(word)) return std::string(word);
  std::string quoted = "\"";
  for (const char c : word) AppendEscaped(quoted, c);
  return quoted + '"';
}

std::string CommandWords(const ProgramCall& call) {
  std::string words = LogWord(call.program);
  for (const std::string& argument : call.arguments) words.append(" ").append(LogWord(argument));
  return words;
}

std::string SignalNumberAndName(int signal) {
  const char* name = sigdescr_np(signal);
  return std::to_string(signal) + " (" + (name ? name : "Unknown signal") + ")";
}

std::string LogOutcome(const RunResult& result) {
  if (result.startStatus != 0) {
    return "not started: " + std::to_string(result.startStatus) + " " +
           std::string(DosErrorText(result.startStatus));
  }
  if (result.signal != 0) return "signal " + SignalNumberAndName(result.signal);
  return "exit " + std::to_string(result.exitCode);
}

std::string RunLogLine(const std::tm& start, std::string_view node, const RunResult& result) {
  std::string line = Timestamp(start);
  line.append("\t").append(node).append("\t").append(CommandWords(result.call));
  line.append("\t").append(LogOutcome(result));
  line.append("\t").append(Seconds(result.durationMs < 0 ? 0 : result.durationMs));
  return line + '\n';
}

std::string LogNode(bool nodeAsked, unsigned nodeNumber) {
  if (nodeAsked) return "node=" + std::to_string(nodeNumber);
  const char* task = std::getenv("TASK");
  return LogWord(std::string("TASK=") + (task ? task : ""));
}

bool OpenRunLog(const std::string& path, std::string& reason) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  // ENXIO: a FIFO that nobody reads.
  if (fd < 0) {
    reason = errno == ENXIO ? kNotRegular : std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = kNotRegular;
    close(fd);
    return false;
  }
  if (runLogModule.fd >= 0) close(runLogModule.fd);
  runLogModule.fd = fd;
  return true;
}

void LogRun(std::time_t started, std::string_view node, const RunResult& result) {
  if (runLogModule.fd < 0) return;
  std::tm local{};
  localtime_r(&started, &local);
  const std::string line = RunLogLine(local, node, result);
  // Past the file size limit the line is lost; the program goes on.
  const SignalsIgnored sizeLimit({SIGXFSZ});
  while (write(runLogModule.fd, line.data(), line.size()) < 0 && errno == EINTR) {
  }
}

}  // namespace kor
