// Reading a help source, the text an operator writes, into the content of a help file, checked
// line by line against what the help file and the program's help window can hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "product/help_window.h"
#include "ui/help/help_pack.h"
#include "ui/screen/screen.h"

namespace kor {

// The widths the program's help window can show: one text column at least, and its right
// edge on the screen.
constexpr int kHelpMinWidth = 5;
constexpr int kHelpMaxWidth = kScreenCols - kToolsHelpLeft + 1;
constexpr int kHelpDefaultWidth = 60;
// Frame and a blank on either side: what a line of text may use of the width.
constexpr int kHelpWidthMargin = 4;
constexpr int kHelpRowsPerPage = kToolsHelpBottom - kToolsHelpTop - 1;

struct HelpMessage {
  int line = 0;    // 0: the source as a whole
  int column = 0;  // of a character counted from 1; 0: the line as a whole
  bool warning = false;
  std::string text;
};

struct CompiledHelpSource {
  HelpFileSource file;
  // In the order of the lines they name; those about the source as a whole come last.
  std::vector<HelpMessage> messages;

  bool HasErrors() const;
};

// Every fault of the source is a message; the file is complete only without errors.
CompiledHelpSource CompileHelpSource(std::string_view source);

}  // namespace kor
