// The command line as a user meets it without a window: help, --version, the words it
// refuses and the advice without a display, the export from any folder, the front end
// found relative to itself when installed, and the root script handing commands to it.
#include "commands/arguments.h"
#include "commands/program_names.h"
#include "kit/desktop.h"
#include "pages/files.h"
#include "programs/registry.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string bin = BIN_DIR;
const std::string build = BUILD_DIR;
const std::string root = SOURCE_DIR;
// The reference exports run with this as their folder, which is how ../bin/export-pages names the
// tool, and times.ttf is copied from here into the installed layout.
const std::string run_dir = RUN_DIR;
const std::string frontend = bin + "/graphsheets";
// No display of any kind, whatever the test's own environment holds; `set` added.
CommandOptions without_display(std::vector<std::string> set = {}) {
  // A name may stand in both lists: callers below pass DISPLAY=:0 or an SDL_VIDEODRIVER in `set`
  // while the same name is in `unset`. Those tests count on the value set winning over the
  // removal.
  return {.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, .set = std::move(set)};
}

// GoogleTest builds a new fixture for each test, so no test sees another's files. `scratch` must
// stay declared before `dir`, which is initialised from its path. The suites below are aliases of
// this class, so that each has a name of its own in the test list.
class Scratch : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  const fs::path dir = scratch.path();
};

// `command` followed by `arguments`.
std::vector<std::string> with(std::vector<std::string> command,
                              const std::vector<std::string>& arguments) {
  // `command` is a copy, so a caller's own list is left as it was: with({frontend, "--check"},
  // {"tour"}) gives the three words frontend, --check, tour.
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

// Worked out during static initialisation, before main runs, so program_names_in_order() has to be
// usable that early. The help's tour line and the line count of the export of all programs both
// follow from it.
const std::size_t program_count = program_names_in_order().size();

// Builds the command part of the help for a front end called `name`, so that one table serves both
// the installed name and ./graphsheets. A line is the name, a blank, the padded command, two
// blanks and the description. A command added to the front end needs its row here, in the order
// the help prints it.
std::string commands(const std::string& name) {
  const std::string tour =
      "run the " + number_word(program_count) + " programs in windows, one after another";
  // The first column is padded by hand to 28 characters, the length of "export PROGRAM|all
  // FILE.html". The sign … takes one column on screen but three bytes in UTF-8, so a width
  // computed from the string's size would put those rows out of line.
  const std::string lines[][2] = {
      {"run PROGRAM                 ", "run a program in a window on the desktop"},
      {"run PROGRAM --scale N|fit   ", "the same, the window N times larger (1 to 4, or fit)"},
      {"tour                        ", tour},
      {"tour --scale N|fit          ", "the tour, every window N times larger"},
      {"present PROGRAM|all         ", "its pages forward and back in one window, for a class"},
      {"present … --scale N|fit     ", "the same, N times larger; also --fullscreen and --report"},
      {"present … --page K          ", "start at page K (with all, PROGRAM:K); there H shows its keys"},
      {"watch PROGRAM               ", "its search step by step: play, pause, step, jump"},
      {"frames PROGRAM STEPS DIR    ", "those steps' frames (1-10,last) as PNG files in DIR"},
      {"export PROGRAM DIR          ", "write its pages as DIR/page-01.png, … (no display needed)"},
      {"export all DIR              ", "every program's pages and output in DIR, with index.html and present.html"},
      {"export PROGRAM|all FILE.pdf ", "the pages as a PDF handout (--paper a4|letter)"},
      {"export PROGRAM|all FILE.html", "the pages in one file that presents them in a browser"},
      {"count [graphs|grid|paths]   ", "count far past what can be listed, timed, beside the listing"},
      {"count … --up-to N           ", "to size N; --list-too lists further, for the patient"},
      {"help                        ", "list these commands (also --help, -h)"},
      {"--version                   ", "print the version"},
  };
  std::string text;
  for (const auto& line : lines) text += name + " " + line[0] + "  " + line[1] + "\n";
  return text;
}

// The help's last line. It is kept apart from commands() because the root script's help has lines
// of its own between the two.
const std::string program_line = "PROGRAM: " + joined_program_names(" ") + "\n";

TEST(FrontEndHelp, ListsEveryCommandOnALineOfItsOwn) {
  for (const char* word : {"help", "--help", "-h"}) {
    const CommandResult help = run_command({frontend, word});
    SCOPED_TRACE(word);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, commands("graphsheets") + program_line);
    EXPECT_EQ(help.err, "");
  }
  // No command at all is an error, not a request for help: the same text goes to standard error
  // under "usage:", with status 2 and nothing on standard output, so a pipe reading the output
  // gets no help text by mistake.
  const CommandResult none = run_command({frontend});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "usage:\n" + commands("graphsheets") + program_line);
}

