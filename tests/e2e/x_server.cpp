// Private X servers with a window manager for the end-to-end tests.
#include "tests/e2e/x_server.h"

#include "pages/files.h"
#include "tests/support/process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// SIGTERM first, which lets Xvfb remove its socket and lock file; SIGKILL after 3 s.
void end_process(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const Clock::time_point deadline = after(3);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    pause_briefly();
  }
}

}  // namespace

XServer::~XServer() {
  end_process(window_manager_);
  if (display_ != nullptr) close_x_display(display_);
  end_process(pid_);
}

// Started once the server is up, and waited for until it manages windows. Announcing
// itself on the root window is not enough: a window mapped in the moments after that can
// be left unmapped for good (and SDL then waits for it for ever). So a probe window of
// the test's own must be taken into a frame; one that is not within a moment is
// replaced, in case its map request was the one lost.
::testing::AssertionResult XServer::start_window_manager(const std::string& authority) {
  std::vector<std::string> environment{"DISPLAY=" + name_, "HOME=" + files_.path(),
                                       "PATH=/usr/bin:/bin"};
  if (!authority.empty()) environment.push_back("XAUTHORITY=" + authority);
  const std::vector<std::string> argv{system_command("openbox"), "--sm-disable"};
  const int log_fd = open(log_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  window_manager_ = log_fd < 0 || null < 0 ? -1 : start_process(argv, "", environment, {null, log_fd, log_fd});
  close(log_fd);
  close(null);
  const Clock::time_point deadline = after(start_bound);
  Window probe = 0;
  Clock::time_point probe_mapped;
  while (probe == 0 || !in_a_frame(display_, probe)) {
    if (window_manager_running(display_) &&
        (probe == 0 || Clock::now() > probe_mapped + std::chrono::milliseconds(300))) {
      if (probe != 0) destroy_window(display_, probe);
      probe = map_probe_window(display_);
      probe_mapped = Clock::now();
    }
    int status = 0;
    if (window_manager_ < 0 || waitpid(window_manager_, &status, WNOHANG) != 0) {
      window_manager_ = -1;
      return ::testing::AssertionFailure() << "openbox did not start on " << name_
                                           << "; the log:\n" << read_file(log_);
    }
    if (Clock::now() > deadline)
      return ::testing::AssertionFailure() << "openbox did not take charge of " << name_
                                           << " within " << start_bound << " s; the log:\n"
                                           << read_file(log_);
    pause_briefly();
  }
  destroy_window(display_, probe);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult XServer::start(const std::vector<std::string>& options,
                                          const std::string& authority) {
  const int log_fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int ready[2];
  if (log_fd < 0 || null < 0 || pipe2(ready, O_CLOEXEC) != 0)
    return ::testing::AssertionFailure() << "cannot make Xvfb's log or pipe";
  std::vector<std::string> argv{system_command("Xvfb"), "-displayfd", "3", "-screen", "0",
                                "1280x1024x24", "-nolisten", "tcp",
                                // keys are never held long enough to repeat
                                "-ardelay", "60000",
                                // a server resetting as its last client leaves refuses
                                // the clients that come meanwhile
                                "-noreset",
                                // no OpenGL, which the programs do not draw with: loading
                                // Mesa is most of a server's start. A case about OpenGL
                                // gives it back with "+extension", "GLX".
                                "-extension", "GLX"};
  argv.insert(argv.end(), options.begin(), options.end());
  pid_ = start_process(argv, "", environment_for({}), {null, log_fd, log_fd, ready[1]});
  close(ready[1]);
  close(log_fd);
  close(null);
  std::string number;
  const Clock::time_point deadline = after(start_bound);
  while (number.empty() || number.back() != '\n') {
    pollfd p{ready[0], POLLIN, 0};
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    char c;
    if (left <= 0 || poll(&p, 1, left) <= 0 || read(ready[0], &c, 1) != 1) break;
    number += c;
  }
  close(ready[0]);
  if (number.empty() || number.back() != '\n')
    return ::testing::AssertionFailure() << "Xvfb did not come up within " << start_bound
                                         << " s; its log:\n" << read_file(log_);
  number.pop_back();
  name_ = ":" + number;
  const char* saved = std::getenv("XAUTHORITY");
  const std::string saved_value = saved != nullptr ? saved : "";
  if (!authority.empty()) setenv("XAUTHORITY", authority.c_str(), 1);
  display_ = open_x_display(name_);
  if (!authority.empty()) {
    if (saved != nullptr) setenv("XAUTHORITY", saved_value.c_str(), 1);
    else unsetenv("XAUTHORITY");
  }
  if (display_ == nullptr)
    return ::testing::AssertionFailure() << "cannot connect to the test's own Xvfb at " << name_;
  return start_window_manager(authority);
}

