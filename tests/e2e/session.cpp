// Private X servers, child processes and the bounded polls of the end-to-end tests.
#include "tests/e2e/session.h"

#include "kit/kit.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(seconds));
}

void pause_briefly() { usleep(5000); }

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> c;
  for (const std::string& s : strings) c.push_back(const_cast<char*>(s.c_str()));
  c.push_back(nullptr);
  return c;
}

// In a freshly forked child: die with the test process, and keep none of its files
// open beyond those listed (moved to 0, 1, 2, 3, … in order).
void become_child_of_test(pid_t test, std::initializer_list<int> keep) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != test) _exit(127);
  int target = 0;
  for (int fd : keep) {
    if (fd != target) dup2(fd, target);
    else fcntl(fd, F_SETFD, 0);  // keep it open across exec
    ++target;
  }
  close_range(static_cast<unsigned>(target), ~0u, 0);
}

std::string format_page(const std::string& program, int number) {
  char name[160];
  std::snprintf(name, sizeof name, "e2e-%s-page-%02d", program.c_str(), number);
  return name;
}

bool same_image(const RgbImage& a, const RgbImage& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

}  // namespace

std::string system_command(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"})
    if (access((dir + name).c_str(), X_OK) == 0) return dir + name;
  return name;
}

std::vector<std::string> user_environment(const std::vector<std::string>& extra) {
  const char* home = std::getenv("HOME");
  std::vector<std::string> env{"PATH=/usr/local/bin:/usr/bin:/bin",
                               std::string("HOME=") + (home != nullptr ? home : "/")};
  for (const std::string& setting : extra) {  // an extra PATH or HOME replaces the user's
    const std::string name = setting.substr(0, setting.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(setting);
  }
  return env;
}

std::string describe_status(int raw) {
  char text[80];
  if (WIFEXITED(raw)) std::snprintf(text, sizeof text, "exit status %d", WEXITSTATUS(raw));
  else if (WIFSIGNALED(raw))
    std::snprintf(text, sizeof text, "killed by signal %d%s", WTERMSIG(raw),
                  WCOREDUMP(raw) ? " (core dumped)" : "");
  else std::snprintf(text, sizeof text, "raw status %d", raw);
  return text;
}

// --- XServer ---

namespace {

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
  if (!log_.empty()) unlink(log_.c_str());
}

// Started once the server is up, and waited for until it manages windows. Announcing
// itself on the root window is not enough: a window mapped in the moments after that can
// be left unmapped for good (and SDL then waits for it for ever). So a probe window of
// the test's own must be taken into a frame; one that is not within a moment is
// replaced, in case its map request was the one lost.
::testing::AssertionResult XServer::start_window_manager(const std::string& authority) {
  std::vector<std::string> environment{"DISPLAY=" + name_, "HOME=" + home_.path(),
                                       "PATH=/usr/bin:/bin"};
  if (!authority.empty()) environment.push_back("XAUTHORITY=" + authority);
  const std::vector<std::string> argv{system_command("openbox"), "--sm-disable"};
  const int log_fd = open(log_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t test = getpid();
  window_manager_ = fork();
  if (window_manager_ == 0) {
    become_child_of_test(test, {null, log_fd, log_fd});
    execve(argv[0].c_str(), c_strings(argv).data(), c_strings(environment).data());
    _exit(127);
  }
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
  char log[] = "/tmp/graphsheets-xvfb-XXXXXX";
  const int log_fd = mkstemp(log);
  log_ = log;
  int ready[2];
  if (log_fd < 0 || pipe2(ready, O_CLOEXEC) != 0)
    return ::testing::AssertionFailure() << "cannot make Xvfb's log or pipe";
  std::vector<std::string> argv{system_command("Xvfb"), "-displayfd", "3", "-screen", "0",
                                "1280x1024x24", "-nolisten", "tcp",
                                // keys are never held long enough to repeat
                                "-ardelay", "60000",
                                // a server resetting as its last client leaves refuses
                                // the clients that come meanwhile
                                "-noreset"};
  argv.insert(argv.end(), options.begin(), options.end());
  const pid_t test = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_RDONLY);
    become_child_of_test(test, {null, log_fd, log_fd, ready[1]});
    execv(argv[0].c_str(), c_strings(argv).data());
    _exit(127);
  }
  close(ready[1]);
  close(log_fd);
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

// --- Child ---

Child::~Child() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

::testing::AssertionResult Child::start(const std::vector<std::string>& argv,
                                        const std::string& folder,
                                        const std::vector<std::string>& environment,
                                        const std::string& output_file,
                                        const std::string& error_file) {
  const int out = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out < 0 || err < 0 || null < 0)
    return ::testing::AssertionFailure() << "cannot open " << output_file << " or " << error_file;
  const pid_t test = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    become_child_of_test(test, {null, out, err});
    execve(argv[0].c_str(), c_strings(argv).data(), c_strings(environment).data());
    _exit(127);
  }
  close(out);
  close(err);
  close(null);
  if (pid_ < 0) return ::testing::AssertionFailure() << "cannot fork for " << argv[0];
  return ::testing::AssertionSuccess();
}

