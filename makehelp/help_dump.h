// A help file written back as source, so that the help of an existing board can be edited and
// compiled again.
#pragma once

#include <string>

#include "ui/help/help_pack.h"

namespace kor {

enum class HelpReadFault { kNone, kUnreadable, kDamaged };

// Everything of a help file that the viewer shows: its width, the topics with their names and
// texts, and the index. On a fault, error says why.
HelpReadFault ReadHelpFile(const std::string& path, HelpFileSource& file, std::string& error);

// The source that compiles into the same width, topics, names and index. False, with error
// saying why, for a text that no source can give.
bool WriteHelpSource(const HelpFileSource& file, std::string& source, std::string& error);

}  // namespace kor
