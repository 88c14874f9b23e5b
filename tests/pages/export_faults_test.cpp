// export-pages where things go wrong for a user: a closed or full standard output, a
// folder holding an older export, a full disk, two exports into one folder at once, and
// a signal in the middle. Each case runs the real executable, started without a shell,
// and checks what is left on disk file by file against a clean export.
#include "tests/support/exports.h"
#include "tests/support/pages.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"
#include "programs/registry.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string export_pages = std::string(BIN_DIR) + "/export-pages";
const std::string run_dir = RUN_DIR;

struct Outcome {
  int exit_status = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out, err;
  long largest_kb = 0;  // its largest resident set, as the system counted it
};

// export-pages ARGS from the run folder, standard output as asked, standard error and
// (for Output::collected) standard output into files in `scratch`.
pid_t start_export(const std::vector<std::string>& args, Output output, const fs::path& scratch,
                   const std::string& tag, const std::vector<std::string>& environment = {}) {
  const int out = open((scratch / (tag + ".out")).c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open((scratch / (tag + ".err")).c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  std::vector<std::string> argv{export_pages};
  argv.insert(argv.end(), args.begin(), args.end());
  const int stdout_fd = output == Output::collected ? out : output == Output::full ? full : -1;
  const pid_t pid = out < 0 || err < 0 || null < 0 || full < 0
                        ? -1
                        : start_process(argv, run_dir, environment_for({.set = environment}),
                                        {null, stdout_fd, err});
  for (int fd : {out, err, null, full})
    if (fd >= 0) close(fd);
  return pid;
}

Outcome finish_export(pid_t pid, const fs::path& scratch, const std::string& tag) {
  Outcome o;
  int raw = 0;
  rusage usage {};
  if (pid < 0 || wait4(pid, &raw, 0, &usage) != pid) return o;
  o.largest_kb = usage.ru_maxrss;
  if (WIFEXITED(raw)) o.exit_status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) o.signal = WTERMSIG(raw);
  o.out = read_file((scratch / (tag + ".out")).string());
  o.err = read_file((scratch / (tag + ".err")).string());
  return o;
}

Outcome run_export(const std::vector<std::string>& args, const fs::path& scratch,
                   Output output = Output::collected) {
  return finish_export(start_export(args, output, scratch, "run"), scratch, "run");
}

std::string page_name(std::size_t page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%02zu.png", page);
  return name;
}

// The names in a folder; "name/" for a folder.
std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
  return names;
}

// Every temporary file left anywhere under `dir`.
std::vector<std::string> leftovers_under(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".gs-"))
      found.push_back(entry.path().string());
  return found;
}

// The record of what the export wrote, beside its files.
const std::string record = ".graphsheets-export";

// What an export writes into a folder of pages: one program's own folder holds its
// presenter, a program's folder in an export of every program its output.
std::set<std::string> export_set(const Program& program, bool with_output) {
  std::set<std::string> names = {record};
  for (int page = 1; page <= program.waits; ++page) names.insert(page_name(page));
  names.insert(with_output ? "stdout.txt" : "present.html");
  return names;
}

const Program& program_named(const char* name) { return *find_program(name); }

void touch(const fs::path& path) { std::fclose(std::fopen(path.c_str(), "w")); }

// A clean export of every program, made once, that the files each case leaves are
// compared with byte for byte (the same run always writes the same bytes).
class ExportFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reference_ = shared_export(export_pages, "png"); }
  // Checked in each test: a failure in SetUpTestSuite would only skip them.
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(reference_)) << "no clean export in " << reference_;
  }

  // Each file of `program`'s export in `folder` is complete: what the clean export has.
  static ::testing::AssertionResult complete_files(const fs::path& folder, const Program& program) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (!export_set(program, true).count(name) || name == record) continue;
      if (read_file(entry.path().string()) !=
          read_file((fs::path(reference_) / program.name / name).string()))
        return ::testing::AssertionFailure() << entry.path() << " differs from a clean export";
    }
    return ::testing::AssertionSuccess();
  }

  static std::string reference_;
  ScratchFolder scratch;
  const fs::path dir = scratch.path();
};

std::string ExportFaults::reference_;

