// The scripted dialog stand-in: its script language, its strict and rule modes, its
// failures and cap, and the dialog library's conversions it reproduces.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shared/fixed_text.h"
#include "shared/pravel_api.h"
#include "tests/support/dialog_script/dialog_script.h"
#include "tests/support/scratch_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Every test starts from a cleared script, transcript, failure list and dialog count, with the cap
// back at kDefaultCap, and gets its own folder for the files it writes.
class DialogScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { dialog_script::reset(); }

  /// Writes `content` to the file `name` of the test's own folder; its path.
  std::filesystem::path temp_file(const std::string& name, const std::string& content) const {
    // Writing in binary keeps the text byte for byte, so the "\r\n" endings that some tests put in
    // scripts and pages reach the file unchanged.
    const auto path = folder_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Script, results-page and plot files written by temp_file go here; the tests remove the ones
  // they need gone.
  zv_test::ScratchFolder folder_{"dialog-script-test"};  ///< the script, page and plot files
};

// Small callers of the exports, as the engine calls them.
struct Menu {
  // Status and index as GET1OPTIONP leaves them; the tests below read status 1 as answered and 2
  // as cancelled.
  int16_t status = 0;
  // On entry the preselected option, from 0; on return the chosen one, also from 0 (the third line
  // gives 2).
  int16_t index = 0;
};
// Packs the options into one block of 80-character items, so a three-option menu hands over 240
// characters, and passes every length by pointer as the export expects.
Menu menu(int help, const std::string& title, const Lines& options, int16_t preselected = 0) {
  const int16_t tl = static_cast<int16_t>(title.size()), n = static_cast<int16_t>(options.size()), w = 80,
                h = static_cast<int16_t>(help);
  const std::string block = fixed_text::join_items(options, 80, n);
  Menu m;
  // The index goes in as the preselection and is read back as the answer, so one field serves
  // both.
  m.index = preselected;
  GET1OPTIONP(&tl, &n, &w, &h, &m.status, &m.index, title.data(), block.data());
  return m;
}
struct IntAnswer {
  int16_t value;
  int16_t status;
};
// `value` goes in as the default; a `status` of 1 on entry marks a question without Cancel, which
// turns a cancel into OK with that default.
IntAnswer integer(const std::string& prompt, int16_t value = 0, int16_t status = 0, int16_t help = 0) {
  const int16_t len = static_cast<int16_t>(prompt.size());
  GetIntegerP(&len, &help, &value, &status, prompt.data());
  return {value, status};
}
// `kind` is the box kind; the transcript shows 2 as "error" and 3 as "information".
void message(int16_t kind, const std::string& text, int16_t help = 0) {
  const int16_t len = static_cast<int16_t>(text.size());
  GetOKP(&len, &help, &kind, text.data());
}

// Rule number 1039 picks the menu with help context 2039; once it is spent, the second showing
// falls through to the title rule, which also answers the 2040 menu by "estimation" in any case.
TEST_F(DialogScriptTest, RulesAnswerInOrderAndOnceRulesAreDropped) {
  dialog_script::load(R"(
    # a comment line
    menu 1039 -> 2 once     # the first showing of the menu
    menu "estimation" -> 1  # then by a text in its title, any case
    integer "how many" -> 12
  )");
  const Lines options = {"0. Move to Action Menu", "1. Linear", "2. Recursive"};
  EXPECT_EQ(menu(2039, "Single Equation Estimation Menu", options).index, 2);
  EXPECT_EQ(menu(2039, "Single Equation Estimation Menu", options).index, 1);
  EXPECT_EQ(menu(2040, "Other Estimation Menu", options).index, 1);
  const IntAnswer a = integer("How many observations?");
  EXPECT_EQ(a.value, 12);
  EXPECT_EQ(a.status, 1);
  EXPECT_TRUE(dialog_script::failures().empty());
  // Three menus and one integer question.
  EXPECT_EQ(dialog_script::dialogs_shown(), 4);
}

