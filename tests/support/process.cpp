// Starting, collecting and reaping the processes of the tests and the bench.
#include "tests/support/process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t most_fds = 8;

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> c;
  for (const std::string& s : strings) c.push_back(const_cast<char*>(s.c_str()));
  c.push_back(nullptr);
  return c;
}

// In a freshly forked child, so only calls that are safe there: `fds` become 0, 1, 2, …
// (copied above them first, where no target can overwrite a source), the rest closed.
void take_fds(const int* fds, std::size_t count) {
  int moved[most_fds];
  for (std::size_t i = 0; i < count; ++i)
    moved[i] = fds[i] < 0 ? -1 : fcntl(fds[i], F_DUPFD_CLOEXEC, static_cast<int>(count));
  for (std::size_t i = 0; i < count; ++i) {
    if (moved[i] < 0) close(static_cast<int>(i));
    else dup2(moved[i], static_cast<int>(i));  // the copy keeps no close-on-exec
  }
  close_range(static_cast<unsigned>(count), ~0u, 0);
}

std::string name_of(const std::string& setting) { return setting.substr(0, setting.find('=')); }

// A file of no name, in memory, that the child writes and the caller reads back.
int memory_file(const char* name) { return memfd_create(name, MFD_CLOEXEC); }

std::string contents_of(int fd) {
  std::string bytes;
  char buffer[65536];
  ssize_t n;
  for (off_t at = 0; (n = pread(fd, buffer, sizeof buffer, at)) > 0; at += n) bytes.append(buffer, n);
  return bytes;
}

// The raw status, as waitpid gives it, or -1.
int wait_for_process(pid_t pid) {
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0)
    if (errno != EINTR) return -1;
  return raw;
}

int exit_status(int raw) {
  if (raw < 0) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// Goes into `path`, of any length: one longer than the system takes at once is gone
// down a name at a time. For the child after fork, which may not allocate: `path` is
// its own copy, cut at each slash in turn.
bool change_folder(char* path) {
  if (chdir(path) == 0) return true;
  if (errno != ENAMETOOLONG) return false;
  if (*path == '/' && chdir("/") != 0) return false;
  for (char* name = path; name != nullptr;) {
    char* slash = std::strchr(name, '/');
    if (slash != nullptr) *slash = '\0';
    if (*name != '\0' && chdir(name) != 0) return false;
    name = slash != nullptr ? slash + 1 : nullptr;
  }
  return true;
}

}  // namespace

pid_t start_process(const std::vector<std::string>& argv, const std::string& folder,
                    const std::vector<std::string>& environment, const std::vector<int>& fds,
                    ProcessGroup group) {
  if (argv.empty() || fds.size() > most_fds) return -1;
  // Everything the child needs is made now: after fork it may not allocate.
  std::vector<char*> args = c_strings(argv), env = c_strings(environment);
  std::string where_copy = folder;
  char* where = folder.empty() ? nullptr : where_copy.data();
  const bool own_group = group == ProcessGroup::own;
  const pid_t caller = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    if (own_group) setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != caller) _exit(127);  // the caller died before the line above
    if (where != nullptr && !change_folder(where)) _exit(126);
    take_fds(fds.data(), fds.size());
    execvpe(args[0], args.data(), env.data());
    _exit(127);
  }
  if (pid > 0 && own_group) setpgid(pid, pid);  // as the child does: whichever comes first
  return pid;
}

void end_process(pid_t pid, double grace_seconds) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const Clock::time_point deadline = after(grace_seconds);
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

void end_process_group(pid_t pid) {
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  wait_for_process(pid);
}

// The sanitizers' settings belong to the test run, not to the user the test plays: a
// bare environment keeps them, so that their suppressions (SDL's own leaks) still hold.
bool is_test_run_setting(const std::string& entry) {
  for (const char* name : {"ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS="})
    if (entry.rfind(name, 0) == 0) return true;
  return false;
}

std::vector<std::string> environment_for(const CommandOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (!options.empty_environment || is_test_run_setting(*e)) env.emplace_back(*e);
  std::erase_if(env, [&](const std::string& e) {
    const std::string name = name_of(e);
    return std::find(options.unset.begin(), options.unset.end(), name) != options.unset.end() ||
           std::any_of(options.set.begin(), options.set.end(),
                       [&](const std::string& s) { return name_of(s) == name; });
  });
  env.insert(env.end(), options.set.begin(), options.set.end());
  return env;
}

CommandResult run_command(const std::vector<std::string>& argv, const CommandOptions& options) {
  CommandResult result;
  const int out = memory_file("graphsheets-test-out"), err = memory_file("graphsheets-test-err");
  int in = -1;
  if (options.input.empty()) {
    in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  } else if ((in = memory_file("graphsheets-test-in")) >= 0) {
    if (write(in, options.input.data(), options.input.size()) !=
        static_cast<ssize_t>(options.input.size()))
      result.err = "cannot hand the command its input";
    lseek(in, 0, SEEK_SET);
  }
  const int stdout_fd = options.output == Output::collected ? out
                        : options.output == Output::full   ? open("/dev/full", O_WRONLY | O_CLOEXEC)
                                                           : -1;
  const pid_t pid = out < 0 || err < 0 || in < 0 || !result.err.empty()
                        ? -1
                        : start_process(argv, options.folder, environment_for(options),
                                        {in, stdout_fd, err});
  if (pid > 0) {
    result.status = exit_status(wait_for_process(pid));
    result.out = contents_of(out);
    result.err = contents_of(err);
  } else if (result.err.empty()) {
    result.err = "cannot start " + (argv.empty() ? std::string("an empty command") : argv[0]);
  }
  for (int fd : {in, out, err}) if (fd >= 0) close(fd);
  if (options.output == Output::full && stdout_fd >= 0) close(stdout_fd);
  return result;
}

// --- what to start and how it ended ---

std::string describe_status(int raw) {
  char text[80];
  if (WIFEXITED(raw)) std::snprintf(text, sizeof text, "exit status %d", WEXITSTATUS(raw));
  else if (WIFSIGNALED(raw))
    std::snprintf(text, sizeof text, "killed by signal %d%s", WTERMSIG(raw),
                  WCOREDUMP(raw) ? " (core dumped)" : "");
  else std::snprintf(text, sizeof text, "raw status %d", raw);
  return text;
}

std::vector<std::string> user_environment(const std::vector<std::string>& extra) {
  const char* home = std::getenv("HOME");
  std::vector<std::string> env{"PATH=/usr/local/bin:/usr/bin:/bin",
                               std::string("HOME=") + (home != nullptr ? home : "/")};
  for (char** e = environ; *e != nullptr; ++e)
    if (is_test_run_setting(*e)) env.emplace_back(*e);
  for (const std::string& setting : extra) {  // an extra PATH or HOME replaces the user's
    std::erase_if(env, [&](const std::string& e) { return name_of(e) == name_of(setting); });
    env.push_back(setting);
  }
  return env;
}

std::string system_command(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"})
    if (access((dir + name).c_str(), X_OK) == 0) return dir + name;
  return name;
}

Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(seconds));
}

void pause_briefly() { usleep(5000); }