// The report on a closed or full standard output: one line naming the program and the
// system's reason, status 1, every page still written, into a folder or a handout
// (named in either case). A program with nothing to report does not fail, and a report
// that is written keeps its bytes.
TEST_F(ExportFaults, AReportThatCannotBeWrittenSaysSo) {
  const struct {
    const char* program;
    const char* suffix;  // "" for a folder of pages
    Output output;
    int status;
    std::string reason;  // empty: no error
  } cases[] = {
      {"census3", "", Output::full, 1, "No space left on device"},
      {"census3", "", Output::closed, 1, "Bad file descriptor"},
      {"k6paths", "", Output::full, 1, "No space left on device"},
      {"k6paths", "", Output::closed, 1, "Bad file descriptor"},
      {"census5-summary", "", Output::full, 1, "No space left on device"},
      {"allroutes", "", Output::full, 0, ""},
      {"allroutes", "", Output::closed, 0, ""},
      {"census3", "", Output::collected, 0, ""},
      {"k6paths", "", Output::collected, 0, ""},
      {"census5", ".pdf", Output::full, 1, "No space left on device"},
      {"census5", ".pdf", Output::closed, 1, "Bad file descriptor"},
      {"census5", ".PDF", Output::full, 1, "No space left on device"},
      {"census5-summary", ".pdf", Output::closed, 1, "Bad file descriptor"},
      {"allroutes", ".pdf", Output::closed, 0, ""},
      {"census5", ".pdf", Output::collected, 0, ""},
      {"census5", ".PDF", Output::collected, 0, ""},
  };
  std::map<std::string, std::string> clean_handouts;  // by program
  for (const auto& c : cases) {
    const Program& program = program_named(c.program);
    const bool pdf = c.suffix[0] != '\0';
    const fs::path out =
        dir / (std::string(c.program) + std::to_string(int(c.output)) + c.suffix);
    SCOPED_TRACE(out.filename().string() + " with standard output " +
                 (c.output == Output::full ? "full" : c.output == Output::closed ? "closed" : "a file"));
    const Outcome r = run_export({program.name, out.string()}, dir, c.output);
    EXPECT_EQ(r.exit_status, c.status);
    if (c.reason.empty()) {
      EXPECT_EQ(r.err, "export-pages: " + std::string(c.program) + ": " +
                           std::to_string(program.waits) +
                           (program.waits == 1 ? " page in " : " pages in ") + out.string() + "\n");
    } else {
      EXPECT_EQ(r.err, "export-pages: " + std::string(c.program) +
                           ": cannot write the report: " + c.reason + "\n");
    }
    if (c.output == Output::collected) {
      EXPECT_EQ(r.out, program.report);
    }
    if (!pdf) {
      EXPECT_EQ(names_in(out), export_set(program, false));
      EXPECT_TRUE(complete_files(out, program));
      continue;
    }
    // The handout is whole: what an export with nowhere to fail writes.
    if (!clean_handouts.count(c.program)) {
      const fs::path clean = dir / (std::string("clean-") + c.program + ".pdf");
      ASSERT_EQ(run_export({program.name, clean.string()}, dir).exit_status, 0);
      clean_handouts[c.program] = read_file(clean.string());
    }
    const std::string written = read_file(out.string());
    EXPECT_EQ(written.substr(0, 5), "%PDF-");
    EXPECT_TRUE(written == clean_handouts[c.program]) << out << " differs from a clean handout";
  }
  // export all writes the reports into files, so a full standard output costs nothing.
  const Outcome all = run_export({"all", (dir / "all").string()}, dir, Output::full);
  EXPECT_EQ(all.exit_status, 0) << all.err;
  for (const Program& program : all_programs())
    EXPECT_EQ(read_file((dir / "all" / program.name / "stdout.txt").string()), program.report);
}

