// The run log of --log=FILE: one line for every utility and shell run, appended, so that
// several KorTools (one per node) can share one file.
//
// A line holds five fields separated by tabs:
//   start time   local time in ISO 8601 with its offset, 2026-12-26T10:05:21+01:00
//   node         node=N for the node configuration (the node asked for), else TASK=value
//   command      the program and its arguments as passed, separated by blanks
//   outcome      exit N | signal N (Name) | not started: N Text (the DOS error of the start)
//   duration     seconds with three decimals, 2.431s
// A word of the node or the command is written as it is unless it is empty, starts with a
// double quote or holds a blank or a control character: then it stands in double quotes, with
// \" \\ \t \n \r and \xHH (the other control characters) inside. No tab or line end is ever
// written raw inside a field.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "sys/program_runner.h"

namespace kor {

std::string LogWord(std::string_view word);
// The program and its arguments, each word as LogWord writes it, separated by blanks.
std::string CommandWords(const ProgramCall& call);
// 11 (Segmentation fault): the number and the signal's English name.
std::string SignalNumberAndName(int signal);
std::string LogOutcome(const RunResult& result);
// start: the local time the run started, tm_gmtoff included.
std::string RunLogLine(const std::tm& start, std::string_view node, const RunResult& result);

// The node field: node=N, or TASK= and the variable's value (empty when unset).
std::string LogNode(bool nodeAsked, unsigned nodeNumber);

// Opens (or makes) the log for appending; false with the reason when it cannot, or when it is
// not a regular file (a terminal or a pipe there would disturb the screen or block).
bool OpenRunLog(const std::string& path, std::string& reason);
// Appends the line of a run that started at `started`, with one write; without an open log,
// or when the write fails, nothing happens.
void LogRun(std::time_t started, std::string_view node, const RunResult& result);

}  // namespace kor
