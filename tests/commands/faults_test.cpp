// Every tool says what is wrong with its command line in the same words: one line on
// stderr, its own name in front, nothing on standard output, and status 2. The front
// end, the presenter, the exporter, the watcher (its view and its frames) and the small
// tools, each given the same faults.
#include "commands/program_names.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string bin = BIN_DIR;
const std::string names = joined_program_names(", ");
const std::string unknown = "unknown program \"nosuch\"; the programs are " + names;
const std::string unknown_or_all = unknown + ", or all for every one";
const std::string scale_fit = "--scale takes a whole number from 1 to 4, or fit";
const std::string scale = "--scale takes a whole number from 1 to 4";
const std::string no_search = "counts counts without a search, so it has no steps to watch; "
                              "graphsheets count prints its tables";

// The usage lines, one for each tool or command.
const std::string run_usage = "usage: graphsheets run PROGRAM [--scale N|fit]";
const std::string present_usage = "usage: graphsheets present PROGRAM|all [--scale N|fit] "
                                  "[--fullscreen] [--report] [--page K|PROGRAM:K]";
const std::string watch_usage = "usage: graphsheets watch PROGRAM [--scale N|fit] [--fullscreen]";
const std::string frames_usage = "usage: graphsheets frames PROGRAM STEPS DIR";
const std::string export_usage =
    "usage: graphsheets export PROGRAM|all DIR|FILE.pdf|FILE.html [--paper a4|letter]";
const std::string presenter_usage =
    "usage: presenter PROGRAM|all [--scale N] [--fullscreen] [--report] [--page K|PROGRAM:K]";
const std::string exporter_usage =
    "usage: export-pages PROGRAM|all DIR|FILE.pdf|FILE.html [--paper a4|letter]";
const std::string watcher_usage = "usage: watcher PROGRAM [--scale N] [--fullscreen]";
const std::string watcher_frames_usage = "usage: watcher --frames PROGRAM STEPS DIR";
const std::string frame_usage = "usage: presenter-frame PROGRAM PAGE WIDTHxHEIGHT FILE.png";
const std::string icon_usage = "usage: make-icon PROGRAM PAGE X Y SIDE SIZE FILE.png";

struct Case {
  std::vector<std::string> argv;  // the tool in bin/ first
  std::string line;               // after "TOOL: ", without the line break
};

