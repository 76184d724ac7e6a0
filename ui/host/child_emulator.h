// The terminal a hosted child writes to: libvterm's screen of the child's size, read back
// cell by cell for painting, and the keyboard encoded as the child's modes ask. Kept apart
// from the program's cell screen; pure (no file descriptors).
#pragma once

#include <vterm.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/host/vterm_guard.h"
#include "ui/terminal/mouse_report.h"
#include "ui/terminal/single_byte_characters.h"

namespace kor {

struct ChildColour {
  enum class Kind : std::uint8_t { Default, Indexed, Rgb };
  Kind kind = Kind::Default;
  std::uint8_t index = 0;
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const ChildColour&) const = default;
};

constexpr int kCellChars = VTERM_MAX_CHARS_PER_CELL;

struct ChildCell {
  std::array<char32_t, kCellChars> chars{U' '};  // a base character and its combining ones
  int width = 1;  // 2 for a wide character, 0 for the column its right half covers
  ChildColour fg, bg;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const ChildCell&) const = default;
};

struct ChildCursor {
  int row = 0;  // from 0
  int col = 0;
  bool visible = true;
};

// A screen of a child's cells, as a painter reads it.
class ChildScreen {
 public:
  virtual int Rows() const = 0;
  virtual int Cols() const = 0;
  virtual ChildCell CellAt(int row, int col) const = 0;  // from 0
  virtual ChildCursor Cursor() const = 0;

 protected:
  ~ChildScreen() = default;
};

class ChildEmulator final : public ChildScreen {
 public:
  // utf8: the child writes UTF-8, else one byte a character, those from 80h up the
  // singleBytes' characters.
  ChildEmulator(int rows, int cols, bool utf8,
                const SingleByteCharacters& singleBytes = Latin1Characters());
  ChildEmulator(const ChildEmulator&) = delete;
  ChildEmulator& operator=(const ChildEmulator&) = delete;

  // What the child wrote.
  void Feed(std::string_view bytes);
  // At least one row and two columns, whatever is asked.
  void Resize(int rows, int cols);
  int Rows() const override { return rows_; }
  int Cols() const override { return cols_; }
  ChildCell CellAt(int row, int col) const override;  // from 0
  ChildCursor Cursor() const override;
  // The child has asked for mouse reports (a VTERM_PROP_MOUSE value, 0 for none).
  int MouseMode() const { return mouseMode_; }

  // Typed keys, as the child's modes want them; Raw passes bytes unchanged.
  void Key(VTermKey key, VTermModifier mod);
  void Raw(std::string_view bytes);
  void Paste(bool starts);
  // A report from the real terminal's mouse, as the child's mouse modes want it; nothing
  // while it has asked for none, or for a place outside its screen.
  void Mouse(const MouseReport& report);
  // What the child reads from its terminal: typed keys and the answers to its queries.
  std::string TakeReply();
  bool HasReply() const { return !reply_.empty(); }

  // Each line that scrolls off the top of the main screen, before it goes.
  using LineGone = std::function<void(const ChildEmulator&, int cols, const VTermScreenCell*)>;
  // libvterm reads each such line cell by cell, which a flood of output pays for: asked for
  // only where someone wants the lines.
  void OnLineGone(LineGone lineGone);

  // One of libvterm's cells as a ChildCell.
  static ChildCell FromVTerm(const VTermScreenCell& cell);
  // Whether FromVTerm gives a blank in the terminal's own colours (ChildCell{}), told without
  // making the cell: most of a line that scrolls off is that.
  static bool BlankInVTerm(const VTermScreenCell& cell);

 private:
  static void OnOutput(const char* bytes, std::size_t length, void* user);
  static int OnProperty(VTermProp prop, VTermValue* value, void* user);
  static int OnPushLine(int cols, const VTermScreenCell* cells, void* user);
  void Write(std::string_view bytes);  // UTF-8, to libvterm

  struct VTermFree {
    void operator()(VTerm* vt) const { vterm_free(vt); }
  };
  std::unique_ptr<VTerm, VTermFree> vt_;
  VTermGuard guard_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int rows_;
  int cols_;
  std::optional<SingleByteCharacters> singleBytes_;  // outside UTF-8
  bool cursorVisible_ = true;
  int mouseMode_ = 0;
  int buttonHeld_ = 0;  // the forms without SGR say a button was let go, not which
  std::string reply_;
  LineGone lineGone_;
};

}  // namespace kor
