// The tests' children.
#include "tests/support/child.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

Child::~Child() {
  if (running()) {
    // running() has just found the process not yet reaped, so its pid cannot have passed to
    // another process.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

::testing::AssertionResult Child::start(const std::vector<std::string>& argv,
                                        const std::string& folder,
                                        const std::vector<std::string>& environment,
                                        const std::string& output_file,
                                        const std::string& error_file) {
  const bool closed = output_file.empty();
  // With no output file the descriptor stays -1, which is passed on as it is and not counted as a
  // failed open.
  const int out =
      closed ? -1 : open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const bool opened = (closed || out >= 0) && err >= 0 && null >= 0;
  if (opened) pid_ = start_process(argv, folder, environment, {null, out, err});
  // These are the test's own copies, closed whether or not the start succeeded.
  for (int fd : {out, err, null}) if (fd >= 0) close(fd);
  if (!opened)
    return ::testing::AssertionFailure() << "cannot open " << output_file << " or " << error_file;
  if (pid_ < 0) return ::testing::AssertionFailure() << "cannot start " << argv[0];
  return ::testing::AssertionSuccess();
}

bool Child::running() {
  if (pid_ <= 0) return false;
  // Zero means the process has not ended. Otherwise status_ holds how it ended, and the pid is
  // forgotten so that it is never signalled or waited for again.
  if (waitpid(pid_, &status_, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

bool Child::wait_for_end(double seconds) {
  const std::chrono::steady_clock::time_point deadline = after(seconds);
  // The end is looked for before the deadline, so a process that has already ended counts as ended
  // even when the time is up.
  while (running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);  // whatever the process does with other signals
      waitpid(pid_, &status_, 0);
      pid_ = -1;
      return false;
    }
    pause_briefly();
  }
  return true;
}