// Each command the help lists is one the front end takes: given an option it does not
// know, it says that command takes no such option.
TEST(FrontEndHelp, EveryCommandListedIsTaken) {
  const std::string help = run_command({frontend, "help"}).out;
  int listed = 0;
  for (const std::string& line : lines_of(help)) {
    // This passes over the closing PROGRAM: line, which names programs and not a command.
    if (line.rfind("graphsheets ", 0) != 0) continue;
    // 12 is the length of "graphsheets ", so the word runs from there to the next blank: in
    // "graphsheets tour --scale N|fit …" the blank is found at 16, and 16 - 12 = 4 characters give
    // "tour". A command with several lines in the help is tried once for each of them.
    const std::string word = line.substr(12, line.find(' ', 12) - 12);
    const CommandResult r = run_command({frontend, word, "--bogus"}, without_display());
    SCOPED_TRACE(line);
    EXPECT_EQ(r.status, 2);
    // rfind with position 0 can match at the start alone, so this is a test of the prefix. What
    // follows "usage: " differs from command to command and is left to the cases of
    // FrontEndRefuses; a failure prints the whole message.
    EXPECT_EQ(r.err.rfind("graphsheets: " + word + " takes no option \"--bogus\"; usage: ", 0), 0u)
        << r.err;
    ++listed;
  }
  // A plain number, not one taken from the table: if the help came out empty or lost its prefix,
  // the loop would check nothing and still pass without it. It is the number of rows in commands()
  // and changes with them.
  EXPECT_EQ(listed, 17);
}