// An export replaces the set it recorded, page-NN.png and stdout.txt, and nothing else.
TEST_F(ExportFaults, AnExportOverAnOlderOneLeavesOnlyTheNewSet) {
  const std::set<std::string> bystanders = {"notes.txt", "page-1.png", "page-001.png",
                                            "page-14.png.bak", "page-25.png/"};
  const auto add_bystanders = [&](const fs::path& folder) {
    for (const std::string& name : bystanders) {
      if (name.back() == '/')
        fs::create_directories(folder / name);
      else
        touch(folder / name);
    }
  };
  const auto with_bystanders = [&](std::set<std::string> names) {
    names.insert(bystanders.begin(), bystanders.end());
    return names;
  };

  // census5's thirteen pages, then census3's two over them; a stdout.txt that census5's
  // export did not write is the user's.
  const fs::path one = dir / "one";
  ASSERT_EQ(run_export({"census5", one.string()}, dir).exit_status, 0);
  add_bystanders(one);
  touch(one / "stdout.txt");
  ASSERT_EQ(run_export({"census3", one.string()}, dir).exit_status, 0);
  std::set<std::string> kept = with_bystanders(export_set(program_named("census3"), false));
  kept.insert("stdout.txt");
  EXPECT_EQ(names_in(one), kept);
  EXPECT_EQ(read_file((one / "stdout.txt").string()), "") << "the user's stdout.txt changed";
  fs::remove(one / "stdout.txt");
  EXPECT_TRUE(complete_files(one, program_named("census3")));

  // One program into a folder of export all: its stdout.txt is not this export's.
  const fs::path all = dir / "all";
  ASSERT_EQ(run_export({"all", all.string()}, dir).exit_status, 0);
  ASSERT_EQ(run_export({"census3", (all / "census5").string()}, dir).exit_status, 0);
  EXPECT_EQ(names_in(all / "census5"), export_set(program_named("census3"), false));

  // export all over folders holding other programs' pages.
  ASSERT_EQ(run_export({"gridroutes", (all / "census3").string()}, dir).exit_status, 0);
  add_bystanders(all / "census3");
  touch(all / "page-01.png");  // beside the program folders: not a set export all owns
  ASSERT_EQ(run_export({"all", all.string()}, dir).exit_status, 0);
  for (const Program& program : all_programs()) {
    SCOPED_TRACE(program.name);
    const std::set<std::string> wanted = export_set(program, true);
    EXPECT_EQ(names_in(all / program.name),
              program.name == std::string("census3") ? with_bystanders(wanted) : wanted);
    EXPECT_TRUE(complete_files(all / program.name, program));
  }
  EXPECT_TRUE(fs::exists(all / "page-01.png"));
  EXPECT_EQ(read_file((all / "index.html").string()),
            read_file((fs::path(reference_) / "index.html").string()));
}

// A tmpfs of its own, mounted for one case and gone with it.
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, int kilobytes) : at_(at) {
    fs::create_directories(at);
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    mounted_ = mount("graphsheets-test", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                     options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};

bool can_mount() {
  if (geteuid() != 0) return false;
  const ScratchFolder probe("faults-mount-probe");
  const SmallDisk disk(fs::path(probe.path()) / "disk", 64);
  return disk.mounted();
}

// What one export left on a disk of `kilobytes`: false when it failed as it should
// (status 1, the last line naming a file under `out` and the system's reason, no
// temporary file, every file there complete), true when it fitted and succeeded.
bool check_small_disk_export(const char* what, const Outcome& r, const fs::path& out,
                             const std::function<::testing::AssertionResult(const fs::path&,
                                                                            const Program&)>&
                                 complete) {
  const bool all = std::string(what) == "all";
  EXPECT_EQ(leftovers_under(out.parent_path()), std::vector<std::string>{});
  if (r.exit_status == 0 && !all) {
    EXPECT_EQ(names_in(out), export_set(program_named(what), false));
    EXPECT_TRUE(complete(out, program_named(what)));
    return true;
  }
  EXPECT_EQ(r.exit_status, 1) << r.err;
  const std::vector<std::string> lines = lines_of(r.err);
  if (lines.empty()) {
    ADD_FAILURE() << "no error line";
    return false;
  }
  const std::string& last = lines.back();
  EXPECT_EQ(last.rfind("export-pages: cannot write " + out.string() + "/", 0), 0u) << last;
  EXPECT_TRUE(last.ends_with(": No space left on device")) << last;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)  // progress lines before it
    EXPECT_NE(lines[i].find(" in " + out.string()), std::string::npos) << lines[i];
  if (!fs::exists(out)) return false;
  if (!all) {
    EXPECT_TRUE(complete(out, program_named(what)));
    return false;
  }
  for (const Program& program : all_programs())
    if (fs::exists(out / program.name)) {
      EXPECT_TRUE(complete(out / program.name, program));
    }
  EXPECT_FALSE(fs::exists(out / "index.html"));
  return false;
}

