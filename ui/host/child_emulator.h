// The terminal a hosted child writes to: libvterm's state layer reads what the child writes
// into a grid of the child's size, read back cell by cell for painting, and the keyboard is
// encoded as the child's modes ask. Kept apart from the program's cell screen; pure (no file
// descriptors).
#pragma once

#include <vterm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/host/child_grid.h"
#include "ui/host/vterm_guard.h"
#include "ui/terminal/mouse_report.h"
#include "ui/terminal/single_byte_characters.h"

namespace kor {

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

// What a screen made shorter is given after its resize: libvterm keeps a scrolling region that
// no longer fits, where terminals make it the whole screen again; the cursor stays where it was
// (row and col from 0). A CAN first, so that no sequence or string under way swallows it.
std::string ShorterScreenReset(int row, int col);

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
  int Rows() const override { return grid_.Rows(); }
  int Cols() const override { return grid_.Cols(); }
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

  // Each line that scrolls off the top of the main screen, without its trailing blanks.
  void OnLineGone(ChildGrid::LineGone lineGone) { grid_.OnLineGone(std::move(lineGone)); }

 private:
  static void OnOutput(const char* bytes, std::size_t length, void* user);
  static int OnGlyph(VTermGlyphInfo* info, VTermPos pos, void* user);
  static int OnScroll(VTermRect rect, int down, int right, void* user);
  static int OnErase(VTermRect rect, int selective, void* user);
  static int OnPen(VTermAttr attr, VTermValue* value, void* user);
  static int OnProperty(VTermProp prop, VTermValue* value, void* user);
  static int OnResize(int rows, int cols, VTermPos* delta, void* user);
  static int OnLineInfo(int row, const VTermLineInfo* now, const VTermLineInfo* was, void* user);
  void Write(std::string_view bytes);  // UTF-8, to libvterm
  std::size_t PrintPlainly(std::string_view text, std::size_t at, std::size_t end);
  void Input(std::string_view bytes);  // to libvterm as they are
  void MoveTo(int row, int col);       // libvterm's cursor
  VTermPos StateCursor() const;

  struct VTermFree {
    void operator()(VTerm* vt) const { vterm_free(vt); }
  };
  std::unique_ptr<VTerm, VTermFree> vt_;
  VTermState* state_ = nullptr;
  VTermGuard guard_;
  ChildGrid grid_;
  ChildPen pen_;
  std::optional<SingleByteCharacters> singleBytes_;  // outside UTF-8
  bool cursorVisible_ = true;
  int mouseMode_ = 0;
  int buttonHeld_ = 0;  // the forms without SGR say a button was let go, not which
  std::string reply_;
};

}  // namespace kor
