// Child processes for the bench.
#include "bench/process.h"

#include "bench/bench.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The pointers borrow from `strings`, which must outlive the list and stay unchanged; the closing
// null is how execve finds the end.
std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (const std::string& s : strings) list.push_back(const_cast<char*>(s.c_str()));
  list.push_back(nullptr);
  return list;
}

// In the child, before exec: nothing here may allocate.
[[noreturn]] void become(char* const* argv, char* const* environment, const char* folder,
                         const char* error_file, int pass_fd) {
  // A group of its own lets end_process_group reach the child's own children too, through the
  // negative pid.
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int null = open("/dev/null", O_RDWR);
  const int error = error_file[0] != '\0' ? open(error_file, O_WRONLY | O_CREAT | O_TRUNC, 0644) : null;
  dup2(null, 0);
  dup2(null, 1);
  // An error file that cannot be opened falls back to /dev/null. The copies dup2 makes stay open
  // across execve.
  dup2(error >= 0 ? error : null, 2);
  if (pass_fd >= 0) dup2(pass_fd, 3);
  if (pass_fd == 3) fcntl(3, F_SETFD, 0);  // dup2 onto itself leaves close-on-exec set
  // Descriptors 0 to 2 are the standard streams by now and 3 may be the passed one, so only higher
  // numbers are closed.
  for (const int fd : {null, error})
    if (fd > 3) close(fd);
  // Done after the opens, so a relative error_file is taken from the bench's folder, but a
  // relative argv[0] from `folder`.
  if (chdir(folder) != 0) _exit(126);
  execve(argv[0], argv, environment);
  // _exit skips the exit handlers and stdio buffers copied from the bench. The parent already has
  // a pid, so a failed execve shows only as status 127 when waited for.
  _exit(127);
}

}  // namespace

std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> environment;
  for (const char* name : {"PATH", "HOME"})
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

pid_t start_process(const std::vector<std::string>& argv, const std::string& folder,
                    const std::vector<std::string>& environment, const std::string& error_file,
                    int pass_fd) {
  // Built before the fork, since the child may not allocate.
  std::vector<char*> args = c_strings(argv), env = c_strings(environment);
  const pid_t pid = fork();
  if (pid == 0) become(args.data(), env.data(), folder.c_str(), error_file.c_str(), pass_fd);
  if (pid > 0) setpgid(pid, pid);  // as the child does: whichever comes first
  return pid;
}

void end_process_group(pid_t pid) {
  // A pid of 0 would turn the kill on the bench's own group.
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int wait_for_process(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by SIGKILL, signal 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double time_process(const std::vector<std::string>& argv, const std::string& folder,
                    const std::vector<std::string>& environment, int& status) {
  const Clock::time_point start = Clock::now();
  // A failed fork passes -1 through the wait into `status`.
  status = wait_for_process(start_process(argv, folder, environment));
  return seconds_since(start);
}

double process_memory_mb(pid_t pid, const char* field) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  const std::string key = std::string(field) + ":";
  std::string line;
  while (std::getline(file, line)) {
    // With its colon the key matches the whole field name; "VmHWM: 24576 kB" gives 24.
    if (line.rfind(key, 0) != 0) continue;
    std::istringstream fields(line.substr(key.size()));
    double kb = 0;
    fields >> kb;
    return kb / 1024;
  }
  return 0;
}

int gl_libraries_mapped(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  // A library is mapped in several pieces, one line each; the set counts its path once.
  std::set<std::string> libraries;
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    const std::string file = path.substr(path.rfind('/') + 1);
    if (file.rfind("libGL", 0) == 0 || file.rfind("libLLVM", 0) == 0 ||
        path.find("/dri/") != std::string::npos)
      libraries.insert(path);
  }
  return static_cast<int>(libraries.size());
}

std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  // Empty entries are skipped, not read as the current folder; the first match wins.
  while (std::getline(folders, folder, ':'))
    if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
      return folder + "/" + name;
  return "";
}