// On a disk too small for the export, at every size from one page of memory up, four
// disks at a time: the error names the file and the system's reason, no temporary file
// is left, and every file that is there is complete. A single export fits from some
// size on; export all never does here.
TEST_F(ExportFaults, AFullDiskNamesTheFileAndTheReasonAndLeavesNoPartFile) {
  if (!can_mount()) GTEST_SKIP() << "mounting a small tmpfs needs root (and CAP_SYS_ADMIN)";
  const struct {
    const char* what;  // a program, or "all"
    int largest_kilobytes;
  } cases[] = {{"census5", 192}, {"k6paths", 48}, {"all", 320}};
  constexpr int at_once = 4, step = 4;
  for (const auto& c : cases) {
    std::vector<int> fitted;  // sizes at which the export succeeded
    int failures = 0;
    for (int first = step; first <= c.largest_kilobytes; first += at_once * step) {
      std::vector<std::unique_ptr<SmallDisk>> disks;
      std::vector<pid_t> exports;
      std::vector<int> sizes;
      for (int kb = first; kb < first + at_once * step && kb <= c.largest_kilobytes; kb += step) {
        const fs::path at = dir / ("disk" + std::to_string(kb));
        disks.push_back(std::make_unique<SmallDisk>(at, kb));
        ASSERT_TRUE(disks.back()->mounted()) << at;
        exports.push_back(start_export({c.what, (at / "out").string()}, Output::collected, dir,
                                       "disk" + std::to_string(kb)));
        sizes.push_back(kb);
      }
      for (std::size_t i = 0; i < exports.size(); ++i) {
        const std::string tag = "disk" + std::to_string(sizes[i]);
        SCOPED_TRACE(std::string(c.what) + " on a tmpfs of " + std::to_string(sizes[i]) + " kB");
        const Outcome r = finish_export(exports[i], dir, tag);
        if (check_small_disk_export(c.what, r, dir / tag / "out", complete_files))
          fitted.push_back(sizes[i]);
        else
          ++failures;
      }
    }
    SCOPED_TRACE(c.what);
    EXPECT_GT(failures, 2);
    if (std::string(c.what) == "all") continue;
    // It fits from one size on, and at every size above it.
    ASSERT_FALSE(fitted.empty()) << "never fitted";
    EXPECT_EQ(fitted.back() - fitted.front(), step * static_cast<int>(fitted.size() - 1));
    EXPECT_EQ(fitted.back(), c.largest_kilobytes);
  }
}

// Two exports into one folder at once both succeed and leave one complete set.
TEST_F(ExportFaults, TwoExportsIntoOneFolderAtOnceBothSucceed) {
  const struct {
    const char* what;
    int rounds;
  } cases[] = {{"census5", 6}, {"gridroutes", 4}, {"all", 3}};
  for (const auto& c : cases) {
    for (int round = 1; round <= c.rounds; ++round) {
      SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
      const fs::path out = dir / (std::string(c.what) + std::to_string(round));
      const pid_t a = start_export({c.what, out.string()}, Output::collected, dir, "a");
      const pid_t b = start_export({c.what, out.string()}, Output::collected, dir, "b");
      const Outcome ra = finish_export(a, dir, "a"), rb = finish_export(b, dir, "b");
      EXPECT_EQ(ra.exit_status, 0) << ra.err;
      EXPECT_EQ(rb.exit_status, 0) << rb.err;
      EXPECT_EQ(leftovers_under(out), std::vector<std::string>{});
      if (std::string(c.what) == "all") {
        for (const Program& program : all_programs()) {
          EXPECT_EQ(names_in(out / program.name), export_set(program, true)) << program.name;
          EXPECT_TRUE(complete_files(out / program.name, program));
        }
      } else {
        EXPECT_EQ(names_in(out), export_set(program_named(c.what), false));
        EXPECT_TRUE(complete_files(out, program_named(c.what)));
      }
    }
  }
}