// The fault each row names, as each tool meets it.
const Case cases[] = {
    // A name that is no program, with ", or all" where all is taken.
    {{"graphsheets", "run", "nosuch"}, unknown},
    {{"graphsheets", "present", "nosuch"}, unknown_or_all},
    {{"graphsheets", "watch", "nosuch"}, unknown},
    {{"graphsheets", "frames", "nosuch", "1", "out"}, unknown},
    {{"graphsheets", "export", "nosuch", "out"}, unknown_or_all},
    {{"presenter", "nosuch"}, unknown_or_all},
    {{"export-pages", "nosuch", "out"}, unknown_or_all},
    {{"export-pages", "nosuch", "out.pdf"}, unknown_or_all},
    {{"watcher", "nosuch"}, unknown},
    {{"watcher", "--frames", "nosuch", "1", "out"}, unknown},
    {{"presenter-frame", "nosuch", "1", "1920x1080", "f.png"}, unknown},
    {{"make-icon", "nosuch", "1", "0", "0", "10", "5", "f.png"}, unknown},
    // Too few or too many operands: the usage alone.
    {{"graphsheets", "run"}, run_usage},
    {{"graphsheets", "present", "census3", "census4"}, present_usage},
    {{"graphsheets", "watch"}, watch_usage},
    {{"graphsheets", "frames", "census3", "1"}, frames_usage},
    {{"graphsheets", "export", "census3"}, export_usage},
    {{"presenter"}, presenter_usage},
    {{"presenter", "census3", "census4"}, presenter_usage},
    {{"export-pages"}, exporter_usage},
    {{"export-pages", "census3", "out.html", "extra"}, exporter_usage},
    {{"watcher"}, watcher_usage},
    {{"watcher", "--frames", "census3", "1"}, watcher_frames_usage},
    {{"presenter-frame", "census3"}, frame_usage},
    {{"make-icon", "census3", "1"}, icon_usage},
    // An option the tool does not take.
    {{"graphsheets", "run", "census3", "--bogus"}, "run takes no option \"--bogus\"; " + run_usage},
    {{"presenter", "--full", "census3"}, "presenter takes no option \"--full\"; " + presenter_usage},
    {{"presenter", "census3", "--paper", "a4"},
     "presenter takes no option \"--paper\"; " + presenter_usage},
    {{"export-pages", "census3", "h.pdf", "--size", "a4"},
     "export-pages takes no option \"--size\"; " + exporter_usage},
    {{"export-pages", "census3", "x.html", "--scale", "2"},
     "export-pages takes no option \"--scale\"; " + exporter_usage},
    {{"watcher", "census3", "--report"}, "watcher takes no option \"--report\"; " + watcher_usage},
    {{"watcher", "--frames", "census3", "1", "out", "--scale", "2"},
     "watcher takes no option \"--scale\"; " + watcher_frames_usage},
    {{"presenter-frame", "census3", "1", "1920x1080", "f.png", "--bogus"},
     "presenter-frame takes no option \"--bogus\"; " + frame_usage},
    {{"make-icon", "census3", "1", "0", "0", "10", "5", "f.png", "--bogus"},
     "make-icon takes no option \"--bogus\"; " + icon_usage},
    // --scale: fit where the tool fits the window itself (the front end), else a factor.
    {{"graphsheets", "run", "census3", "--scale", "5"}, scale_fit + " (not \"5\")"},
    {{"graphsheets", "run", "census3", "--scale"}, scale_fit},
    {{"presenter", "--scale", "fit", "census3"}, scale + " (not \"fit\")"},
    {{"presenter", "census3", "--scale"}, scale},
    {{"watcher", "--scale", "5", "census3"}, scale + " (not \"5\")"},
    {{"watcher", "census3", "--scale"}, scale},
    // An option twice, where the tool refuses it.
    {{"graphsheets", "run", "census3", "--scale", "2", "--scale", "2"},
     "--scale is given twice; " + run_usage},
    {{"export-pages", "census3", "h.pdf", "--paper", "a4", "--paper", "a4"},
     "--paper is given twice; " + exporter_usage},
    // --paper.
    {{"graphsheets", "export", "census3", "h.pdf", "--paper", "a3"},
     "--paper takes a4 or letter (not \"a3\")"},
    {{"export-pages", "census3", "h.pdf", "--paper", "a3"}, "--paper takes a4 or letter (not \"a3\")"},
    {{"export-pages", "--paper", "a3", "census3", "h.pdf"}, "--paper takes a4 or letter (not \"a3\")"},
    {{"export-pages", "census3", "h.pdf", "--paper"}, "--paper takes a4 or letter"},
    {{"graphsheets", "export", "census3", "out", "--paper", "a4"},
     "--paper goes with a FILE.pdf; a folder or a FILE.html gets PNG pages"},
    {{"export-pages", "census3", "out", "--paper", "a4"},
     "--paper goes with a FILE.pdf; a folder or a FILE.html gets PNG pages"},
    // A page the program lacks, as --page and as an operand.
    {{"graphsheets", "present", "census5", "--page", "14"}, "no page 14: census5 has pages 1 to 13"},
    {{"presenter", "census5", "--page", "14"}, "no page 14: census5 has pages 1 to 13"},
    {{"presenter-frame", "census5", "14", "1920x1080", "f.png"},
     "no page 14: census5 has pages 1 to 13"},
    {{"make-icon", "k6paths", "2", "0", "0", "10", "5", "f.png"}, "no page 2: k6paths has one page"},
    {{"presenter", "census5", "--page", "x"}, "--page takes a page number from 1 (not \"x\")"},
    {{"presenter-frame", "census5", "x", "1920x1080", "f.png"},
     "PAGE takes a page number from 1 (not \"x\")"},
    // Nothing to watch in a program without a search.
    {{"graphsheets", "watch", "counts"}, no_search},
    {{"graphsheets", "frames", "counts", "1", "out"}, no_search},
    {{"watcher", "counts"}, no_search},
    {{"watcher", "--frames", "counts", "1", "out"}, no_search},
    // An empty name where the command writes.
    {{"graphsheets", "export", "census3", ""},
     "export needs a folder, a FILE.pdf or a FILE.html to write, not an empty name"},
    {{"export-pages", "census3", ""},
     "export-pages needs a folder, a FILE.pdf or a FILE.html to write, not an empty name"},
    {{"graphsheets", "frames", "census3", "1", ""},
     "frames needs a folder to write the frames in, not an empty name"},
    {{"watcher", "--frames", "census3", "1", ""},
     "watcher needs a folder to write the frames in, not an empty name"},
};

TEST(Faults, EveryToolSaysThemInTheSameWords) {
  for (const Case& c : cases) {
    std::vector<std::string> argv = c.argv;
    argv[0] = bin + "/" + c.argv[0];
    const CommandResult r = run_command(argv, {.empty_environment = true});
    SCOPED_TRACE(::testing::PrintToString(c.argv));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.argv[0] + ": " + c.line + "\n");
  }
}

}  // namespace