bool Child::running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, &status_, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

bool Child::wait_for_end(double seconds) {
  const Clock::time_point deadline = after(seconds);
  while (running()) {
    if (Clock::now() > deadline) {
      kill(pid_, SIGKILL);  // whatever the process does with other signals
      waitpid(pid_, &status_, 0);
      pid_ = -1;
      return false;
    }
    pause_briefly();
  }
  return true;
}

// --- ScratchFolder ---

ScratchFolder::ScratchFolder(const std::string& tag) {
  std::string pattern = "/tmp/graphsheets-e2e-" + tag + "-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) {
    path_ = pattern;
    chmod(path_.c_str(), 0755);  // open to the unprivileged user some cases run as
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// --- export ---

::testing::AssertionResult export_pages(const std::string& program, Exported& exported) {
  ScratchFolder out("export");
  const CommandResult r =
      run_command("cd '" + run_dir + "' && '" + bin_dir + "/export-pages' " + program + " '" +
                  out.path() + "'");
  if (r.status != 0)
    return ::testing::AssertionFailure() << "export-pages " << program << ": " << r.err;
  exported.output = r.out;
  for (int page = 1;; ++page) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%02d.png", page);
    if (access((out.path() + name).c_str(), F_OK) != 0) break;
    RgbImage image;
    std::string error;
    if (!read_png(out.path() + name, image, error))
      return ::testing::AssertionFailure() << program << name << ": " << error;
    exported.pages.push_back(std::move(image));
  }
  if (exported.pages.empty())
    return ::testing::AssertionFailure() << "export-pages " << program << " wrote no page";
  return ::testing::AssertionSuccess();
}

// --- Session ---

::testing::AssertionResult Session::start(const std::string& folder) {
  return launch({bin_dir + "/" + program_}, {}, folder);
}

::testing::AssertionResult Session::start_scaled(const std::vector<std::string>& command,
                                                 const std::vector<std::string>& extra,
                                                 const std::string& folder, int scale) {
  scale_ = scale;
  return launch(command, extra, folder);
}

::testing::AssertionResult Session::launch(const std::vector<std::string>& command,
                                           const std::vector<std::string>& extra,
                                           const std::string& folder) {
  std::vector<std::string> environment = extra;
  environment.push_back("DISPLAY=" + server_.name());
  const ::testing::AssertionResult started =
      child_.start(command, folder, user_environment(environment), output_.path() + "/out",
                   output_.path() + "/err");
  if (!started) return started;
  const Clock::time_point deadline = after(start_bound);
  int width = 0, height = 0;
  while ((window_ = find_window_of(server_.display(), child_.pid())) == 0 ||
         (window_size(server_.display(), window_, width, height), width == 0)) {
    if (!child_.running())
      return ::testing::AssertionFailure()
             << program_ << " ended (" << describe_status(child_.raw_status())
             << ") before its window appeared; standard error: "
             << read_file(output_.path() + "/err");
    if (Clock::now() > deadline)
      return ::testing::AssertionFailure()
             << program_ << " showed no window within " << start_bound << " s";
    pause_briefly();
  }
  if (width != screen_width * scale_ || height != screen_height * scale_)
    return ::testing::AssertionFailure() << program_ << "'s window is " << width << "x"
                                         << height << ", not " << screen_width * scale_
                                         << "x" << screen_height * scale_;
  focus_window(server_.display(), window_);
  return ::testing::AssertionSuccess();
}

