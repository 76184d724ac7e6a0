// The run log's line and the pause's line for any command, node and outcome: the log line
// always splits back into its five fields and the command into the words as passed, and no
// control character reaches either line raw (the pause's goes to the terminal).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/run_log.h"
#include "app/run_pause.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/run_log_reader.h"

namespace kor::fuzz {
namespace {

bool RawControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

RunResult AnyResult(FuzzInput& in) {
  RunResult result;
  result.call.program = in.Text(40);
  for (std::size_t count = in.Below(6); count > 0; --count) {
    result.call.arguments.push_back(in.Text(40));
  }
  const std::uint8_t ending = in.Byte();
  if (ending % 3 == 0) result.startStatus = static_cast<std::int16_t>(in.Word());
  if (ending % 3 == 1) result.signal = in.Byte() % 70;
  result.exitCode = in.Byte();
  result.durationMs = static_cast<std::int64_t>(in.Word()) * in.Word() - 1000;
  return result;
}

void CheckLogLine(const std::string& node, const RunResult& result) {
  const std::string line = RunLogLine(std::tm{}, LogWord(node), result);
  Check(!line.empty() && line.back() == '\n', "a log line ends with its line end");
  const std::string body = line.substr(0, line.size() - 1);
  std::size_t tabs = 0;
  for (const char c : body) {
    if (c == '\t') {
      ++tabs;
    } else {
      Check(!RawControl(c), "no control character stands raw in a log line");
    }
  }
  Check(tabs == 4, "a log line has five fields");
  const std::vector<std::string> fields = test::LogFields(body);
  Check(test::LogWords(fields[1]) == std::vector<std::string>{node}, "the node reads back");
  std::vector<std::string> command = {result.call.program};
  command.insert(command.end(), result.call.arguments.begin(), result.call.arguments.end());
  Check(test::LogWords(fields[2]) == command, "the command reads back word for word");
}

void CheckPauseLine(const RunResult& result) {
  const std::string line = PauseLine(result);
  for (const char c : line) Check(!RawControl(c), "no control character reaches the terminal");
  Check(line.starts_with(CommandWords(result.call) + " "),
        "the pause's line starts with the command");
}

}  // namespace
}  // namespace kor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kor::fuzz::FuzzInput in(data, size);
  const std::string node = in.Text(20);
  const kor::RunResult result = kor::fuzz::AnyResult(in);
  kor::fuzz::CheckLogLine(node, result);
  kor::fuzz::CheckPauseLine(result);
  return 0;
}
