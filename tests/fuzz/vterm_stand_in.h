// libvterm's own screen as a ChildScreen, read back as the program read it before it kept a
// grid of its own: a second reading of the same bytes to hold the grid to, and a stand-in for
// the real terminal that the painter's bytes go to.
// libvterm's state layer at times asks its screen to write outside itself (a cursor left of
// the first column in insert mode), which its screen layer then does: a lookout, libvterm's
// state alone, reads each piece first, and from a piece that asks for that on the stand-in
// reads nothing more and is lost.
#pragma once

#include <vterm.h>

#include <functional>
#include <memory>
#include <string_view>

#include "ui/host/child_emulator.h"
#include "ui/host/vterm_guard.h"

namespace kor::fuzz {

class VTermStandIn final : public ChildScreen {
 public:
  VTermStandIn(int rows, int cols);

  // Through the guard the child's emulator has, as a child's bytes go.
  void Feed(std::string_view bytes);
  // As the child's emulator is resized.
  void Resize(int rows, int cols);
  // libvterm's state has asked for a place outside the screen: the screen shows no more.
  bool Lost() const { return lost_; }
  int Rows() const override { return rows_; }
  int Cols() const override { return cols_; }
  ChildCell CellAt(int row, int col) const override;
  ChildCursor Cursor() const override;
  // Called for each line that scrolls off the top of the main screen.
  void OnLineGone(std::function<void()> lineGone) { lineGone_ = std::move(lineGone); }

 private:
  static void OnOutput(const char* bytes, std::size_t length, void* user);
  static int OnProperty(VTermProp prop, VTermValue* value, void* user);
  static int OnPushLine(int cols, const VTermScreenCell* cells, void* user);
  static int OnLookoutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user);
  static int OnLookoutRect(VTermRect rect, int down, int right, void* user);
  static int OnLookoutErase(VTermRect rect, int selective, void* user);
  void Outside(VTermRect rect);
  void Write(std::string_view bytes);

  struct VTermFree {
    void operator()(VTerm* vt) const { vterm_free(vt); }
  };
  std::unique_ptr<VTerm, VTermFree> vt_;
  std::unique_ptr<VTerm, VTermFree> lookout_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  VTermGuard guard_;
  int rows_;
  int cols_;
  bool cursorVisible_ = true;
  bool lost_ = false;
  bool outside_ = false;  // what the lookout saw of the piece it read
  std::function<void()> lineGone_;
};

}  // namespace kor::fuzz