// SDL may replace the window while it sets the video mode (a renderer that falls back
// destroys and remakes it); the program's window is then the new one, given the focus
// as a window manager would.
// Each scale × scale block must be one colour; its top left pixel stands for it.
std::string scale_down(const RgbImage& window, int scale, RgbImage& page) {
  page = {window.width / scale, window.height / scale, {}};
  page.rgb.resize(static_cast<std::size_t>(page.width) * page.height * 3);
  std::string first_odd_block;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const Rgb colour = pixel_at(window, x * scale, y * scale);
      for (int dy = 0; dy < scale && first_odd_block.empty(); ++dy)
        for (int dx = 0; dx < scale; ++dx)
          if (pixel_at(window, x * scale + dx, y * scale + dy) != colour) {
            first_odd_block = "the block of pixel (" + std::to_string(x) + ", " +
                              std::to_string(y) + ") is not one colour";
            break;
          }
      std::copy(colour.begin(), colour.end(),
                page.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * page.width + x) * 3);
    }
  return first_odd_block;
}

bool Session::read_page() {
  RgbImage window;
  bool read = read_window(server_.display(), window_, window);
  if (!read) {
    const Window now = find_window_of(server_.display(), child_.pid());
    if (now == 0 || now == window_) return false;
    window_ = now;
    focus_window(server_.display(), window_);
    read = read_window(server_.display(), window_, window);
  }
  if (!read) return false;
  if (scale_ == 1) {
    last_ = std::move(window);
    blocks_.clear();
  } else {
    blocks_ = scale_down(window, scale_, last_);
  }
  return true;
}

::testing::AssertionResult Session::mismatch(const RgbImage& page, int number, const char* what) {
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  result << program_ << " " << what << " page " << number << ": ";
  if (last_.rgb.empty()) return result << "its window could not be read";
  if (!blocks_.empty()) result << "at scale " << scale_ << " " << blocks_ << "; ";
  return result << same_pixels(last_, page, format_page(program_, number)).message();
}

::testing::AssertionResult Session::shows(const RgbImage& page, int number) {
  const Clock::time_point deadline = after(page_bound);
  for (;;) {
    if (read_page() && blocks_.empty() && same_image(last_, page))
      return ::testing::AssertionSuccess();
    if (!child_.running())
      return ::testing::AssertionFailure()
             << program_ << " ended (" << describe_status(child_.raw_status())
             << ") while page " << number << " was due; standard error: "
             << read_file(output_.path() + "/err");
    if (Clock::now() > deadline) {
      char what[120];
      std::snprintf(what, sizeof what,
                    "runs on but stopped answering: within %g s its window did not show",
                    page_bound);
      return mismatch(page, number, what);
    }
    pause_briefly();
  }
}