// help and --version on a full or closed standard output: one line saying so, status 1.
TEST(FrontEndHelp, OutputThatCannotBeWrittenSaysSo) {
  // The ends of the messages are the system's words for two errors: ENOSPC, which a write to
  // /dev/full gives, and EBADF, which a write to a closed descriptor gives. Output is usually
  // buffered, so such an error may show only at the flush; a command that ended without looking
  // would report status 0.
  const struct {
    const char* word;
    Output output;
    std::string message;
  } cases[] = {
      {"help", Output::full, "cannot write the help: No space left on device"},
      {"help", Output::closed, "cannot write the help: Bad file descriptor"},
      {"--version", Output::full, "cannot write the version: No space left on device"},
      {"--version", Output::closed, "cannot write the version: Bad file descriptor"},
  };
  for (const auto& c : cases) {
    const CommandResult r = run_command({frontend, c.word}, {.output = c.output});
    SCOPED_TRACE(std::string(c.word) + (c.output == Output::full ? " >/dev/full" : " >&-"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "graphsheets: " + c.message + "\n");
  }
}

// The prose count of the help's tour line.
TEST(FrontEndHelp, CountsInWordsUpToTwelve) {
  // The cases sit on both sides of the change from words to digits: 12 is still "twelve", 13 is
  // already "13". Zero has a word too.
  const struct {
    std::size_t n;
    const char* word;
  } cases[] = {{0, "zero"}, {1, "one"}, {8, "eight"}, {12, "twelve"}, {13, "13"}, {55, "55"}};
  for (const auto& c : cases) EXPECT_EQ(number_word(c.n), c.word) << c.n;
}

TEST(FrontEndVersion, IsTheChangelogsVersion) {
  // The changelog's first entry is the newest, and it opens with the package name and the version
  // in brackets. The expected version is read from there, so a release needs no edit of this test,
  // but the build must have been made with the same changelog entry.
  const std::string changelog = read_file(root + "/debian/changelog");
  const std::string opening = "graphsheets (";
  ASSERT_EQ(changelog.rfind(opening, 0), 0u) << "the changelog's first entry is not graphsheets'";
  // Takes the digits and dots that follow the bracket. An entry opening "graphsheets (1.4.2) "
  // would give 1.4.2, and a Debian revision after a hyphen would be left out.
  const std::string version =
      run_of(changelog, opening.size(), [](char c) { return is_digit(c) || c == '.'; });
  // An empty version, or one starting with a dot, stops the test here with the first 40 characters
  // of the changelog, before it could turn up as a puzzling difference in the output below.
  ASSERT_TRUE(!version.empty() && is_digit(version[0])) << changelog.substr(0, 40);
  const CommandResult r = run_command({frontend, "--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "graphsheets " + version + "\n");
  EXPECT_EQ(r.err, "");
}

// A wrong command line: one line and status 2, before anything else is looked at (here
// not even the missing display).
TEST(FrontEndRefuses, WhatItCannotTakeInOneLine) {
  // Joined from the registry, so the messages expected here follow when a program is added or
  // renamed.
  const std::string names = joined_program_names(", ");
  // With a value that cannot be taken, the message adds it in brackets, as in (not "5"); with no
  // value after --scale, these words stand alone.
  const std::string scale_words = "--scale takes a whole number from 1 to 4, or fit";
  // Several cases hold more than one fault and so fix which is told first: an empty export target
  // is named before the --paper that does not suit it. The page cases lie one past the end, 14 for
  // census5 with 13 pages and 22 for gridroutes with 21, so these numbers change when those
  // programs gain or lose a page. "all" is a program name to present and export, but an unknown
  // program to run.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"tuor"}, "unknown command \"tuor\"; graphsheets help lists the commands"},
      {{"run"}, "usage: graphsheets run PROGRAM [--scale N|fit]"},
      {{"run", "census3", "census4"}, "usage: graphsheets run PROGRAM [--scale N|fit]"},
      {{"run", "nosuch"}, "unknown program \"nosuch\"; the programs are " + names},
      {{"run", "all"}, "unknown program \"all\"; the programs are " + names},
      {{"present", "nosuch"}, "unknown program \"nosuch\"; the programs are " + names +
                             ", or all for every one"},
      {{"export", "nosuch", "out"}, "unknown program \"nosuch\"; the programs are " + names +
                                ", or all for every one"},
      {{"export", "census3"}, "usage: graphsheets export PROGRAM|all DIR|FILE.pdf|FILE.html [--paper a4|letter]"},
      {{"export", "census3", ""}, "export needs a folder, a FILE.pdf or a FILE.html to write, not an empty name"},
      {{"frames", "census5", "1-2", ""},
       "frames needs a folder to write the frames in, not an empty name"},
      {{"run", "treepath", "--scale", "5"}, scale_words + " (not \"5\")"},
      {{"run", "treepath", "--scale", "0"}, scale_words + " (not \"0\")"},
      {{"run", "treepath", "--scale", "2.5"}, scale_words + " (not \"2.5\")"},
      {{"tour", "--scale", "big"}, scale_words + " (not \"big\")"},
      {{"present", "all", "--scale", "9"}, scale_words + " (not \"9\")"},
      {{"run", "treepath", "--scale"}, scale_words},
      {{"run", "treepath", "--scale", "2", "--scale", "3"},
       "--scale is given twice; usage: graphsheets run PROGRAM [--scale N|fit]"},
      {{"present", "census3", "--report", "--report"},
       "--report is given twice; usage: graphsheets present PROGRAM|all [--scale N|fit] "
       "[--fullscreen] [--report] [--page K|PROGRAM:K]"},
      {{"present", "census5", "--page"},
       "--page needs a page number: --page K, or with all --page PROGRAM:K; usage: graphsheets "
       "present PROGRAM|all [--scale N|fit] [--fullscreen] [--report] [--page K|PROGRAM:K]"},
      {{"present", "census5", "--page", "3", "--page", "4"},
       "--page is given twice; usage: graphsheets present PROGRAM|all [--scale N|fit] "
       "[--fullscreen] [--report] [--page K|PROGRAM:K]"},
      {{"present", "census5", "--page", "0"}, "--page takes a page number from 1 (not \"0\")"},
      {{"present", "census5", "--page", "14"}, "no page 14: census5 has pages 1 to 13"},
      {{"present", "all", "--page", "14"},
       "with all, --page takes PROGRAM:K, for example census5:3 (not \"14\")"},
      {{"present", "all", "--page", "tree:1"},
       "--page tree:1: unknown program \"tree\"; the programs are " + names},
      {{"present", "all", "--page", "gridroutes:22"}, "no page 22: gridroutes has pages 1 to 21"},
      {{"run", "census5", "--page", "2"},
       "run takes no option \"--page\"; usage: graphsheets run PROGRAM [--scale N|fit]"},
      {{"watch", "census5", "--report"},
       "watch takes no option \"--report\"; usage: graphsheets watch PROGRAM [--scale N|fit] "
       "[--fullscreen]"},
      {{"watch", "census5", "--page", "2"},
       "watch takes no option \"--page\"; usage: graphsheets watch PROGRAM [--scale N|fit] "
       "[--fullscreen]"},
      {{"tour", "--fullscreen"}, "tour takes no option \"--fullscreen\"; usage: graphsheets tour "
                            "[--scale N|fit]"},
      {{"export", "all", "out.pdf", "--paper", "a3"}, "--paper takes a4 or letter (not \"a3\")"},
      {{"export", "all", "out", "--paper", "a4"}, "--paper goes with a FILE.pdf; a folder or a FILE.html gets PNG pages"},
      {{"export", "all", "out.pdf.d", "--paper", "a4"},
       "--paper goes with a FILE.pdf; a folder or a FILE.html gets PNG pages"},
      {{"export", "all", "lesson.HTML", "--paper", "a4"},
       "--paper goes with a FILE.pdf; a folder or a FILE.html gets PNG pages"},
      {{"export", "all", "", "--paper", "a4"},
       "export needs a folder, a FILE.pdf or a FILE.html to write, not an empty name"},
  };
  for (const auto& c : cases) {
    const CommandResult r = run_command(with({frontend}, c.arguments), without_display());
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "graphsheets: " + c.message + "\n");
  }
}

// Without a display a window cannot show; the pages can still be had, as files. SDL's
// invisible drivers show no window either, display or not.
TEST(FrontEndWithoutDisplay, AdvisesTheExport) {
  const struct {
    std::vector<std::string> arguments;
    // The word the advice must put after "export". It is the program asked for, and "all" for the
    // tour, which names none.
    std::string program;
  } cases[] = {{{"run", "census5"}, "census5"},
               {{"run", "gridroutes", "--scale", "2"}, "gridroutes"},
               {{"tour"}, "all"},
               {{"present", "all", "--fullscreen"}, "all"},
               {{"present", "treepath"}, "treepath"}};
  for (const auto& c : cases) {
    const CommandResult r = run_command(with({frontend}, c.arguments), without_display());
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "graphsheets: no display (DISPLAY is not set): run it on a desktop, or "
                     "write the pages without one: graphsheets export " + c.program + " DIR\n");
  }
  // DISPLAY is set here so that the missing display cannot be the reason for the refusal: the
  // message must name the driver. Nothing needs to answer at :0, since the command has to stop
  // before it opens a window.
  for (const char* driver : {"dummy", "offscreen"}) {
    const CommandResult r =
        run_command({frontend, "run", "census3"},
                    without_display({"DISPLAY=:0", std::string("SDL_VIDEODRIVER=") + driver}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "graphsheets: SDL_VIDEODRIVER=" + std::string(driver) +
                         " shows no window: unset it to run on the desktop, or write the pages "
                         "without one: graphsheets export census3 DIR\n");
  }
}

// watch without a display points to the frames instead, in a command that writes them,
// run here as the advice gives it, for every program: the shortest search has 8 steps.
TEST(FrontEndWithoutDisplay, WatchAdvisesFramesThatCanBeWritten) {
  for (const char* program : program_names_in_order()) {
    // Programs that run no search are left out, as watch has no steps to show for them.
    if (!runs_a_search(program)) continue;
    SCOPED_TRACE(program);
    const CommandResult r = run_command({frontend, "watch", program}, without_display());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::string lead = "write chosen steps' frames without one: graphsheets ";
    // The advice is taken out of the message itself rather than rebuilt here, so what gets run
    // below is what a user would copy. The test stops if the lead is missing, since the positions
    // below are counted from it.
    const std::size_t at = r.err.find(lead);
    ASSERT_NE(at, std::string::npos) << r.err;
    // This must hold before the next step, which cuts five characters, the length of " DIR" with
    // its line end, from the message without looking at them.
    ASSERT_TRUE(r.err.ends_with(" DIR\n")) << r.err;
    std::vector<std::string> advised = {frontend};
    // What lies between the lead and " DIR": a message ending "graphsheets frames census5 1-8 DIR"
    // would leave "frames census5 1-8".
    std::string words = r.err.substr(at + lead.size(), r.err.size() - 5 - at - lead.size());
    // Splits at single blanks, erasing each word once it is taken. The last word has no blank
    // after it, so the loop ends with it still in `words`, and it is added afterwards. This is
    // enough because the advice needs no quoting.
    for (std::size_t space; (space = words.find(' ')) != std::string::npos; words.erase(0, space + 1))
      advised.push_back(words.substr(0, space));
    advised.push_back(words);
    const ScratchFolder dir("frontend-advice");
    // A real folder takes the place of DIR, as the user would fill it in. The command then runs
    // without a display as well, since that is the situation the advice is given in.
    advised.push_back(dir.path());
    const CommandResult frames = run_command(advised, without_display());
    EXPECT_EQ(frames.status, 0) << ::testing::PrintToString(advised) << ": " << frames.err;
  }
}

// --check, which ./graphsheets asks before a build: the command line judged as the
// command judges it, and nothing run (a program would fail to reach display :0 here;
// the export would write its folder).
TEST(FrontEndCheck, JudgesTheCommandLineAndRunsNothing) {
  const ScratchFolder scratch;
  const std::string folder = scratch.path();
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"run", "census3"}, 0, ""},
      {{"present", "census5", "--page", "13"}, 0, ""},
      {{"present", "all", "--page", "allroutes:1"}, 0, ""},
      {{"tour"}, 0, ""},
      {{"export", "census3", folder + "/out"}, 0, ""},
      {{"run", "census3", "--scale", "7"}, 2,
       "graphsheets: --scale takes a whole number from 1 to 4, or fit (not \"7\")\n"},
      {{"tuor"}, 2, "graphsheets: unknown command \"tuor\"; graphsheets help lists the commands\n"},
  };
  for (const auto& c : cases) {
    const CommandResult r =
        run_command(with({frontend, "--check"}, c.arguments), without_display({"DISPLAY=:0"}));
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // The export was judged good above, yet its folder must not have been made.
  EXPECT_FALSE(fs::exists(fs::path(folder) / "out"));
  // The missing display is part of what --check judges: status 1, as the tour itself gives, and
  // not the 2 of a wrong command line. The script can thus learn of it before spending time on a
  // build.
  const CommandResult no_display = run_command({frontend, "--check", "tour"}, without_display());
  EXPECT_EQ(no_display.status, 1);
}