TEST_F(DialogScriptTest, AnOptionTextPicksFromAListWithoutNumbers) {
  // The first rule's option text matches its line in any case; the second names no line, so its
  // menu is refused.
  dialog_script::load("menu \"exists\" -> \"append to existing file\"\nmenu -> \"Rename\"\n");
  const Lines options = {"Quit", "Overwrite existing file", "Append to existing file"};
  const Menu m = menu(0, "File /tmp/a.OUT exists", options);
  EXPECT_EQ(m.status, 1);
  EXPECT_EQ(m.index, 2);
  EXPECT_TRUE(dialog_script::failures().empty());
  EXPECT_EQ(menu(0, "Other", options).status, 2);  // no line reads "Rename"
  EXPECT_EQ(dialog_script::take_failures().size(), 1u);
}

// With no rule that fits, a menu and a cancellable integer are cancelled (value -999), and an
// integer without Cancel takes its default; each one is a failure.
TEST_F(DialogScriptTest, UnmatchedDialogsAreCancelledOrGivenTheirDefaultAndFail) {
  dialog_script::load("menu 1008 -> 1\n");
  const Menu m = menu(2039, "Single Equation Estimation Menu", {"0. Back", "1. Go"});
  EXPECT_EQ(m.status, 2);
  const IntAnswer cancelled = integer("Order?", 4);
  EXPECT_EQ(cancelled.status, 2);
  EXPECT_EQ(cancelled.value, -999);
  const IntAnswer must = integer("Order?", 4, 1);  // no Cancel button: OK with the default
  EXPECT_EQ(must.status, 1);
  EXPECT_EQ(must.value, 4);
  // The menu's option lines follow its own line, indented by two blanks; the integer lines show
  // help context 0.
  EXPECT_EQ(dialog_script::transcript(),
            (Lines{"menu 2039 Single Equation Estimation Menu -> UNMATCHED cancel", "  0. Back", "  1. Go",
                   "integer 0 Order? -> UNMATCHED cancel", "integer 0 Order? -> UNMATCHED default 4"}));
  const Lines failures = dialog_script::take_failures();
  // One failure per unmatched dialog; take_failures empties the list, as the last check shows.
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_EQ(failures[0], "UNMATCHED menu 2039 Single Equation Estimation Menu");
  EXPECT_TRUE(dialog_script::failures().empty());
}

TEST_F(DialogScriptTest, StrictScriptsAreExpectationsInOrder) {
  dialog_script::load("strict\nmenu 1039 -> 1\ninteger \"order\" -> 2\nyesno -> yes\n");
  EXPECT_EQ(menu(2039, "Single Equation Estimation Menu", {"0. Back", "1. Go"}).index, 1);
  // The next expectation is the integer: a menu does not fit it and is not answered.
  EXPECT_EQ(menu(2039, "Single Equation Estimation Menu", {"0. Back", "1. Go"}).status, 2);
  EXPECT_EQ(integer("AR order").value, 2);
  const Lines failures = dialog_script::take_failures();
  // The failure names the expectation still waiting, and the yesno that never came is reported as
  // UNUSED when the failures are taken.
  EXPECT_EQ(failures, (Lines{"UNMATCHED menu 2039 Single Equation Estimation Menu (expected line 3: integer "
                             "\"order\" -> 2)",
                             "UNUSED line 4: yesno -> yes"}));
}

TEST_F(DialogScriptTest, StrictExpectationsAreUsedOnceEach) {
  dialog_script::load("strict\ninteger -> 5\n");
  EXPECT_EQ(integer("A").value, 5);
  // The single expectation was used by "A", so "B" is cancelled and fails.
  EXPECT_EQ(integer("B").status, 2);
  EXPECT_EQ(dialog_script::take_failures(), (Lines{"UNMATCHED integer 0 B (the strict script has ended)"}));
}

