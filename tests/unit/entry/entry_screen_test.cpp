#include "ui/entry/entry_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "sys/clock.h"
#include "sys/counted_string.h"
#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "ui/entry/picture.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

// One call of the error hook. The message is kept as a string of its own because the hook receives
// only a view.
struct ReportedError {
  std::uint8_t code;
  std::string message;
};

// Gives a field a getter and a setter over a test's string. Both hold a reference, so the string
// must outlive the use of the field.
EntryStringVar Bind(std::string& text) {
  return {[&text] { return text; }, [&text](std::string_view value) { text = value; }};
}

class EntryScreenTest : public test::ComponentTest {
 public:
  void SetUp() override {
    ComponentTest::SetUp();
    // The default stop ends the process; with a counter in its place the add function returns
    // false and the test can go on.
    EntryFatalStop() = [this] { ++stops; };
    // Notes the milliseconds and returns at once, so a test can check the length of a beep without
    // waiting for it.
    ClockSetSources({}, {}, [this](int ms) { sleeps.push_back(ms); });
  }
  // The sleep recorder refers to this fixture, so it must be taken out before the fixture is
  // destroyed.
  void TearDown() override { ClockSetSources({}, {}, {}); }

  void ReportErrors() {
    screen.errorHook = [this](EntryScreen&, std::uint8_t code, std::string_view message) {
      errors.push_back({code, std::string(message)});
    };
  }

  bool AddString(std::string_view picture, std::uint8_t width, std::uint16_t row = 5,
                 std::uint16_t col = 20, std::uint16_t promptRow = 5, std::uint16_t promptCol = 2) {
    return EntryAddString(screen,
                          {.prompt = "Name: ",
                           .promptRow = promptRow,
                           .promptCol = promptCol,
                           .picture = picture,
                           .row = row,
                           .col = col,
                           .width = width,
                           .help = 0},
                          nullptr, Bind(text));
  }
  bool AddLong(std::string_view picture, std::int32_t minValue = 0, std::int32_t maxValue = 0) {
    return EntryAddLong(screen,
                        {.prompt = "Count: ",
                         .promptRow = 3,
                         .promptCol = 2,
                         .picture = picture,
                         .row = 3,
                         .col = 20,
                         .help = 0},
                        minValue, maxValue, number);
  }

  // Follows the next links and does not look at fieldStore, so the size of the result tests the
  // chain itself.
  std::vector<EntryField*> Fields() {
    std::vector<EntryField*> list;
    for (EntryField* f = screen.first; f != nullptr; f = f->next) list.push_back(f);
    return list;
  }

  EntryScreen screen;
  std::string text;
  std::int32_t number = 0;
  int stops = 0;
  std::vector<int> sleeps;
  std::vector<ReportedError> errors;
};

TEST_F(EntryScreenTest, InitMakesAnEmptyScreenOverTheWholeScreen) {
  TextAttrSet(0x1E);
  screen.wrap = EntryWrap::EndEdit;
  screen.readOnly = true;
  EntryInit(screen);
  EXPECT_EQ(screen.marker, 11058u);
  EXPECT_EQ(screen.count, 0);
  EXPECT_EQ(screen.first, nullptr);
  EXPECT_EQ(screen.last, nullptr);
  EXPECT_EQ(screen.wrap, EntryWrap::Stay);
  EXPECT_FALSE(screen.readOnly);
  EXPECT_FALSE(screen.preEditHook);
  EXPECT_EQ(screen.left, 1);
  EXPECT_EQ(screen.top, 1);
  EXPECT_EQ(screen.right, 80);
  EXPECT_EQ(screen.bottom, 25);
  EXPECT_EQ(screen.virtualState, 0xFF);
  EXPECT_EQ(screen.fillColour, 0x1E);
}

TEST_F(EntryScreenTest, AddingToAScreenNeverInitialisedStopsWithABeep) {
  ReportErrors();  // code 0 has no message, so the hook is passed over
  EXPECT_FALSE(AddString("XXX", 3));
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(backend.Tones(), std::vector<int>{700});
  EXPECT_EQ(sleeps, std::vector<int>{100});
  EXPECT_EQ(screen.count, 0);
}

// Each builds a screen whose next addition must fail with the given code.
struct FatalCase {
  const char* name;
  // Makes the additions of one case and returns the result of the last, which has to be false.
  std::function<bool(EntryScreenTest&)> add;
  std::uint8_t code;
  const char* message;
};

