#include <algorithm>
#include <cstdint>
#include <string>

#include "ui/help/help_viewer_internal.h"
#include "ui/help/pick_list.h"

namespace kor {
namespace {

constexpr const char* kIndexTitle = " Topics ";

bool ReadBlocks(const HelpRecord& help, HelpIndexBlocks& blocks) {
  // Blocks that were read once are reused on later calls; a failure clears both, so no half-read
  // block is kept and the next call tries again.
  if (blocks.read) return true;
  blocks.read = ReadTopicNames(*help.file, help.header, blocks.names) &&
                ReadIndexOrder(*help.file, help.header, blocks.order);
  if (!blocks.read) blocks = {};
  return blocks.read;
}

std::uint16_t OrderedTopic(const HelpIndexBlocks& blocks, std::uint16_t item) {
  return item >= 1 && item <= blocks.order.size() ? blocks.order[item - 1U] : 0;
}

HelpIndexOutcome RunIndexList(const HelpRecord& help, FramedWindow& window,
                              const HelpIndexBlocks& blocks, std::uint16_t count,
                              std::uint16_t& topic) {
  const HelpColours& c = help.colours;
  const PickColours colours = {.item = c.text,
                               .frame = c.frame,
                               .search = c.title,
                               .current = c.currentRef,
                               .altItem = c.text,
                               .altCurrent = c.currentRef,
                               .unselectable = c.text};
  const PickItemText items = [&](std::uint16_t item) {
    std::string text(" ");  // appended: GCC 12 at -O3 warns (-Wrestrict) on " " + name
    text += TopicNameInBlock(blocks.names, help.header.nameSize, OrderedTopic(blocks, item));
    return text;
  };
  std::uint16_t choice = 1;
  std::uint16_t firstRow = 1;
  const std::uint8_t columnsBefore = PickColumns();
  const PickHelpHookFn hookBefore = PickHelpHook();
  PickColumns() = help.indexColumns;
  PickHelpHook() = nullptr;
  DrawHelpFrame(help, window, kIndexTitle);
  ClearHelpWindow(help, window.inner);
  DrawPickList(&window, items, count, colours, choice, firstRow);
  RunPickList(&window, items, count, colours, /*eraseOnExit=*/false, choice, firstRow);
  PickColumns() = columnsBefore;
  PickHelpHook() = hookBefore;
  switch (PickLastCommand()) {
    case PickCmd::Choose:
      topic = OrderedTopic(blocks, choice);
      return HelpIndexOutcome::Jump;
    case PickCmd::User4:
      return HelpIndexOutcome::Return;
    default:
      return HelpIndexOutcome::Close;
  }
}

}  // namespace

HelpIndexOutcome RunHelpIndex(const HelpRecord& help, FramedWindow& window, HelpIndexBlocks& blocks,
                              const std::string& title, std::uint16_t& topic) {
  // A file may claim more entries than it has topics; its order area holds no more.
  const auto count = std::min(help.header.indexCount, help.header.topicCount);
  if (count == 0 || help.indexColumns == 0) return HelpIndexOutcome::Stay;
  int keyCount = 0;
  Key key1 = 0;
  Key key2 = 0;
  FindCommandKeys(HelpKeyTable(), CommandByte(HelpCmd::PreviousTopic), keyCount, key1, key2);
  if (keyCount == 0) return HelpIndexOutcome::Stay;
  auto& table = PickKeyTable();
  if (!AddCommand(table, kPickKeyTableSize, CommandByte(PickCmd::User4), keyCount, key1, key2)) {
    return HelpIndexOutcome::Stay;
  }
  HelpIndexOutcome outcome = HelpIndexOutcome::Stay;
  if (ReadBlocks(help, blocks)) {
    outcome = RunIndexList(help, window, blocks, count, topic);
    if (outcome == HelpIndexOutcome::Return) DrawHelpFrame(help, window, title);
  }
  AddCommand(table, kPickKeyTableSize, 0, keyCount, key1, key2);
  return outcome;
}

}  // namespace kor