// Waits up to two seconds for a temporary file to be created in the watched folder;
// its name, or "" if none came.
std::string next_temporary_file(int watch) {
  alignas(inotify_event) char buffer[4096];
  for (int polls = 0; polls < 200; ++polls) {
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    const ssize_t n = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = event->len > 0 ? event->name : "";
      if (name.starts_with(".gs-")) return name;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return "";
}

// SIGINT, SIGTERM or SIGHUP while a page is being written: the process ends by that
// signal, its temporary file is gone, and the pages already there are complete. The
// export is stopped the moment a temporary file appears, so that the signal is known
// to arrive while one exists.
TEST_F(ExportFaults, ASignalMidExportLeavesNoTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    bool caught = false;
    for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
      const fs::path out = dir / ("out-" + std::to_string(signal) + "-" + std::to_string(attempt));
      fs::create_directories(out);
      const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
      ASSERT_GE(inotify_add_watch(watch, out.c_str(), IN_CREATE), 0);
      const pid_t pid = start_export({"gridroutes", out.string()}, Output::collected, dir, "export");
      // The first temporary file that still exists once the export has stopped.
      bool ended = false;
      for (std::string name; !caught && !ended && !(name = next_temporary_file(watch)).empty();) {
        kill(pid, SIGSTOP);
        int raw = 0;
        waitpid(pid, &raw, WUNTRACED);
        ended = !WIFSTOPPED(raw);  // it finished first: reaped already
        caught = !ended && fs::exists(out / name);
        if (!caught && !ended) kill(pid, SIGCONT);
      }
      close(watch);
      if (caught) {
        kill(pid, signal);
        kill(pid, SIGCONT);
      }
      if (!caught) {
        if (!ended) finish_export(pid, dir, "export");
        continue;
      }
      const Outcome r = finish_export(pid, dir, "export");
      EXPECT_EQ(r.signal, signal) << "exit status " << r.exit_status << ": " << r.err;
      EXPECT_EQ(leftovers_under(out), std::vector<std::string>{});
      EXPECT_TRUE(complete_files(out, program_named("gridroutes")));
      EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(caught) << "no temporary file was seen while the export ran";
  }
}

// ---- exports into one folder at once, killed writers, records no export wrote

// Polls until `done` holds, up to a limit that only catches a hang.
bool eventually(const std::function<bool()>& done) {
  for (const auto give_up = after(20); !done();) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    pause_briefly();
  }
  return true;
}

// Two folders' entries alike, or the first name whose entry differs.
::testing::AssertionResult same_entries(const std::map<std::string, std::string>& got,
                                        const std::map<std::string, std::string>& wanted) {
  for (const auto& [name, bytes] : wanted) {
    const auto found = got.find(name);
    if (found == got.end()) return ::testing::AssertionFailure() << name << " is missing";
    if (found->second != bytes) return ::testing::AssertionFailure() << name << " differs";
  }
  for (const auto& [name, bytes] : got)
    if (!wanted.count(name)) return ::testing::AssertionFailure() << name << " is there too";
  return ::testing::AssertionSuccess();
}

// What a folder holds after an export of `program` alone, whatever it held before.
std::map<std::string, std::string> alone(const std::string& program, const fs::path& scratch) {
  const fs::path folder = scratch / ("alone-" + program);
  if (!fs::exists(folder)) {
    const Outcome r = run_export({program, folder.string()}, scratch);
    EXPECT_EQ(r.exit_status, 0) << r.err;
  }
  return contents_of(folder);
}