class EntryFatalTest : public EntryScreenTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(EntryFatalTest, GoesToTheErrorHookAndStops) {
  EntryInit(screen);
  ReportErrors();
  ASSERT_FALSE(GetParam().add(*this));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, GetParam().code);
  EXPECT_EQ(errors[0].message, GetParam().message);
  EXPECT_EQ(stops, 1);
  // An installed hook takes the place of the beep; the stop is called either way.
  EXPECT_TRUE(backend.Tones().empty());
}

TEST_P(EntryFatalTest, WithoutAnErrorHookOnlyBeepsAndStops) {
  EntryInit(screen);
  ASSERT_FALSE(GetParam().add(*this));
  EXPECT_EQ(backend.Tones(), std::vector<int>{700});
  EXPECT_EQ(stops, 1);
  // Nothing of the refused field is left behind.
  EXPECT_EQ(Fields().size(), screen.count);
  // The list and fieldStore are kept side by side, so each is compared with count: 1999 fields
  // after TwoThousandthField, one after NoMemory and none after the other cases.
  EXPECT_EQ(screen.fieldStore.size(), screen.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryFatalTest,
    ::testing::Values(
        FatalCase{"TwoThousandthField",
                  [](EntryScreenTest& fixture) {
                    for (int i = 0; i < 1999; ++i) {
                      // An early refusal returns true, which fails the caller's ASSERT_FALSE.
                      // Otherwise a limit that is too low would pass for the expected error.
                      if (!fixture.AddString("X", 1)) return true;
                    }
                    return fixture.AddString("X", 1);
                  },
                  1, "Too many edit fields."},
        FatalCase{"EmptyPictureWidthZero",
                  [](EntryScreenTest& fixture) { return fixture.AddString("", 0); }, 2,
                  "Number is out of range."},
        FatalCase{"EmptyLongPicture", [](EntryScreenTest& fixture) { return fixture.AddLong(""); },
                  2, "Number is out of range."},
        FatalCase{"RowAbove255",
                  [](EntryScreenTest& fixture) { return fixture.AddString("X", 1, 256); }, 2,
                  "Number is out of range."},
        FatalCase{"ColAbove255",
                  [](EntryScreenTest& fixture) { return fixture.AddString("X", 1, 5, 256); }, 2,
                  "Number is out of range."},
        FatalCase{"PromptRowAbove255",
                  [](EntryScreenTest& fixture) { return fixture.AddString("X", 1, 5, 20, 256); }, 2,
                  "Number is out of range."},
        FatalCase{"PromptColAbove255",
                  [](EntryScreenTest& fixture) { return fixture.AddString("X", 1, 5, 20, 5, 256); },
                  2, "Number is out of range."},
        FatalCase{"NoMemory",
                  [](EntryScreenTest& fixture) {
                    // Lets one allocation through: the string field is added and the long field
                    // after it is refused.
                    EntryLimitAllocations(1);
                    return fixture.AddString("X", 1) && fixture.AddLong("999");
                  },
                  3, "Insufficient memory"}),
    [](const ::testing::TestParamInfo<FatalCase>& param) { return std::string(param.param.name); });

TEST_F(EntryScreenTest, AcceptsNineteenHundredNinetyNineFields) {
  EntryInit(screen);
  ReportErrors();
  for (int i = 0; i < 1999; ++i) ASSERT_TRUE(AddString("X", 1)) << "field " << i;
  EXPECT_EQ(screen.count, 1999);
  // Ids count from 0, so the 1999th field has id 1998.
  EXPECT_EQ(screen.last->id, 1998);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(stops, 0);
}

// 255 is the edge for all four positions; the fatal cases show 256 refused with code 2 in each of
// them.
TEST_F(EntryScreenTest, PositionsOf255AreAccepted) {
  EntryInit(screen);
  EXPECT_TRUE(AddString("X", 1, 255, 255, 255, 255));
  EXPECT_EQ(stops, 0);
}

// EntryScreensInit puts back the default stop that SetUp had replaced. EXPECT_EXIT makes the
// addition in a child process, so the test program itself survives the exit.
TEST_F(EntryScreenTest, TheDefaultStopEndsTheProgramWithStatusOne) {
  EntryScreensInit();
  EXPECT_EXIT(AddString("XXX", 3), ::testing::ExitedWithCode(1), "");
}

// A picture and width as given and as stored. An empty picture becomes as many X as the width, and
// a picture is cut to 254 characters. Width 0 then means the whole picture, and a width above the
// picture's length is lowered to it: 11 characters with width 40 give 11, while 50 characters with
// width 40 keep 40 and leave the picture longer than its visible part.
struct ShapeCase {
  std::string picture;
  std::uint8_t width;
  std::string wantPicture;
  std::uint8_t wantWidth;
};

class EntryShapeTest : public EntryScreenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(EntryShapeTest, PictureAndWidth) {
  EntryInit(screen);
  ASSERT_TRUE(AddString(GetParam().picture, GetParam().width));
  EXPECT_EQ(screen.first->picture, GetParam().wantPicture);
  EXPECT_EQ(screen.first->width, GetParam().wantWidth);
  EXPECT_TRUE(screen.first->text.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryShapeTest,
    ::testing::Values(ShapeCase{"", 12, std::string(12, 'X'), 12},
                      ShapeCase{std::string(11, '1'), 40, std::string(11, '1'), 11},
                      ShapeCase{std::string(50, 'X'), 40, std::string(50, 'X'), 40},
                      ShapeCase{"999", 0, "999", 3}, ShapeCase{"999", 3, "999", 3},
                      ShapeCase{std::string(254, 'X'), 0, std::string(254, 'X'), 254},
                      ShapeCase{std::string(255, 'X'), 0, std::string(254, 'X'), 254},
                      ShapeCase{"", 255, std::string(254, 'X'), 254},
                      ShapeCase{std::string(300, 'X'), 10, std::string(254, 'X'), 10}));

struct JustifyCase {
  std::string picture;
  bool rightJustified;
};

class EntryJustifyTest : public EntryScreenTest,
                         public ::testing::WithParamInterface<JustifyCase> {};

// A point, a comma or a dollar sign turns the option on for string and long fields alike; the
// minus in 99-99 does not.
TEST_P(EntryJustifyTest, PointCurrencyOrCommaTurnsRightJustifyOn) {
  EntryInit(screen);
  ASSERT_TRUE(AddString(GetParam().picture, 0));
  ASSERT_TRUE(AddLong(GetParam().picture));
  for (const EntryField* field : Fields()) {
    EXPECT_EQ((field->options & FoRightJustify) != 0, GetParam().rightJustified);
    // With that bit masked out the options must still be the default 0x0268, so the picture has
    // changed nothing else.
    EXPECT_EQ(field->options & ~FoRightJustify, 0x0268);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryJustifyTest,
                         ::testing::Values(JustifyCase{"999.99", true}, JustifyCase{"$9,999", true},
                                           JustifyCase{"9,999", true}, JustifyCase{"$999", true},
                                           JustifyCase{"999", false}, JustifyCase{"99-99", false},
                                           JustifyCase{"XXXXX", false}));

TEST_F(EntryScreenTest, ALongFieldOf999ShowsFiveLeftAligned) {
  EntryInit(screen);
  number = 5;
  ASSERT_TRUE(AddLong("999", 0, 999));
  EntryField& field = *screen.first;
  // With false the value goes from the variable into the text, filled up with blanks to the width
  // of 3.
  field.convert(field, false);
  EXPECT_EQ(field.text, "5  ");
}

// Bounds of 7 and 7 do not mean the value 7 alone: they are widened to the full 32-bit range. The
// picture has 11 places because -2147483648 needs a sign and ten digits.
TEST_F(EntryScreenTest, EqualBoundsAllowEveryLongValue) {
  EntryInit(screen);
  ASSERT_TRUE(AddLong("XXXXXXXXXXX", 7, 7));
  EntryField& field = *screen.first;
  EXPECT_EQ(field.minValue, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(field.maxValue, std::numeric_limits<std::int32_t>::max());
  std::uint8_t code = 0;
  std::string message;
  for (const char* value : {"-2147483648", "2147483647", "0", "8"}) {
    field.text = value;
    EXPECT_TRUE(field.validate(field, code, message)) << value;
  }
}

TEST_F(EntryScreenTest, TheSetupScreenGetsItsOptionsWidthsAndColours) {
  struct {
    std::int32_t saverMinutes = 0;
    CountedString<12> timePicture;
    std::array<CountedString<50>, 7> utilitySwitches;
  } values;
  EntryInit(screen);
  EntryUserSets()[0] = EntryMakeSet(" :HMSehmst");
  int preCalls = 0;
  int postCalls = 0;
  EntrySetPreEditHook(screen, [&](EntryScreen&) { ++preCalls; });
  EntrySetPostEditHook(screen, [&](EntryScreen&) { ++postCalls; });
  EntrySetPromptColour(0x70);
  EntrySetFieldColour(0x7E);
  EntrySetEditColour(0x1F);
  EntryOptionClearFirst(true);
  ASSERT_TRUE(EntryAddLong(screen,
                           {.prompt = "Screen saver   : ",
                            .promptRow = 8,
                            .promptCol = 12,
                            .picture = "999",
                            .row = 8,
                            .col = 29,
                            .help = 1},
                           0, 999, values.saverMinutes));
  EntryOptionClearFirst(false);
  EntryOptionCursorAtEnd(true);
  ASSERT_TRUE(EntryAddString(screen,
                             {.prompt = "Time picture   : ",
                              .promptRow = 9,
                              .promptCol = 12,
                              .picture = std::string(11, '1'),
                              .row = 9,
                              .col = 29,
                              .width = 40,
                              .help = 2},
                             nullptr, EntryBindCounted(values.timePicture)));
  for (std::uint16_t i = 0; i < 7; ++i) {
    const auto row = static_cast<std::uint16_t>(12 + i);
    ASSERT_TRUE(EntryAddString(screen,
                               {.prompt = "Switches       : ",
                                .promptRow = row,
                                .promptCol = 12,
                                .picture = std::string(50, 'X'),
                                .row = row,
                                .col = 29,
                                .width = 40,
                                .help = static_cast<std::uint16_t>(3 + i)},
                               nullptr, EntryBindCounted(values.utilitySwitches[i])));
  }

  const std::vector<EntryField*> fields = Fields();
  ASSERT_EQ(fields.size(), 9u);
  EXPECT_EQ(screen.count, 9);
  EXPECT_EQ(screen.first, fields.front());
  EXPECT_EQ(screen.last, fields.back());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const EntryField& field = *fields[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(field.id, i);
    EXPECT_EQ(field.help, i + 1);
    EXPECT_EQ(field.options, i == 0 ? 0x026C : 0x0278);
    EXPECT_EQ(field.options2, 0);
    EXPECT_EQ(field.width, i == 0 ? 3 : i == 1 ? 11 : 40);
    EXPECT_EQ(field.promptColour, 0x70);
    EXPECT_EQ(field.promptColourProtected, 0x70);
    EXPECT_EQ(field.fieldColour, 0x7E);
    EXPECT_EQ(field.fieldColourProtected, 0x7E);
    EXPECT_EQ(field.editColour, 0x1F);
    EXPECT_EQ(field.controlColour, 0x07);
    EXPECT_EQ(field.padChar, ' ');
    EXPECT_EQ(field.nextLink, -1);
    EXPECT_EQ(field.prevLink, -1);
    EXPECT_EQ(field.promptCol, 12);
    EXPECT_EQ(field.col, 29);
    EXPECT_EQ(field.prev, i == 0 ? nullptr : fields[i - 1]);
    EXPECT_EQ(field.validate == nullptr, i != 0);
  }
  EXPECT_EQ(fields[0]->minValue, 0);
  EXPECT_EQ(fields[0]->maxValue, 999);
  screen.preEditHook(screen);
  screen.postEditHook(screen);
  EXPECT_EQ(preCalls, 1);
  EXPECT_EQ(postCalls, 1);
}

TEST_F(EntryScreenTest, ColoursPassThroughTheDisplaysMapping) {
  ScreenSetDisplay(DisplayKind::Monochrome);
  EntrySetPromptColour(0x7E);
  EntrySetFieldColour(0x1F);
  EntrySetEditColour(0x4E);
  EXPECT_EQ(EntryDefaults().promptColour, MapAttrFor(DisplayKind::Monochrome, 0x7E));
  // Makes sure that the mapping changes 0x7E at all; without this the comparison above could hold
  // with no mapping done.
  EXPECT_NE(EntryDefaults().promptColour, 0x7E);
  EXPECT_EQ(EntryDefaults().fieldColourProtected, MapAttrFor(DisplayKind::Monochrome, 0x1F));
  EXPECT_EQ(EntryDefaults().editColour, MapAttrFor(DisplayKind::Monochrome, 0x4E));
}

TEST_F(EntryScreenTest, ADefaultChangedBetweenTwoFieldsCountsForTheLaterOnly) {
  EntryInit(screen);
  ASSERT_TRUE(AddString("XXX", 3));
  EntryOptionClearFirst(true);
  EntryDefaults().padChar = '_';
  ASSERT_TRUE(AddString("XXX", 3));
  EntryOptionClearFirst(false);
  ASSERT_TRUE(AddString("XXX", 3));
  const std::vector<EntryField*> fields = Fields();
  // The middle field alone has the clear-first bit 0x04. Field 0 keeps its blank pad character
  // although the default became an underscore after it was added.
  EXPECT_EQ(fields[0]->options, 0x0268);
  EXPECT_EQ(fields[0]->padChar, ' ');
  EXPECT_EQ(fields[1]->options, 0x026C);
  EXPECT_EQ(fields[1]->padChar, '_');
  EXPECT_EQ(fields[2]->options, 0x0268);
}

TEST_F(EntryScreenTest, DisposeLeavesTheRecordReadyForNewFields) {
  EntryInit(screen);
  ASSERT_TRUE(AddString("XXX", 3));
  ASSERT_TRUE(AddLong("999"));
  // The screen gets a page that is also the current target of writes, so EntryDispose has to
  // release it and turn writes back to the display.
  ASSERT_TRUE(PageMake(screen.virtualScreen, 30, 90));
  ASSERT_TRUE(PageSelect(screen.virtualScreen));
  screen.virtualState = 1;
  EntryDispose(screen);
  EXPECT_EQ(screen.count, 0);
  EXPECT_EQ(screen.first, nullptr);
  EXPECT_EQ(screen.virtualState, 0xFF);
  EXPECT_TRUE(screen.virtualScreen.cells.empty());
  ScreenWrite(1, 1, "Z", 0x07);  // the page is no longer where writes go
  EXPECT_EQ(ScreenCellAt(1, 1).ch, 'Z');

  // There is no EntryInit in between: the emptied record takes new fields at once, and their ids
  // start at 0 again.
  ASSERT_TRUE(AddLong("999", 0, 9));
  ASSERT_TRUE(AddString("XX", 2));
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(screen.count, 2);
  EXPECT_EQ(screen.first->id, 0);
  EXPECT_EQ(screen.last->id, 1);
  EXPECT_EQ(EntryFieldById(screen, 1), screen.last);
}

TEST_F(EntryScreenTest, LookupByIdFindsEveryFieldAndNothingBeyond) {
  EntryInit(screen);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(AddString("X", 1));
  // The order mixes steps back (3 to 0), forward (0 to 9) and a repeat (5, 5), because a search
  // depends on where the previous one ended.
  for (const std::uint16_t id : std::vector<std::uint16_t>{3, 0, 9, 5, 5, 1}) {
    EntryField* field = EntryFieldById(screen, id);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->id, id);
    EXPECT_EQ(screen.lookup, field);
  }
  EXPECT_EQ(EntryFieldById(screen, 10), nullptr);
  // A failed search leaves the cursor on the last field found, here id 1.
  EXPECT_EQ(screen.lookup->id, 1);
}

TEST_F(EntryScreenTest, ForwardLookupsStartAtTheLastFieldFound) {
  EntryInit(screen);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(AddString("X", 1));
  ASSERT_NE(EntryFieldById(screen, 5), nullptr);
  // Cut the head of the list: only a search that starts at the cursor still finds 7.
  EntryField* head = screen.first;
  screen.first = nullptr;
  EntryField* seven = EntryFieldById(screen, 7);
  // Id 3 lies before the cursor, now on 7, so this search must begin at first, which is null, and
  // finds nothing.
  EntryField* three = EntryFieldById(screen, 3);
  // Put back before the checks, since a failing ASSERT_NE returns from the test at once.
  screen.first = head;
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->id, 7);
  EXPECT_EQ(three, nullptr);
  EXPECT_EQ(EntryFieldById(screen, 3)->id, 3);
}

TEST_F(EntryScreenTest, BeepIsSevenHundredHertzForATenthOfASecond) {
  EntryBeep();
  EXPECT_EQ(backend.Tones(), std::vector<int>{700});
  EXPECT_EQ(sleeps, std::vector<int>{100});
}

TEST_F(EntryScreenTest, ScreensInitResetsTheDefaults) {
  EntryOptionClearFirst(true);
  EntryOptionCursorAtEnd(true);
  EntrySetEditColour(0x1F);
  // Emptied first, so that all() can hold below only if EntryScreensInit has filled the set again.
  EntryUserSets()[0].reset();
  EntryScreensInit();
  EXPECT_EQ(EntryDefaults().options, 0x0268);
  EXPECT_EQ(EntryDefaults().editColour, 0x07);
  EXPECT_TRUE(EntryUserSets()[0].all());
}

}  // namespace
}  // namespace kor