TEST_F(DialogScriptTest, TheCapStopsALoopThatKeepsAsking) {
  dialog_script::load("integer -> 0\n");
  // The rule answers 0 forever and the question has no Cancel, so the loop would never end without
  // the cap.
  dialog_script::set_cap(3);
  int asked = 0;
  EXPECT_THROW(
      {
        for (;;) {  // a caller that asks again until it gets a positive answer
          ++asked;
          if (integer("Positive number?", 0, 1).value > 0) break;
        }
      },
      dialog_script::CapReached);
  // Three dialogs are answered; the fourth is the one that throws.
  EXPECT_EQ(asked, 4);
  // The overrun appears in the transcript as well as among the failures.
  EXPECT_EQ(dialog_script::transcript().back(), "CAP more than 3 dialogs");
  EXPECT_EQ(dialog_script::take_failures(), (Lines{"CAP more than 3 dialogs"}));
}

TEST_F(DialogScriptTest, BadScriptsNameTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"menu -> 1\nmenus -> 1", "line 2: unknown dialog kind 'menus'"},
      {"menu 1039 1", "line 1: a rule needs '->' before its answer"},
      {"menu -> one", "line 1: 'one' is not a whole number"},
      {"string -> unquoted", "line 1: a string answer must be one double-quoted text or cancel"},
      {"yesno -> maybe", "line 1: a yesno answer is yes or no"},
      {"results -> save-results", "line 1: a results answer is close, save-results PATH or save-model PATH"},
      {"graph -> cancel", "line 1: a graph answer is keep or close"},
      {"text -> \"open", "line 1: unclosed double quote"},
      {"real -> 1,5", "line 1: a real answer is one number or cancel"},
      {"\n\nvalues -> 1 x", "line 3: 'x' is not a number"},
      {"integer ->", "line 1: missing answer after '->'"},
  };
  for (const Case& c : cases) {
    try {
      dialog_script::load(c.script);
      // Reached only when load did not throw, which marks the case as failed.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(DialogScriptTest, ScriptsLoadFromFiles) {
  // "\r\n" line endings and the strict header are accepted from a file as from text.
  const auto path = temp_file("script.txt", "strict\r\nyesno \"quit\" -> no\r\n");
  dialog_script::load_file(path);
  const std::string prompt = "Do you want to quit?";
  const int16_t len = static_cast<int16_t>(prompt.size()), help = 0;
  // The 5 shows the answer is overwritten; a no gives 0 with status 7 (a yes gives 1 with status 6
  // below).
  int16_t answer = 5, status = 0;
  GetLogP(&len, &answer, &help, &status, prompt.data());
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(status, 7);
  EXPECT_TRUE(dialog_script::failures().empty());
  std::filesystem::remove(path);
  // Once the file is gone, load_file throws instead of keeping the old script silently.
  EXPECT_THROW(dialog_script::load_file(path), std::invalid_argument);
}

/// The answer the stand-in gives to "Do you want to quit?" (1 yes, 0 no).
int16_t ask_whether_to_quit() {
  const std::string prompt = "Do you want to quit?";
  const int16_t len = static_cast<int16_t>(prompt.size()), help = 0;
  // Preset to 5 so that a dialog left unanswered is not mistaken for an answer of 0 or 1.
  int16_t answer = 5, status = 0;
  GetLogP(&len, &answer, &help, &status, prompt.data());
  return answer;
}

// A file named again is loaded afresh: its used once-rules answer again, and a file that
// was rewritten in between gives its new rules.
TEST_F(DialogScriptTest, AScriptFileNamedAgainStartsOverAndFollowsItsChanges) {
  const auto path = temp_file("again.txt", "yesno \"quit\" -> no once\n");
  dialog_script::load_file(path);
  EXPECT_EQ(ask_whether_to_quit(), 0);
  EXPECT_TRUE(dialog_script::take_failures().empty());
  // The only rule is spent, so this showing is unmatched and adds one failure.
  ask_whether_to_quit();  // the once-rule is spent
  EXPECT_EQ(dialog_script::take_failures().size(), 1u);
  // The file is unchanged, yet loading it again restores the spent once-rule.
  dialog_script::load_file(path);
  EXPECT_EQ(ask_whether_to_quit(), 0);
  EXPECT_TRUE(dialog_script::take_failures().empty());
  {
    // The block closes the stream, so the new rule is on disk before load_file reads it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "yesno \"quit\" -> yes once\n";
  }
  dialog_script::load_file(path);
  EXPECT_EQ(ask_whether_to_quit(), 1);
  std::filesystem::remove(path);
}

// A script rewritten in place at its old size with its old modification time put back (as
// `cp -p`, `touch -r` or tar leave it) is read again: its change time tells.
TEST_F(DialogScriptTest, AScriptRewrittenWithItsOldTimePutBackIsReadAgain) {
  // Both versions of the script are 15 bytes ("yesno -> no\n#x\n" and "yesno -> yes\n#\n"), so
  // size alone cannot show the change.
  const auto path = temp_file("same_time.txt", "yesno -> no\n#x\n");
  // Reads the change time, which st_ctim holds and which, unlike the modification time, a program
  // cannot set back.
  const auto changed_at = [&] {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return std::pair(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
  };
  dialog_script::load_file(path);
  EXPECT_EQ(ask_whether_to_quit(), 0);
  const auto loaded_change = changed_at();
  const auto modified = std::filesystem::last_write_time(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "yesno -> yes\n#\n";
  // Size and modification time now equal the loaded version's; only the content and the change
  // time differ.
  std::filesystem::last_write_time(path, modified);
  // The change time moves in the file system's clock steps: step until it shows.
  while (changed_at() == loaded_change) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Setting the time again itself updates the change time, so each pass brings the loop closer
    // to its end.
    std::filesystem::last_write_time(path, modified);
  }
  ASSERT_EQ(std::filesystem::file_size(path), 15u);
  dialog_script::load_file(path);
  EXPECT_EQ(ask_whether_to_quit(), 1);
  std::filesystem::remove(path);
}

// A menu whose lines carry numbers is answered by the number shown, not by position: answer 3
// picks "3. Half-yearly", index 2.
TEST_F(DialogScriptTest, MenusAreAnsweredByTheNumberTheirLinesShow) {
  dialog_script::load("menu 1007 -> 9\nmenu -> 3\n");
  const Lines options = {"1. Undated", "2. Annual", "3. Half-yearly"};
  const Menu m = menu(2004, "Backtracking", options);
  EXPECT_EQ(m.status, 1);
  EXPECT_EQ(m.index, 2);  // the third line, whose number is 3
  EXPECT_EQ(menu(2007, "Frequency", options).status, 2);  // no line shows 9
  const Lines failures = dialog_script::take_failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("no option line shows 9."), std::string::npos);
  // Entry 4 follows the first menu's line and its three option lines; an answer that does not fit
  // is shown as INVALID and then cancelled.
  EXPECT_EQ(dialog_script::transcript()[4], "menu 2007 Frequency -> INVALID 9; cancel");
  // The preselected index passed in, 0 by default.
  EXPECT_EQ(dialog_script::calls()[0].detail, 0);
}

// A quoted answer is read as typed text: blanks around " 8 " are dropped, "abc" cancels, and
// 40000, beyond a 16-bit value, cancels like -999 itself.
TEST_F(DialogScriptTest, IntegerAnswersAreReadAsTheDialogReadsThem) {
  struct Case {
    const char* rule;
    int16_t value;
    int16_t status;
  };
  const Case cases[] = {
      {"integer -> 17", 17, 1},        {"integer -> -3", -3, 1},
      {"integer -> \"abc\"", -999, 2}, {"integer -> \" 8 \"", 8, 1},
      {"integer -> 40000", -999, 2},   {"integer -> -999", -999, 2},
      {"integer -> cancel", -999, 2},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh script, so an earlier rule cannot answer it.
    dialog_script::reset();
    dialog_script::load(c.rule);
    const IntAnswer a = integer("N?", 7);
    EXPECT_EQ(a.value, c.value) << c.rule;
    EXPECT_EQ(a.status, c.status) << c.rule;
  }
  dialog_script::reset();
  dialog_script::load("integer -> cancel");
  // The cancel rule cannot apply without Cancel, so the default 7 comes back and the mismatch is
  // one failure.
  EXPECT_EQ(integer("N?", 7, 1).value, 7);  // a question without Cancel cannot be cancelled
  EXPECT_EQ(dialog_script::take_failures().size(), 1u);
}

TEST_F(DialogScriptTest, RealsStringsAndYesNo) {
  dialog_script::load(R"(
    real -> 0.01
    string "name" -> "GDP"
    string "sample" -> cancel
    yesno -> yes
  )");
  const std::string rp = "Damping factor";
  int16_t len = static_cast<int16_t>(rp.size()), help = 0, status = 0;
  float value = 5.0f;
  GetRealP(&len, &help, &status, &value, rp.data());
  EXPECT_EQ(status, 1);
  // An exact float comparison: the answer must come back as the float nearest 0.01.
  EXPECT_EQ(value, 0.01f);

  std::string answer = " old default";  // a leading blank: the edit box starts empty
  const std::string sp = "New name";
  const int16_t width = 12;
  len = static_cast<int16_t>(sp.size());
  // The answer fills the 12-character buffer, padded with blanks; the call record keeps the edit
  // box's starting text as one empty item.
  GetStringP(&len, &width, &help, &status, sp.data(), answer.data());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(answer, "GDP         ");
  EXPECT_EQ(dialog_script::calls()[1].items, (Lines{""}));
  std::string kept = "1970 1990   ";
  const std::string sp2 = "Sample period";
  len = static_cast<int16_t>(sp2.size());
  GetStringP(&len, &width, &help, &status, sp2.data(), kept.data());
  EXPECT_EQ(status, 2);
  // A cancelled string leaves the buffer as it was.
  EXPECT_EQ(kept, "1970 1990   ");

  int16_t yes = 0;
  const std::string yp = "Continue?";
  len = static_cast<int16_t>(yp.size());
  GetLogP(&len, &yes, &help, &status, yp.data());
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(status, 6);
  // Strings are shown quoted and reals as the script wrote them; every line carries help context
  // 0.
  EXPECT_EQ(dialog_script::transcript(),
            (Lines{"real 0 Damping factor -> 0.01", "string 0 New name -> \"GDP\"",
                   "string 0 Sample period -> cancel", "yesno 0 Continue? -> yes"}));
}

TEST_F(DialogScriptTest, EditorTextComesBackAsOneBlankFilledBlock) {
  dialog_script::load("text \"equation\" -> \"Y C X\\nZ\"\ntext -> \"0123456789012\"\n");
  const std::string title = "Specify the equation";
  // Two lines of six characters: the block holds 12.
  std::string block(12, 'q');
  const int16_t tl = static_cast<int16_t>(title.size()), linelen = 6, nlines = 2, help = 2005, nnames = 2, mode = 2;
  int16_t status = 0;
  // Two names of 14 characters each; the call record keeps them as two items.
  const std::string names = fixed_text::pad("Y", 14) + fixed_text::pad("X", 14);
  GetTextP(&tl, &linelen, &nlines, &help, &status, &nnames, title.data(), block.data(), names.data(), &mode, "EQU");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(block, "Y C X Z     ");  // the typed line break is one blank
  EXPECT_EQ(dialog_script::calls()[0].items.size(), 2u);
  const std::string other = "Other";
  const int16_t ol = 5;
  GetTextP(&ol, &linelen, &nlines, &help, &status, &nnames, other.data(), block.data(), names.data(), &mode, "EQU");
  EXPECT_EQ(status, 2);  // 13 characters do not fit 12: refused
  EXPECT_EQ(block, "Y C X Z     ");
  EXPECT_EQ(dialog_script::take_failures().size(), 1u);
}

// Choices are numbered from 1 by position, so "2 3" sets the flags of "Y" and "X" and clears the
// preset flag of " quit".
TEST_F(DialogScriptTest, ChoicesValuesAndFiles) {
  dialog_script::load(R"(
    choices "more" -> 4
    choices -> 2 3
    values "keep" -> keep
    values -> 0.5 -1e-3
    file "save OUT" -> "/tmp/my results.out"
    file -> cancel
  )");
  const std::string title = "Choose";
  const int16_t tl = static_cast<int16_t>(title.size()), n = 3, w = 10, help = 0;
  const std::string options = fixed_text::join_items(Lines{" quit", "Y", "X"}, 10, 3);
  int16_t flags[3] = {1, 0, 0};
  int16_t status = 0;
  GETSOMEOPTIONSP(&tl, &n, &w, &help, &status, flags, title.data(), options.data());
  EXPECT_EQ(status, 1);
  EXPECT_EQ((std::vector<int16_t>{flags[0], flags[1], flags[2]}), (std::vector<int16_t>{0, 1, 1}));
  const std::string more = "Choose more";
  const int16_t ml = static_cast<int16_t>(more.size());
  GETSOMEOPTIONSP(&ml, &n, &w, &help, &status, flags, more.data(), options.data());
  EXPECT_EQ(status, 2);  // there is no fourth option
  EXPECT_EQ(dialog_script::take_failures().size(), 1u);

  double values[2] = {1, 2};
  // Two names of width 2: "A1" and "B2".
  const std::string names = "A1B2";
  const std::string vp = "Initial values", kp = "keep these";
  const int16_t vl = static_cast<int16_t>(vp.size()), kl = static_cast<int16_t>(kp.size()), nv = 2, nw = 2;
  GetValuesP(values, vp.data(), names.data(), &status, &vl, &nv, &nw, &help);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(values[0], 0.5);
  EXPECT_EQ(values[1], -1e-3);
  // "keep" answers OK and leaves the values as they were.
  GetValuesP(values, kp.data(), names.data(), &status, &kl, &nv, &nw, &help);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(values[0], 0.5);

  std::string name(40, ' ');
  const int16_t nl = 40, unused = 0;
  int16_t mode = 2;
  // Mode 2 on entry is shown as "save", mode 1 as "open", with the extension passed; afterwards
  // the mode is 1 for a name and 2 for a cancel.
  GetFileP(&nl, &unused, &mode, name.data(), "OUT");
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(name, fixed_text::pad("/tmp/my results.out", 40));
  mode = 1;
  GetFileP(&nl, &unused, &mode, name.data(), "BAT");
  EXPECT_EQ(mode, 2);
  const Lines& t = dialog_script::transcript();
  EXPECT_EQ(t[t.size() - 2], "file 0 save OUT -> \"/tmp/my results.out\"");
  EXPECT_EQ(t.back(), "file 0 open BAT -> cancel");
}

TEST_F(DialogScriptTest, MessagesAndBusyStateAreRecorded) {
  // The transcript drops trailing blanks and keeps leading ones, while the call record keeps the
  // text as passed.
  message(2, "Cannot open file  ", 12);
  message(3, " Leading blank kept");
  const std::string lines = fixed_text::join_items(Lines{"First line", "", "  Third"}, 80, 3);
  const int16_t nl = 3, w = 80;
  // The long message appears as "message long" followed by each line indented by two blanks, an
  // empty line becoming just the indent.
  GetOKLongP(&nl, &w, lines.data());
  const int16_t bl = 11;
  StartCalcP(&bl, "Working... ");
  StopCalcP();
  DoBeepP();
  EXPECT_EQ(dialog_script::transcript(),
            (Lines{"message error 12 Cannot open file", "message information 0  Leading blank kept", "message long",
                   "  First line", "  ", "    Third", "busy begin Working...", "busy end", "beep"}));
  EXPECT_EQ(dialog_script::calls()[0].text, "Cannot open file  ");
  // Two messages, the long message and the beep; the busy begin and end are not counted.
  EXPECT_EQ(dialog_script::dialogs_shown(), 4);
}

TEST_F(DialogScriptTest, ResultsPagesAreReadWhenShownAndSavesAnswerAsTheViewerDoes) {
  // The page uses mixed line endings; the transcript shows its lines with the "\r" and trailing
  // blanks removed.
  const auto page = temp_file("J$.OOO", "   Ordinary Least Squares   \r\n\n  R-Squared  .5\n");
  dialog_script::load(R"(
    results "least squares" -> save-results /tmp/out1.OUT once
    results -> save-model /tmp/m.MOD
  )");
  const std::string page_name = page.string();
  const int16_t l1 = static_cast<int16_t>(page_name.size()), l2 = 20, l3 = 20;
  std::string results(20, ' '), model = fixed_text::pad("old.MOD", 20);
  int16_t action = 0;
  ShowResultsP(page_name.data(), &l1, results.data(), &l2, model.data(), &l3, &action);
  // Action 3 is a results save: the results name is written, padded to 20, and the model name is
  // untouched.
  EXPECT_EQ(action, 3);
  EXPECT_EQ(results, fixed_text::pad("/tmp/out1.OUT", 20));
  EXPECT_EQ(model, fixed_text::pad("old.MOD", 20));

  // Action 1 on entry enables the model buttons; a model save returns 2 and writes the model name.
  action = 1;  // the model buttons are enabled
  ShowResultsP(page_name.data(), &l1, results.data(), &l2, model.data(), &l3, &action);
  EXPECT_EQ(action, 2);
  EXPECT_EQ(model, fixed_text::pad("/tmp/m.MOD", 20));

  action = 0;  // now they are not
  // With the model buttons off, save-model does not fit, so the viewer is closed (action 0) and
  // one failure is recorded.
  ShowResultsP(page_name.data(), &l1, results.data(), &l2, model.data(), &l3, &action);
  EXPECT_EQ(action, 0);
  EXPECT_EQ(dialog_script::take_failures().size(), 1u);

  const std::string name = page.filename().string();
  // Each showing reads the page again and numbers it; the results line names only the file name,
  // not its folder.
  const Lines expected = {"results 0 " + name + " -> save-results /tmp/out1.OUT",
                          "--- page 1 ---",
                          "   Ordinary Least Squares",
                          "",
                          "  R-Squared  .5",
                          "--- end page ---",
                          "results 0 " + name + " -> save-model /tmp/m.MOD",
                          "--- page 2 ---"};
  const Lines& t = dialog_script::transcript();
  ASSERT_GE(t.size(), expected.size());
  EXPECT_EQ(Lines(t.begin(), t.begin() + static_cast<long>(expected.size())), expected);
  // Entries 0 to 5 are the first showing, 6 to 11 the second (results line, marker, three page
  // lines, end marker), so 12 is the third results line.
  EXPECT_EQ(t[12], "results 0 " + name + " -> INVALID save-model /tmp/m.MOD; close");
  std::filesystem::remove(page);
}

TEST_F(DialogScriptTest, GraphsShowTheirFileNameAndTitle) {
  const auto plot = temp_file("plot3.$$$", " Plot of residuals\n *\n 0 1 10 0\n");
  dialog_script::load("graph \"residuals\" -> keep\ngraph -> close\n");
  const std::string name = plot.string();
  const int16_t len = static_cast<int16_t>(name.size());
  int16_t keep = 0;
  // The transcript line shows the file name and the plot's first line with its leading blank
  // dropped.
  ShowGraphP(name.data(), &len, &keep);
  EXPECT_EQ(keep, 1);
  std::filesystem::remove(plot);
  // The file was just removed, so the graph is closed and the showing is a failure.
  ShowGraphP(name.data(), &len, &keep);  // a missing plot file is a failure
  EXPECT_EQ(keep, 0);
  EXPECT_EQ(dialog_script::transcript()[0], "graph 0 " + plot.filename().string() + " Plot of residuals -> keep");
  EXPECT_EQ(dialog_script::take_failures().size(), 1u);
}

}  // namespace
