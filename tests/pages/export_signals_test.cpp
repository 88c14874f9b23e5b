// Signals at any moment of an export: each signal that ends a process ends export-pages
// by that signal and leaves no temporary file, only complete files; a signal its parent
// had it ignore stays ignored. The moments are seeded-random delays, and the assertions
// hold whichever moment a signal lands at: the export's last act, writing its report,
// blocks on a full pipe until the signal comes.
#include "tests/support/process.h"
#include "tests/support/scratch.h"

#include "pages/files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string export_pages = std::string(BIN_DIR) + "/export-pages";
const std::string run_dir = RUN_DIR;

// Each signal whose default action ends a process that can come from outside it, the
// first and last real-time signals among them.
std::vector<int> ending_signals() {
  return {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGALRM,  SIGUSR1,  SIGUSR2,
          SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGABRT, SIGRTMIN, SIGRTMAX};
}

// This process's disposition of a signal, SIG_DFL or SIG_IGN, which a child it starts
// keeps across exec, for as long as the object lives.
class Disposition {
 public:
  Disposition(int signal, void (*handler)(int)) : signal_(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigaction(signal, &action, &previous_);
  }
  Disposition(const Disposition&) = delete;
  Disposition& operator=(const Disposition&) = delete;
  ~Disposition() { sigaction(signal_, &previous_, nullptr); }

 private:
  int signal_;
  struct sigaction previous_ {};
};

// A pipe whose buffer is already full: a write to it blocks until the reader reads,
// which this one never does.
struct FullPipe {
  int read_end = -1, write_end = -1;
  FullPipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    read_end = fds[0];
    write_end = fds[1];
    fcntl(write_end, F_SETFL, O_NONBLOCK);
    const std::string block(65536, 'x');
    while (write(write_end, block.data(), block.size()) > 0) {}
    fcntl(write_end, F_SETFL, 0);  // the export's write blocks, not fails
  }
  FullPipe(const FullPipe&) = delete;
  FullPipe& operator=(const FullPipe&) = delete;
  ~FullPipe() {
    for (int fd : {read_end, write_end})
      if (fd >= 0) close(fd);
  }
};

// export-pages census5 TARGET from the run folder; standard output `out`, standard
// error into the scratch folder.
pid_t start_export(const fs::path& target, int out, const fs::path& scratch) {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int err = open((scratch / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = start_process({export_pages, "census5", target.string()}, run_dir,
                                  environment_for({}), {null, out, err});
  close(null);
  close(err);
  return pid;
}

class ExportSignals : public ::testing::Test {
 protected:
  // A clean export of both kinds, that what a stopped one leaves is compared with.
  void SetUp() override {
    fs::create_directories(clean_pdf);
    for (const fs::path& clean : {clean_folder, clean_pdf / "census5.pdf"}) {
      const CommandResult r =
          run_command({export_pages, "census5", clean.string()}, {.folder = run_dir});
      ASSERT_EQ(r.status, 0) << r.err;
    }
    // The signals that dump core end the process all the same; no core file is wanted.
    getrlimit(RLIMIT_CORE, &core_limit);
    const rlimit none{0, core_limit.rlim_max};
    setrlimit(RLIMIT_CORE, &none);
  }
  void TearDown() override { setrlimit(RLIMIT_CORE, &core_limit); }

  // Whatever is in `folder` is a complete file of the clean export `clean`: no
  // temporary file, no half-written one, nothing else.
  ::testing::AssertionResult only_complete_files(const fs::path& folder, const fs::path& clean) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const fs::path name = entry.path().filename();
      if (name == ".graphsheets-export") continue;  // its contents change within one export
      if (!fs::exists(clean / name))
        return ::testing::AssertionFailure() << entry.path() << " is left";
      if (read_file(entry.path().string()) != read_file((clean / name).string()))
        return ::testing::AssertionFailure() << entry.path() << " is not complete";
    }
    return ::testing::AssertionSuccess();
  }

  ScratchFolder scratch;
  const fs::path dir = scratch.path();
  const fs::path clean_folder = dir / "clean", clean_pdf = dir / "clean-pdf";
  rlimit core_limit{};
};

// Each signal at a few dozen seeded-random moments over the export of a folder and of
// a PDF: from before the handlers are in place to the blocked report at the end.
TEST_F(ExportSignals, EachEndingSignalEndsItByThatSignalLeavingOnlyCompleteFiles) {
  // About as long as each export takes here, a PDF's longer: later, a signal finds the
  // report blocked, which holds as well.
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> folder_delay(0, 150000), pdf_delay(0, 300000);
  constexpr int runs_each = 4;
  int run = 0;
  for (int signal : ending_signals()) {
    SCOPED_TRACE(strsignal(signal));
    const Disposition by_default(signal, SIG_DFL);
    for (int i = 0; i < runs_each; ++i, ++run) {
      const bool pdf = run % 2 == 1;
      const fs::path folder = dir / ("run" + std::to_string(run));
      fs::create_directories(folder);
      const fs::path target = pdf ? folder / "census5.pdf" : folder;
      const int delay = pdf ? pdf_delay(random) : folder_delay(random);
      SCOPED_TRACE((pdf ? "a PDF, " : "a folder, ") + std::to_string(delay) + " µs in");
      const FullPipe report;
      ASSERT_GE(report.write_end, 0);
      const pid_t pid = start_export(target, report.write_end, dir);
      ASSERT_GT(pid, 0);
      usleep(static_cast<useconds_t>(delay));
      kill(pid, signal);
      int raw = 0;
      ASSERT_EQ(waitpid(pid, &raw, 0), pid);
      EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == signal)
          << describe_status(raw) << ": " << read_file((dir / "err").string());
      EXPECT_TRUE(only_complete_files(folder, pdf ? clean_pdf : clean_folder));
    }
  }
}

// Started with a signal ignored (nohup, a shell's background job), the export keeps it
// ignored: sent again and again while it runs, the export still ends well and whole.
TEST_F(ExportSignals, ASignalItWasStartedIgnoringStaysIgnored) {
  for (int signal : {SIGINT, SIGHUP, SIGUSR1, SIGPIPE, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path folder = dir / ("ignoring" + std::to_string(signal));
    const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_t pid;
    {
      const Disposition ignored(signal, SIG_IGN);
      pid = start_export(folder, out, dir);
    }
    close(out);
    ASSERT_GT(pid, 0);
    int raw = 0;
    while (waitpid(pid, &raw, WNOHANG) == 0) {
      kill(pid, signal);
      usleep(2000);
    }
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
        << describe_status(raw) << ": " << read_file((dir / "err").string());
    EXPECT_EQ(read_file((dir / "out").string()), "728 ");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    EXPECT_EQ(names.size(), 15u);  // census5's 13 pages, present.html and the record
    EXPECT_TRUE(only_complete_files(folder, clean_folder));
  }
}

}  // namespace
