// Private X servers, with or without a window manager.
#include "tests/support/xvfb.h"

#include "pages/files.h"
#include "tests/support/process.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// SIGTERM first lets Xvfb remove its socket and lock file.
constexpr double grace_seconds = 3;

bool installed(const std::string& command) { return access(command.c_str(), X_OK) == 0; }

std::string make_folder() {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = std::string(temporary != nullptr && *temporary == '/' ? temporary : "/tmp") +
                        "/graphsheets-xserver-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  // Open to the unprivileged user some test cases run as, as the tests' own folders are.
  std::error_code ignored;
  std::filesystem::permissions(pattern, std::filesystem::perms::owner_all |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec |
                                            std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec,
                               ignored);
  return pattern;
}

// The display number Xvfb writes to `fd` once it takes clients, or "".
std::string read_display_number(int fd) {
  std::string number;
  const std::chrono::steady_clock::time_point deadline = after(start_bound);
  while (number.empty() || number.back() != '\n') {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    char c;
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
        read(fd, &c, 1) != 1)
      return "";
    number += c;
  }
  number.pop_back();
  return number;
}

// The connection, made with XAUTHORITY set to `authority` for the moment, if given.
Display* connect_with(const std::string& name, const std::string& authority) {
  const char* saved = std::getenv("XAUTHORITY");
  const std::string saved_value = saved != nullptr ? saved : "";
  if (!authority.empty()) setenv("XAUTHORITY", authority.c_str(), 1);
  Display* display = open_x_display(name);
  if (!authority.empty()) {
    if (saved != nullptr) setenv("XAUTHORITY", saved_value.c_str(), 1);
    else unsetenv("XAUTHORITY");
  }
  return display;
}

}  // namespace

Xvfb::~Xvfb() {
  end_process(window_manager_, grace_seconds);
  if (display_ != nullptr) close_x_display(display_);
  end_process(pid_, grace_seconds);
  std::error_code ignored;  // nothing of the caller's is in it
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::string Xvfb::start(const std::vector<std::string>& options, const std::string& authority,
                        WindowManager manager) {
  folder_ = make_folder();
  if (folder_.empty()) return "cannot make a folder for the X server's log";
  log_ = folder_ + "/log";
  if (std::string failure = start_server(options); !failure.empty()) return failure;
  display_ = connect_with(name_, authority);
  if (display_ == nullptr) return "cannot connect to the private Xvfb at " + name_;
  return manager == WindowManager::openbox ? start_window_manager(authority) : "";
}

std::string Xvfb::start_server(const std::vector<std::string>& options) {
  const std::string xvfb = system_command("Xvfb");
  if (!installed(xvfb)) return "Xvfb is not installed (Debian's xvfb)";
  const int log_fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int ready[2];
  if (log_fd < 0 || null < 0 || pipe2(ready, O_CLOEXEC) != 0) return "cannot make Xvfb's log or pipe";
  std::vector<std::string> argv{xvfb, "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                "-nolisten", "tcp",
                                // keys are never held long enough to repeat
                                "-ardelay", "60000",
                                // a server resetting as its last client leaves refuses
                                // the clients that come meanwhile
                                "-noreset",
                                // no OpenGL, which the programs do not draw with: loading
                                // Mesa is most of a server's start. A caller that wants
                                // it gives it back with "+extension", "GLX".
                                "-extension", "GLX"};
  argv.insert(argv.end(), options.begin(), options.end());
  pid_ = start_process(argv, "", environment_for({}), {null, log_fd, log_fd, ready[1]});
  close(ready[1]);
  close(log_fd);
  close(null);
  const std::string number = read_display_number(ready[0]);
  close(ready[0]);
  if (number.empty())
    return "Xvfb did not come up within " + std::to_string(static_cast<int>(start_bound)) +
           " s; its log:\n" + read_file(log_);
  name_ = ":" + number;
  return "";
}

// Started once the server is up, and waited for until it manages windows. Announcing
// itself on the root window is not enough: a window mapped in the moments after that can
// be left unmapped for good (and SDL then waits for it for ever). So a probe window of
// the caller's own must be taken into a frame; one that is not within a moment is
// replaced, in case its map request was the one lost.
std::string Xvfb::start_window_manager(const std::string& authority) {
  const std::string openbox = system_command("openbox");
  if (!installed(openbox)) return "openbox is not installed (Debian's openbox)";
  std::vector<std::string> environment{"DISPLAY=" + name_, "HOME=" + folder_, "PATH=/usr/bin:/bin"};
  if (!authority.empty()) environment.push_back("XAUTHORITY=" + authority);
  const int log_fd = open(log_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  window_manager_ = log_fd < 0 || null < 0
                        ? -1
                        : start_process({openbox, "--sm-disable"}, "", environment, {null, log_fd, log_fd});
  close(log_fd);
  close(null);
  const std::chrono::steady_clock::time_point deadline = after(start_bound);
  Window probe = 0;
  std::chrono::steady_clock::time_point probe_mapped;
  while (probe == 0 || !in_a_frame(display_, probe)) {
    if (window_manager_running(display_) &&
        (probe == 0 || std::chrono::steady_clock::now() > probe_mapped + std::chrono::milliseconds(300))) {
      if (probe != 0) destroy_window(display_, probe);
      probe = map_probe_window(display_);
      probe_mapped = std::chrono::steady_clock::now();
    }
    int status = 0;
    if (window_manager_ < 0 || waitpid(window_manager_, &status, WNOHANG) != 0) {
      window_manager_ = -1;
      return "openbox did not start on " + name_ + "; the log:\n" + read_file(log_);
    }
    if (std::chrono::steady_clock::now() > deadline)
      return "openbox did not take charge of " + name_ + " within " +
             std::to_string(static_cast<int>(start_bound)) + " s; the log:\n" + read_file(log_);
    pause_briefly();
  }
  destroy_window(display_, probe);
  return "";
}