// Two exports of different programs into one folder over an older export of a third,
// the first stopped at each point of its course in turn while the second runs. Stopped
// before its turn, it comes last; stopped in its turn (from reading the record to
// writing it back), the second waits, says so, and comes last. Either way the folder
// ends as the last one alone leaves it, every file recorded.
TEST_F(ExportFaults, TwoExportsIntoOneFolderTakeTurns) {
  const struct {
    const char* point;
    bool in_turn;
  } cases[] = {{"rendered", false}, {"locked", true}, {"pages-written", true},
               {"presenter-written", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    const fs::path out = dir / c.point;
    ASSERT_EQ(run_export({"gridroutes", out.string()}, dir).exit_status, 0);
    const pid_t first = start_export({"census5", out.string()}, Output::collected, dir, "first",
                                     {std::string("GRAPHSHEETS_EXPORT_STOP_AT=") + c.point});
    int raw = 0;
    ASSERT_EQ(waitpid(first, &raw, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(raw)) << "it did not stop there: " << describe_status(raw);
    const pid_t second = start_export({"k6paths", out.string()}, Output::collected, dir, "second");
    const std::string waiting =
        "export-pages: waiting for another export into " + out.string() + " to finish\n";
    Outcome second_outcome;
    if (c.in_turn)
      EXPECT_TRUE(eventually([&] { return read_file((dir / "second.err").string()) == waiting; }))
          << "the second export did not say it waits: " << read_file((dir / "second.err").string());
    else
      second_outcome = finish_export(second, dir, "second");
    kill(first, SIGCONT);
    const Outcome first_outcome = finish_export(first, dir, "first");
    if (c.in_turn) second_outcome = finish_export(second, dir, "second");
    EXPECT_EQ(first_outcome.exit_status, 0) << first_outcome.err;
    EXPECT_EQ(second_outcome.exit_status, 0) << second_outcome.err;
    EXPECT_EQ(second_outcome.err, (c.in_turn ? waiting : std::string()) +
                                      "export-pages: k6paths: 1 page in " + out.string() + "\n");
    EXPECT_TRUE(same_entries(contents_of(out), alone(c.in_turn ? "k6paths" : "census5", dir)));
  }
}

// Many exports of four programs into one folder at once: each succeeds, and the folder
// ends as the one whose turn came last leaves it alone, every file recorded, no
// temporary file left.
TEST_F(ExportFaults, ManyExportsIntoOneFolderAtOnceEndAsOneAlone) {
  const std::vector<std::string> programs = {"census5", "k6paths", "census3", "allroutes"};
  const fs::path out = dir / "out";
  std::vector<pid_t> started;
  for (std::size_t i = 0; i < 24; ++i)
    started.push_back(start_export({programs[i % programs.size()], out.string()},
                                   Output::collected, dir, "export-" + std::to_string(i)));
  for (std::size_t i = 0; i < started.size(); ++i) {
    const Outcome r = finish_export(started[i], dir, "export-" + std::to_string(i));
    EXPECT_EQ(r.exit_status, 0) << r.err;
  }
  const std::map<std::string, std::string> now = contents_of(out);
  std::vector<std::string> matched;
  for (const std::string& program : programs)
    if (same_entries(now, alone(program, dir))) matched.push_back(program);
  EXPECT_EQ(matched.size(), 1u) << "the folder holds " << ::testing::PrintToString(names_in(out));
}

// Starts export-pages ARGS, stopped (SIGSTOP) at the first temporary file it makes in
// `folder`, before writing into it: its process id, and the temporary's name; -1 when it
// did not stop with one there.
pid_t stop_with_a_temporary(const std::vector<std::string>& args, const fs::path& folder,
                            const fs::path& scratch, std::string& name) {
  const pid_t pid = start_export(args, Output::collected, scratch, "stopped",
                                 {"GRAPHSHEETS_EXPORT_STOP_AT=temporary"});
  int raw = 0;
  if (pid < 0 || waitpid(pid, &raw, WUNTRACED) != pid) return -1;
  if (!WIFSTOPPED(raw)) {
    ADD_FAILURE() << "it did not stop at a temporary: " << describe_status(raw);
    return -1;
  }
  const std::vector<std::string> found = leftovers_under(folder);
  if (found.size() != 1) {
    ADD_FAILURE() << "stopped beside " << ::testing::PrintToString(found);
    kill(pid, SIGKILL);
    finish_export(pid, scratch, "stopped");
    return -1;
  }
  name = fs::path(found.front()).filename().string();
  return pid;
}

// A writer killed by SIGKILL, which no handler sees, leaves its temporary file; the
// next export into the same place removes it, and only it: not a link, a folder or a
// file of the old form without a process id that look like one. A writer that still
// runs keeps its temporary through another export into its folder.
TEST_F(ExportFaults, AKilledWritersTemporaryGoesWithTheNextExport) {
  const struct {
    const char* program;
    const char* file;  // the target in the folder; none for the folder itself
  } cases[] = {{"gridroutes", ""}, {"all", "lesson.html"}, {"census5", "handout.pdf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.file);
    const fs::path folder = dir / (std::string(c.program) + "-" + c.file);
    fs::create_directories(folder);
    const std::vector<std::string> args = {c.program, (folder / c.file).string()};
    std::string name;
    const pid_t killed = stop_with_a_temporary(args, folder, dir, name);
    ASSERT_GT(killed, 0) << "no temporary file was seen while the export ran";
    kill(killed, SIGKILL);
    finish_export(killed, dir, "stopped");
    ASSERT_TRUE(fs::exists(folder / name));
    EXPECT_NE(name.find("-" + std::to_string(killed) + "-"), std::string::npos) << name;
    const std::string like = name.substr(0, name.size() - 6);  // the writer's, and six more
    fs::create_symlink("elsewhere", folder / (like + "LINKED"));
    fs::create_directory(folder / (like + "FOLDER"));
    touch(folder / ".gs-a1B2c3");
    const Outcome next = run_export(args, dir);
    EXPECT_EQ(next.exit_status, 0) << next.err;
    std::vector<std::string> left = leftovers_under(folder);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{(folder / ".gs-a1B2c3").string(),
                                              (folder / (like + "FOLDER")).string(),
                                              (folder / (like + "LINKED")).string()}));
  }

  const fs::path folder = dir / "live";
  fs::create_directories(folder);
  std::string name;
  const pid_t live =
      stop_with_a_temporary({"all", (folder / "lesson.html").string()}, folder, dir, name);
  ASSERT_GT(live, 0) << "no temporary file was seen while the export ran";
  const Outcome beside = run_export({"census3", folder.string()}, dir);
  EXPECT_EQ(beside.exit_status, 0) << beside.err;
  EXPECT_TRUE(fs::exists(folder / name)) << "a running writer's temporary was removed";
  kill(live, SIGCONT);
  const Outcome lesson = finish_export(live, dir, "stopped");
  EXPECT_EQ(lesson.exit_status, 0) << lesson.err;
  EXPECT_TRUE(fs::is_regular_file(folder / "lesson.html"));
  EXPECT_EQ(leftovers_under(folder), std::vector<std::string>{});
}

// A record no export wrote is trusted for nothing: the export says so in one line,
// removes none of the older export's pages and writes a fresh record of its own, which
// the next export trusts. A sparse file of 1 GiB is not read: the export keeps to a
// normal run's memory (some 15 MB: 50 MB in all, or as much over a normal run where a
// sanitizer's build takes more).
TEST_F(ExportFaults, ARecordNoExportWroteIsTrustedForNothing) {
  const std::string heading = lines_of(alone("census3", dir).at(record)).front() + "\n";
  const long normal_kb = run_export({"census3", (dir / "normal").string()}, dir).largest_kb;
  const struct {
    const char* what;
    std::function<void(const fs::path& record)> make;
    const char* why;
  } cases[] = {
      {"a sparse file of 1 GiB",
       [](const fs::path& r) {
         touch(r);
         fs::resize_file(r, std::uintmax_t{1} << 30);
       },
       "it is larger than any export writes"},
      {"a list without the heading",
       [](const fs::path& r) {
         std::string error;
         write_text_file(r.string(), "page-03.png\n", error);
       },
       "it is not in the form an export writes"},
      {"the heading and a stranger's name",
       [&](const fs::path& r) {
         std::string error;
         write_text_file(r.string(), heading + "page-03.png\n../victim.png\n", error);
       },
       "it is not in the form an export writes"},
      {"an empty file", [](const fs::path& r) { touch(r); },
       "it is not in the form an export writes"},
      {"a pipe", [](const fs::path& r) { mkfifo(r.c_str(), 0644); }, "it is not a plain file"},
      {"a link", [](const fs::path& r) { fs::create_symlink("page-03.png", r); }, "it is a link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = dir / c.what;
    ASSERT_EQ(run_export({"census5", out.string()}, dir).exit_status, 0);
    fs::remove(out / record);
    c.make(out / record);
    const Outcome r = run_export({"census3", out.string()}, dir);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "export-pages: the record " + (out / record).string() +
                         " is not an export's (" + c.why +
                         "): nothing is removed by it, and a fresh one is written\n"
                         "export-pages: census3: 2 pages in " + out.string() + "\n");
    EXPECT_LT(r.largest_kb, normal_kb + 35 * 1024) << "a normal run's " << normal_kb << " kB";
    EXPECT_EQ(names_in(out), export_set(program_named("census5"), false));
    EXPECT_EQ(read_file((out / record).string()), alone("census3", dir).at(record));
    // The older pages are no export's now: the next one, trusting the fresh record, keeps them.
    const Outcome again = run_export({"census3", out.string()}, dir);
    EXPECT_EQ(again.err, "export-pages: census3: 2 pages in " + out.string() + "\n");
    EXPECT_EQ(names_in(out), export_set(program_named("census5"), false));
  }
}

}  // namespace
