// Reading and writing whole files.
#include "pages/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>

namespace {

// Every signal whose default action ends the process, but the faults the process makes
// itself, which are left to their default action (and to a sanitizer's or debugger's
// handler): the real-time signals are added when the handler is installed.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGPIPE, SIGALRM, SIGTERM,
                                  SIGUSR1, SIGUSR2, SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF,
                                  SIGIO,   SIGPWR,  SIGSTKFLT, SIGABRT};

// The signals whose handler removes the temporary file; empty until it is installed.
sigset_t handled_signals;
bool handled_signals_made = false;

// The temporary file being written, for the signal handler: a fixed buffer, and a flag
// set only while the name in it is that of a file this process created and still owns.
char temporary_path[4096];
volatile std::sig_atomic_t temporary_path_owned = 0;

// Only async-signal-safe calls: unlink, sigaction, raise. The signal stays blocked
// while the handler runs, so the raised one ends the process as soon as it returns.
extern "C" void remove_temporary_file(int signal) {
  if (temporary_path_owned != 0) unlink(temporary_path);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigaction(signal, &default_action, nullptr);
  raise(signal);
}

// The handler must never see a file it does not know of, nor a name it no longer owns:
// creating and recording, renaming and forgetting each happen with the signals held.
struct HeldSignals {
  sigset_t previous;
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    if (handled_signals_made) held = handled_signals;
    sigprocmask(SIG_BLOCK, &held, &previous);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
};

sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : ending_signals) sigaddset(&set, s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&set, s);
  return set;
}

// Installs the handler for `signal` unless the process was started with it ignored.
void handle_unless_ignored(int signal, const struct sigaction& action) {
  struct sigaction now {};
  if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
  if (sigaction(signal, &action, nullptr) == 0) sigaddset(&handled_signals, signal);
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// This machine's name as temporary names carry it: up to its first dot, letters, digits
// and dashes only, at most 32 of them. A process id means something on its own machine
// only: a folder shared with another one holds temporaries of writers this one cannot see.
std::string machine_name() {
  char host[256] = "";
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  std::string name;
  for (const char* c = host; *c != '\0' && *c != '.' && name.size() < 32; ++c) {
    const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                       (*c >= '0' && *c <= '9') || *c == '-';
    name += plain ? *c : '_';
  }
  return name.empty() ? "host" : name;
}

// ".gs-HOST-PID-", the start of this process's temporary names.
const std::string& temporary_prefix() {
  static const std::string prefix =
      ".gs-" + machine_name() + "-" + std::to_string(static_cast<long>(getpid())) + "-";
  return prefix;
}

// The writer's process id in `name` when it is a temporary name of this machine
// (.gs-HOST-PID-XXXXXX, the last six as mkostemp makes them); 0 when it is not one.
pid_t temporary_writer(std::string_view name) {
  static const std::string host = ".gs-" + machine_name() + "-";
  constexpr std::size_t random_part = 6;
  if (!name.starts_with(host) || name.size() < host.size() + 2 + random_part) return 0;
  const std::string_view rest = name.substr(host.size());
  const std::string_view digits = rest.substr(0, rest.size() - random_part - 1);
  if (rest[digits.size()] != '-' || digits.size() > 9 || digits[0] == '0') return 0;
  for (char c : rest.substr(digits.size() + 1))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return 0;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return static_cast<pid_t>(pid);
}

// Removes from `folder` the temporary files of this machine's writers that no longer
// run: a kill (SIGKILL, the out-of-memory killer) leaves one that its handler could not
// remove. Only plain files of that exact form, never a link, and only when the system
// says no such process exists; a writer's process id taken since by another process
// keeps its file for a later export.
void remove_dead_writers_temporaries(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* entries = fdopendir(fd);
  if (entries == nullptr) {
    close(fd);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    const pid_t writer = temporary_writer(entry->d_name);
    if (writer <= 0 || writer == getpid() || kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat status {};
    if (fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
      unlinkat(fd, entry->d_name, 0);
  }
  closedir(entries);
}

// The folder part of `path`, "" for the working folder, with its slash.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// .gs-HOST-PID-XXXXXX in the folder of `path`; the first time this process writes into
// that folder, what dead writers left there is removed first.
std::string temporary_name_beside(const std::string& path) {
  static std::set<std::string> cleaned;
  const std::string folder = folder_of(path);
  if (cleaned.insert(folder).second) remove_dead_writers_temporaries(folder);
  return folder + temporary_prefix() + "XXXXXX";
}

// Opens a new temporary file in the folder of `path`; -1 with errno set when it cannot.
int create_temporary_file(const std::string& path) {
  const std::string name = temporary_name_beside(path);
  if (name.size() >= sizeof temporary_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  HeldSignals held;
  std::memcpy(temporary_path, name.c_str(), name.size() + 1);
  const int fd = mkostemp(temporary_path, O_CLOEXEC);
  temporary_path_owned = fd >= 0;
  return fd;
}

// Renames the temporary file to `path` when `keep`, else removes it. False, with
// errno set, when the rename fails (the file is removed then too).
bool finish_temporary_file(const std::string& path, bool keep) {
  HeldSignals held;
  bool renamed = keep && std::rename(temporary_path, path.c_str()) == 0;
  const int saved = errno;
  if (!renamed) unlink(temporary_path);
  temporary_path_owned = 0;
  errno = saved;
  return renamed;
}

}  // namespace

std::string read_file(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

namespace {
void (*temporary_made_hook)() = nullptr;
}  // namespace

void call_when_temporary_made(void (*hook)()) { temporary_made_hook = hook; }

bool write_file_atomically(const std::string& path,
                           const std::function<bool(std::FILE* file, std::string& error)>& write,
                           std::string& error) {
  const int fd = create_temporary_file(path);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // mkostemp makes the file private to its owner; the result is an ordinary new file.
  static const mode_t mode = new_file_mode();
  std::FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    error = std::strerror(errno);
    close(fd);
    finish_temporary_file(path, false);
    return false;
  }
  if (temporary_made_hook != nullptr) temporary_made_hook();
  bool ok = write(file, error);
  // A write that reached only the buffer fails here, at the flush, with its reason.
  if (std::fclose(file) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  if (!finish_temporary_file(path, ok) && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  return ok;
}

bool write_text_file(const std::string& path, const std::string& text, std::string& error) {
  return write_bytes_file(path, text.data(), text.size(), error);
}

bool write_bytes_file(const std::string& path, const void* bytes, std::size_t size,
                      std::string& error) {
  return write_file_atomically(
      path,
      [&](std::FILE* file, std::string& why) {
        if (std::fwrite(bytes, 1, size, file) == size) return true;
        why = std::strerror(errno);
        return false;
      },
      error);
}

void remove_temporary_file_on_signals() {
  struct sigaction action {};
  action.sa_handler = remove_temporary_file;
  action.sa_mask = ending_signal_set();  // held while the handler runs: it ends the process once
  sigemptyset(&handled_signals);
  for (int s = 1; s < NSIG; ++s)
    if (sigismember(&action.sa_mask, s) == 1) handle_unless_ignored(s, action);
  handled_signals_made = true;
}