::testing::AssertionResult Session::stays_on(const RgbImage& page, int number) {
  const Clock::time_point deadline = after(quiet_period);
  bool seen = false;
  do {
    if (!child_.running())
      return ::testing::AssertionFailure()
             << program_ << " ended (" << describe_status(child_.raw_status())
             << ") instead of holding page " << number;
    if (read_page()) {
      if (!blocks_.empty() || !same_image(last_, page))
        return mismatch(page, number, "did not hold");
      seen = true;
    }
    pause_briefly();
  } while (Clock::now() < deadline);
  if (!seen) return mismatch(page, number, "could not be watched holding");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{system_command("xdotool")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Child tool;
  const std::string err = output_.path() + "/xdotool-err";
  const ::testing::AssertionResult started =
      tool.start(argv, "/", user_environment({"DISPLAY=" + server_.name()}), "/dev/null", err);
  if (!started) return started;
  if (!tool.wait_for_end(exit_bound) || tool.raw_status() != 0)
    return ::testing::AssertionFailure() << "xdotool " << ::testing::PrintToString(arguments)
                                         << " failed: " << read_file(err);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::press(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments{"key", "--delay", "0"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  key_presses_ += static_cast<int>(keys.size());
  return xdotool(arguments);
}

::testing::AssertionResult Session::request_close() {
  if (!accepts_close_requests(server_.display(), window_))
    return ::testing::AssertionFailure()
           << program_ << "'s window does not list WM_DELETE_WINDOW in WM_PROTOCOLS";
  ::request_close(server_.display(), window_);
  ++close_requests_;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::hide_and_show() {
  const std::string id = std::to_string(window_);
  if (auto hidden = xdotool({"windowunmap", "--sync", id}); !hidden) return hidden;
  if (auto shown = xdotool({"windowmap", "--sync", id}); !shown) return shown;
  focus_window(server_.display(), window_);
  return ::testing::AssertionSuccess();
}

void Session::cover_and_uncover() { ::cover_and_uncover(server_.display(), window_); }

::testing::AssertionResult Session::ends_with(const std::string& output,
                                             const std::string& error) {
  if (!child_.wait_for_end(exit_bound))
    return ::testing::AssertionFailure()
           << program_ << " did not end within " << exit_bound << " s of its last wait";
  const int status = child_.raw_status();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return ::testing::AssertionFailure() << program_ << " ended with " << describe_status(status)
                                         << "; standard error: "
                                         << read_file(output_.path() + "/err");
  const std::string out = read_file(output_.path() + "/out");
  if (out != output)
    return ::testing::AssertionFailure() << program_ << " wrote " << ::testing::PrintToString(out)
                                         << " to standard output instead of "
                                         << ::testing::PrintToString(output);
  const std::string err = read_file(output_.path() + "/err");
  if (err != error)
    return ::testing::AssertionFailure() << program_ << " wrote to standard error "
                                         << ::testing::PrintToString(err) << " instead of "
                                         << ::testing::PrintToString(error);
  const Clock::time_point deadline = after(exit_bound);
  while (window_exists(server_.display(), window_)) {
    if (Clock::now() > deadline)
      return ::testing::AssertionFailure() << program_ << "'s window outlived it";
    pause_briefly();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::has_written(const std::string& output) {
  const Clock::time_point deadline = after(page_bound);
  std::string out;
  while ((out = read_file(output_.path() + "/out")) != output) {
    if (Clock::now() > deadline || !child_.running())
      return ::testing::AssertionFailure() << program_ << " wrote " << ::testing::PrintToString(out)
                                           << " to standard output, not "
                                           << ::testing::PrintToString(output);
    pause_briefly();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::ends_by_signal(int signal, double seconds,
                                                  const std::string& output) {
  const Clock::time_point deadline = after(seconds);
  if (kill(child_.pid(), signal) != 0)
    return ::testing::AssertionFailure() << "cannot send signal " << signal << " to " << program_;
  if (!child_.wait_for_end(seconds))
    return ::testing::AssertionFailure() << program_ << " still ran " << seconds
                                         << " s after signal " << signal << " (then killed)";
  const int status = child_.raw_status();
  if (!WIFSIGNALED(status) || WTERMSIG(status) != signal)
    return ::testing::AssertionFailure() << program_ << " ended with " << describe_status(status)
                                         << " after signal " << signal << "; standard error: "
                                         << read_file(output_.path() + "/err");
  while (window_exists(server_.display(), window_)) {
    if (Clock::now() > deadline)
      return ::testing::AssertionFailure()
             << program_ << "'s window was still there " << seconds << " s after the signal";
    pause_briefly();
  }
  const std::string out = read_file(output_.path() + "/out");
  if (out != output)
    return ::testing::AssertionFailure() << program_ << " wrote " << ::testing::PrintToString(out)
                                         << " to standard output instead of "
                                         << ::testing::PrintToString(output);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult run_through(Session& session, const Exported& exported,
                                       const std::vector<std::string>& keys) {
  const int pages = static_cast<int>(exported.pages.size());
  for (int n = 1; n <= pages; ++n) {
    const RgbImage& page = exported.pages[n - 1];
    if (auto shown = session.shows(page, n); !shown) return shown;
    if (n == pages)
      if (auto held = session.stays_on(page, n); !held) return held;
    if (auto pressed = session.press({keys[(n - 1) % keys.size()]}); !pressed) return pressed;
  }
  return ::testing::AssertionSuccess();
}