// The files of an export in `dir`, by name relative to it, with their bytes.
std::vector<std::pair<std::string, std::string>> files_in(const fs::path& dir) {
  // Two exports are equal when these lists are: the same relative names, each with the same bytes.
  // Folders are not listed, so an empty one makes no difference. A missing `dir` throws from the
  // iterator, which is why callers first assert that the export succeeded.
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      files.emplace_back(fs::relative(entry.path(), dir).string(), read_file(entry.path().string()));
  // A directory is read in no particular order, so without the sort two equal exports could
  // compare as different.
  std::sort(files.begin(), files.end());
  return files;
}

using FrontEndExport = Scratch;

// The target is the user's, from the user's folder, where the tool runs too.
TEST_F(FrontEndExport, WritesWhereTheUserIsFromAnyFolder) {
  // "deeper" has to exist: the system walks a path name by name, so deeper/../pages cannot be
  // opened unless deeper is there.
  fs::create_directories(dir / "here" / "deeper");
  const CommandResult reference =
      run_command({"../bin/export-pages", "treepath", dir / "ref"}, {.folder = run_dir});
  ASSERT_EQ(reference.status, 0) << reference.err;
  const CommandResult r = run_command({frontend, "export", "treepath", "deeper/../pages"},
                                      {.folder = dir / "here"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The target is repeated as it was typed, neither shortened to "pages" nor made absolute,
  // although the files are found in here/pages.
  EXPECT_EQ(r.err, "export-pages: treepath: 2 pages in deeper/../pages\n");
  EXPECT_EQ(files_in(dir / "here" / "pages"), files_in(dir / "ref"));

  const CommandResult census =
      run_command({frontend, "export", "census5-summary", "summary"}, {.folder = dir});
  ASSERT_EQ(census.status, 0) << census.err;
  // The program's own output passes through to standard output byte for byte, with its trailing
  // blank and no line end added. Of the 2^10 = 1024 labelled graphs on five vertices, 728 are
  // connected.
  EXPECT_EQ(census.out, "N=5  \nNumber of connected graphs: 728 ");
}

// The target's kind by its suffix in any case: a FILE.PDF is a handout, with the paper
// asked for, the same bytes as export-pages writes; --check judges it alike.
TEST_F(FrontEndExport, TakesAHandoutNamedInAnyCase) {
  // The reference comes from the tool itself, run in its usual folder, so a difference below can
  // be laid to the front end's handling of the name or the paper.
  const CommandResult reference = run_command(
      {"../bin/export-pages", "census3", dir / "ref.pdf", "--paper", "letter"},
      {.folder = run_dir});
  ASSERT_EQ(reference.status, 0) << reference.err;
  // The three names differ only in case and are three files on a file system that tells case
  // apart, so each export writes a file of its own.
  for (const char* name : {"out.pdf", "OUT.PDF", "out.Pdf"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> arguments = {"export", "census3", name, "--paper", "letter"};
    const CommandResult check =
        run_command(with({frontend, "--check"}, arguments), {.folder = dir});
    EXPECT_EQ(check.status, 0) << check.err;
    const CommandResult r = run_command(with({frontend}, arguments), {.folder = dir});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "export-pages: census3: 2 pages in " + std::string(name) + "\n");
    // Compared inside EXPECT_TRUE so that a failure does not print two whole PDF files. Equality
    // also requires that the PDF holds nothing that varies between exports, such as its own file
    // name or the time it was written.
    EXPECT_TRUE(read_file((dir / name).string()) == read_file((dir / "ref.pdf").string()));
  }
}

// What a target names, whatever the case of its suffix; anything else is a folder.
TEST(TargetKinds, ByTheSuffixInAnyCase) {
  // The suffix has to be the very end of the name, dot included: "h.pdf/" and "h.pdf.d" are
  // folders, and so are "pdf" and "hpdf". A name that is nothing but the suffix, as ".pdf", still
  // counts as a file, and ".htm" is not taken for ".html".
  const struct {
    const char* target;
    TargetKind kind;
  } cases[] = {{"h.pdf", TargetKind::pdf},        {"H.PDF", TargetKind::pdf},
               {"dir/h.Pdf", TargetKind::pdf},    {".pdf", TargetKind::pdf},
               {"out", TargetKind::folder},       {"pdf", TargetKind::folder},
               {"h.pdf/", TargetKind::folder},    {"h.pdf.d", TargetKind::folder},
               {"hpdf", TargetKind::folder},      {"", TargetKind::folder},
               {"lesson.html", TargetKind::html}, {"LESSON.Html", TargetKind::html},
               {".html", TargetKind::html},       {"lesson.htm", TargetKind::folder},
               {"h.html/", TargetKind::folder},   {"h.html.d", TargetKind::folder}};
  for (const auto& c : cases) EXPECT_EQ(target_kind(c.target), c.kind) << c.target;
}

// The words the three command lines share, read alike for each: options anywhere, each
// option and its value judged as they come, then the number of operands, then what they
// name; the presenter lets a later option replace an earlier one.
TEST(SharedArguments, FindTheFirstFaultInOrder) {
  // What a command line may hold. Without .all the word "all" is looked up like a program's name
  // and is unknown; without .scale_fit, as in `present` below, "fit" is a wrong value for --scale;
  // without .repeats a second --scale is a fault.
  const Takes run{.operands = 1, .scale = true, .scale_fit = true};
  const Takes present{.operands = 1, .all = true, .scale = true, .fullscreen = true, .present = true,
                      .repeats = true};
  const Takes exporter{.operands = 2, .all = true, .paper = true};
  // `word` is what the fault is about: the option, the refused value or the unknown name, and
  // empty when a value is missing or the number of operands is wrong. The order shows where two
  // faults meet: "nosuch h.pdf --paper a3" is told of a3, "nosuch h.pdf extra" of the operand
  // count, and only "nosuch h.pdf" of the program.
  const struct {
    Takes takes;
    std::vector<std::string> words;
    Fault fault;
    std::string word;
  } cases[] = {
      {exporter, {"census3", "OUT.PDF", "--paper", "letter"}, Fault::none, ""},
      {exporter, {"--paper", "letter", "all", "h.pdf"}, Fault::none, ""},
      {exporter, {"census3", "out", "--paper", "a4"}, Fault::paper_without_pdf, "--paper"},
      {exporter, {"census3", "h.pdf", "--paper"}, Fault::paper_value, ""},
      {exporter, {"census3", "h.pdf", "--paper", "a4", "--paper", "a4"}, Fault::option_twice,
       "--paper"},
      {exporter, {"nosuch", "h.pdf", "--paper", "a3"}, Fault::paper_value, "a3"},
      {exporter, {"nosuch", "h.pdf", "extra"}, Fault::operand_count, ""},
      {exporter, {"nosuch", "h.pdf"}, Fault::unknown_program, "nosuch"},
      {exporter, {"all", "h.pdf", "--scale", "2"}, Fault::unknown_option, "--scale"},
      {present, {"--scale", "2", "--scale", "3", "census3"}, Fault::none, ""},
      {present, {"--report", "all", "--report"}, Fault::none, ""},
      {present, {"--scale", "fit", "census3"}, Fault::scale_value, "fit"},
      {run, {"census3", "--scale", "fit"}, Fault::none, ""},
      {run, {"census3", "--scale", "2", "--scale", "2"}, Fault::option_twice, "--scale"},
      {run, {"all"}, Fault::unknown_program, "all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Reading r = read_arguments(c.takes, c.words);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.word, c.word);
  }
  // The option stands before the operands here, and the target keeps the case it was typed in
  // although its kind was found without regard to case.
  const std::vector<std::string> handout{"--paper", "letter", "all", "H.PDF"};
  const Arguments a = read_arguments(exporter, handout).arguments;
  EXPECT_TRUE(a.all && a.paper_given && a.paper == Paper::letter && a.kind == TargetKind::pdf);
  EXPECT_EQ(a.target, "H.PDF");
  const std::vector<std::string> twice{"--scale", "2", "--scale", "3", "census3"};
  const Arguments p = read_arguments(present, twice).arguments;
  // Of --scale 2 and --scale 3 the later one counts, and the option's values are not mistaken for
  // the operand that follows.
  EXPECT_EQ(p.scale.factor, 3);
  EXPECT_EQ(p.program, "census3");
}

// An installed layout (P/bin/graphsheets, its tools in P/lib/graphsheets, the font in
// P/share/graphsheets), reached through a link from elsewhere and used from a folder
// with no font: the front end finds everything from where it really is.
using FrontEndInstalled = Scratch;

TEST_F(FrontEndInstalled, FindsItsToolsAndFontBesideItself) {
  const fs::path prefix = dir / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "lib" / "graphsheets");
  fs::create_directories(prefix / "share" / "graphsheets");
  // A copy and not a link: the front end looks from where its file really is, and a link would
  // lead it back to the build, where the tools and the font are found whatever the prefix holds.
  fs::copy_file(frontend, prefix / "bin" / "graphsheets");
  // These two are enough to export treepath; the other tools are not needed in the prefix for this
  // test.
  for (const char* tool : {"export-pages", "treepath"})
    fs::copy_file(bin + "/" + tool, prefix / "lib" / "graphsheets" / tool);
  fs::copy_file(run_dir + "/times.ttf", prefix / "share" / "graphsheets" / "times.ttf");
  fs::create_directories(dir / "elsewhere");
  // The link has another name and lies outside the prefix, so neither its folder nor its name
  // helps in finding the tools. The messages below still begin with "graphsheets", not with "gs".
  fs::create_symlink(prefix / "bin" / "graphsheets", dir / "elsewhere" / "gs");
  const CommandOptions in_elsewhere{.folder = dir / "elsewhere"};

  const CommandResult r = run_command({"./gs", "export", "treepath", "out"}, in_elsewhere);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(run_command({"../bin/export-pages", "treepath", dir / "ref"}, {.folder = run_dir}).status,
            0);
  // The same files, byte for byte, as the build's own tool writes, so the labels were drawn with
  // the font from the prefix.
  EXPECT_EQ(files_in(dir / "elsewhere" / "out"), files_in(dir / "ref"));

  // Without the font, and then without the tools, it says where it looked.
  fs::remove(prefix / "share" / "graphsheets" / "times.ttf");
  const CommandResult no_font = run_command({"./gs", "export", "treepath", "out2"}, in_elsewhere);
  EXPECT_EQ(no_font.status, 1);
  EXPECT_EQ(no_font.err, "graphsheets: cannot find the label font " +
                             (prefix / "share" / "graphsheets" / "times.ttf").string() +
                             " (No such file or directory); reinstall graphsheets\n");
  // The package's font is a link to Debian's: with that font gone, the link is named.
  const fs::path font_link = prefix / "share" / "graphsheets" / "times.ttf";
  // A link to nothing gives the same "No such file or directory" as a missing file. The path in
  // the message must be the link's, which belongs to this package, and not the one it points to.
  fs::create_symlink(dir / "no-such-font.ttf", font_link);
  const CommandResult dangling = run_command({"./gs", "export", "treepath", "out2"}, in_elsewhere);
  EXPECT_EQ(dangling.status, 1);
  EXPECT_EQ(dangling.err, "graphsheets: cannot find the label font " + font_link.string() +
                              " (No such file or directory); reinstall graphsheets\n");
  // The font stays away while export-pages is removed too, yet the message expected next is about
  // the tool: the tool has to be looked for before the font.
  fs::remove(font_link);
  fs::remove(prefix / "lib" / "graphsheets" / "export-pages");
  const CommandResult no_tool = run_command({"./gs", "export", "treepath", "out3"}, in_elsewhere);
  EXPECT_EQ(no_tool.status, 1);
  EXPECT_EQ(no_tool.err, "graphsheets: cannot find export-pages in " +
                             (prefix / "lib" / "graphsheets").string() +
                             " (No such file or directory); reinstall graphsheets\n");
  // The two attempts without a font must fail before the target folder is made, leaving nothing
  // behind for the user to delete.
  EXPECT_FALSE(fs::exists(dir / "elsewhere" / "out2"));
}

// sdl12-compat is SDL 1.2.50 and later; the classic library ended at 1.2.15.
TEST(SdlFlavour, ScalingWindowsNeedsSdl12Compat) {
  // The version is compared number by number, major first: 1.3.0 is later than 1.2.50 although its
  // patch is 0, and 1.1.99 is earlier although its patch is 99. 1.2.49 and 1.2.50 are the two
  // sides of the limit.
  const struct {
    int major, minor, patch;
    bool scales;
  } cases[] = {{1, 2, 15, false}, {1, 2, 49, false}, {1, 2, 50, true}, {1, 2, 68, true},
               {1, 3, 0, true},   {1, 1, 99, false}, {2, 0, 0, true}};
  for (const auto& c : cases)
    EXPECT_EQ(version_scales_windows(c.major, c.minor, c.patch), c.scales)
        << c.major << "." << c.minor << "." << c.patch;
  // Unlike the table above, this asks the SDL library present where the test runs, so it fails on
  // a machine that has the classic library.
  EXPECT_TRUE(sdl_scales_windows()) << "this machine's SDL is sdl12-compat";
}

// The root script with these arguments, and the options that make it use this test's
// own build as it is.
std::vector<std::string> script(const std::vector<std::string>& arguments) {
  return with({root + "/graphsheets"}, arguments);
}
CommandOptions on_this_build(CommandOptions options = {}) {
  // Added to what the caller has already set, so it combines with other options:
  // on_this_build(without_display()) keeps the removal of DISPLAY. Without this variable the
  // script would see to a build of its own before it ran the command.
  options.set.push_back("GRAPHSHEETS_BUILD=" + build);
  return options;
}

// The commands the root script has beyond the front end's. They are padded so that their
// descriptions begin in the same column as those commands() writes under the longer name
// ./graphsheets.
const std::string script_lines =
    "./graphsheets test                          build and run every test\n"
    "./graphsheets test --sanitize               the tests again in a Debug build with ASan and "
    "UBSan\n"
    "./graphsheets bench                         time the programs, the export and the drawing "
    "routines\n"
    "./graphsheets package                       build the Debian package into build-package/\n";

TEST(EntryScript, HelpListsTheFrontEndsCommandsAndItsOwn) {
  for (const char* word : {"help", "--help", "-h"}) {
    const CommandResult help = run_command(script({word}), on_this_build());
    SCOPED_TRACE(word);
    EXPECT_EQ(help.status, 0);
    // The script's lines come between the front end's commands and its PROGRAM: line, and every
    // command is shown under ./graphsheets, the name the user typed.
    EXPECT_EQ(help.out, commands("./graphsheets") + script_lines + program_line);
    EXPECT_EQ(help.err, "");
  }
}

TEST(EntryScript, HandsWrongWordsToTheFrontEndOrRefusesItsOwn) {
  // Wrong words give status 2 whether they belong to a front end command or to one of the script's
  // own. The messages keep the prefix "graphsheets:", while the commands they advise are written
  // ./graphsheets, as they have to be typed in the checkout. For test and package the usage line
  // must come instead of a run of the tests or a build of the package.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"tuor"}, "graphsheets: unknown command \"tuor\"; ./graphsheets help lists the commands\n"},
      {{"run", "census9"}, "graphsheets: unknown program \"census9\"; the programs are " +
                               joined_program_names(", ") + "\n"},
      {{"run", "treepath", "--scale", "7"},
       "graphsheets: --scale takes a whole number from 1 to 4, or fit (not \"7\")\n"},
      {{"test", "--quick"}, "graphsheets: usage: ./graphsheets test [--sanitize]\n"},
      {{"test", "--sanitize", "again"}, "graphsheets: usage: ./graphsheets test [--sanitize]\n"},
      {{"package", "now"}, "graphsheets: usage: ./graphsheets package\n"},
  };
  for (const auto& c : cases) {
    const CommandResult r = run_command(script(c.arguments), on_this_build());
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
  }
}

TEST(EntryScript, TourWithoutADisplayAdvisesTheExport) {
  const CommandResult r = run_command(script({"tour"}), on_this_build(without_display()));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // The advice names ./graphsheets, where the front end called directly says graphsheets, so that
  // the line can be typed as it stands.
  EXPECT_EQ(r.err, "graphsheets: no display (DISPLAY is not set): run it on a desktop, or write "
                   "the pages without one: ./graphsheets export all DIR\n");
}

using EntryScriptAll = Scratch;

TEST_F(EntryScriptAll, ExportAllTakesTheFolderFromWhereItIsCalled) {
  const CommandResult r =
      run_command(script({"export", "all", "out"}), on_this_build({.folder = dir}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::vector<std::string> lines = lines_of(r.err);
  // One line for each program and one for the index. It is an assertion that stops the test
  // because lines[0] and lines.back() are read next.
  ASSERT_EQ(lines.size(), program_count + 1) << r.err;
  const Program& first = all_programs().front();
  // The page count expected is the registry's `waits` of the program, with "page" in the singular
  // for 1. Each program gets a folder of its own name inside the target.
  EXPECT_EQ(lines[0], "export-pages: " + std::string(first.name) + ": " +
                          std::to_string(first.waits) +
                          (first.waits == 1 ? " page in " : " pages in ") + "out/" + first.name);
  EXPECT_EQ(lines.back(), "export-pages: all " + std::to_string(program_count) +
                              " programs shown in out/index.html");
  EXPECT_TRUE(fs::is_regular_file(dir / "out" / "index.html"));
  EXPECT_TRUE(fs::is_regular_file(dir / "out" / "treepath" / "page-02.png"));
}

// The script in a fresh copy of the checkout, started through a link in another folder
// as a user's ~/bin holds one: the first command configures and builds the copy's own
// build, its progress on stderr; then a command prints nothing but its own output until
// a source it is built from changes; the copy moved elsewhere is configured afresh. Two
// build jobs (the script takes one a core, as nproc counts them, which OMP_NUM_THREADS
// bounds), beside the other tests.
class EntryScriptFreshCheckout : public Scratch {
 protected:
  const fs::path checkout = dir / "check out";  // a blank in the path, as users have
  const fs::path link = dir / "my bin" / "graphsheets";
  // Asked of this test's own build. The copy is made from the same sources, so its front end must
  // print the same line once it is built.
  const std::string version = run_command({frontend, "--version"}).out;

  void SetUp() override {
    fs::create_directories(checkout);
    for (const auto& entry : fs::directory_iterator(root)) {
      const std::string name = entry.path().filename().string();
      // Build folders stay behind, since the test begins with a checkout that was never built, and
      // so do hidden entries such as .git. The test is by prefix: a source folder at the top whose
      // name began with "build" would be missing from the copy.
      if (!name.starts_with("build") && !name.starts_with("."))
        fs::copy(entry.path(), checkout / name, fs::copy_options::recursive);
    }
    fs::create_directories(link.parent_path());
    fs::create_symlink(checkout / "graphsheets", link);
  }
  // `SCRIPT --version` from the scratch folder; its output checked, its stderr returned.
  std::string version_through(const fs::path& script) {
    // GRAPHSHEETS_BUILD is unset because a value from the test's environment would make the script
    // use that build as it is and skip the building tested here. The working folder is neither the
    // checkout nor the link's, so the script must find its sources from its own path.
    const CommandResult r =
        run_command({script.string(), "--version"},
                    {.folder = dir.string(), .unset = {"GRAPHSHEETS_BUILD"}, .set = {"OMP_NUM_THREADS=2"}});
    // EXPECT and not ASSERT, since the latter returns without a value and cannot stand in a
    // function that returns a string.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, version);
    return r.err;
  }
  // Appends a line to a file of the copy, as an editor saving it does.
  void edit(const char* file) {
    // An empty comment leaves the source valid while changing both its contents and its time. The
    // stream is a temporary, closed at the end of the statement, so the line is on disk before the
    // script runs next.
    std::ofstream(checkout / file, std::ios::app) << "//\n";
    ASSERT_TRUE(fs::exists(checkout / file));
  }
};

// Whether `text` holds `part`, and if not, what it holds.
::testing::AssertionResult holds(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << part << "\" in:\n" << text;
}

TEST_F(EntryScriptFreshCheckout, BuildsWhatChangedAndNothingElse) {
  // CMake's progress line for linking the front end. Finding it on standard error shows that the
  // program was built anew; an empty standard error shows that nothing was built. The steps below
  // depend on each other, each starting from the build the one before it left.
  const std::string linked = "Linking CXX executable bin/graphsheets";
  EXPECT_TRUE(holds(version_through(link), linked)) << "a checkout never built";
  EXPECT_TRUE(fs::is_regular_file(checkout / "build" / "bin" / "graphsheets"));
  // The link itself is the one entry allowed: a script that took the link's folder for the
  // checkout would have put its build there.
  EXPECT_EQ(std::distance(fs::directory_iterator(link.parent_path()), fs::directory_iterator()), 1)
      << "something written beside the link";
  EXPECT_EQ(version_through(link), "") << "nothing changed";

  edit("frontend/main.cpp");
  EXPECT_TRUE(holds(version_through(link), linked)) << "the front end edited";
  EXPECT_EQ(version_through(link), "") << "nothing changed since";
  // The front end is not built from the tests, so this edit must cause neither a build nor a word
  // on standard error, although the file belongs to the same checkout.
  edit("tests/kit/kit_test.cpp");
  EXPECT_EQ(version_through(link), "") << "a test edited";

  const fs::path moved = dir / "moved";
  // The link now points to nothing, so the script is started by its new path from here on.
  // `checkout` keeps the old path, which the message below has to name, and edit() would no longer
  // reach the files. CMake records the absolute path of a build folder in its cache and refuses a
  // cache made elsewhere, hence the fresh configuration.
  fs::rename(checkout, moved);
  EXPECT_TRUE(holds(version_through(moved / "graphsheets"),
                    "graphsheets: the build in " + (moved / "build").string() + " was made in " +
                        (checkout / "build").string() + "; configuring it afresh\n"));
  // The fresh configuration has to be recorded under the new path, or each later command would
  // configure again.
  EXPECT_EQ(version_through(moved / "graphsheets"), "") << "nothing changed since the move";
}

}  // namespace
