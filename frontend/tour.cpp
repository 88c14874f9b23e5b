// The tour: the eight programs one after another, as child processes of the front end.
// Ctrl-C reaches the whole process group, the program on screen and the tour alike; the
// tour must then end too, not start the next program. So the ending signals and SIGCHLD
// are blocked and taken synchronously, one wait for both.
#include "frontend/launch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
// After an ending signal, how long the program on screen has to end by the same signal
// (sent to its group, it has it already), then to end once passed on, before it is killed.
constexpr long first_grace_ms = 200;
constexpr long second_grace_ms = 500;

bool ignored_at_start(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The ending signals the tour answers: those its caller did not ask it to ignore (a
// shell ignores SIGINT in background jobs; the programs inherit that as ever).
sigset_t answered_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : ending_signals)
    if (!ignored_at_start(s)) sigaddset(&set, s);
  return set;
}

pid_t start_program(const std::string& path, const sigset_t& original_mask) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t tour = getpid();
  const pid_t child = fork();
  if (child != 0) return child;
  sigprocmask(SIG_SETMASK, &original_mask, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // a tour killed outright takes its program along
  if (getppid() == tour) {
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    execv(path.c_str(), argv);
    std::fprintf(stderr, "graphsheets: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
  }
  _exit(127);
}

bool reaped(pid_t child, int& status) { return waitpid(child, &status, WNOHANG) == child; }

bool ends_within(pid_t child, int& status, long ms) {
  for (long waited = 0;; waited += 5) {
    if (reaped(child, status)) return true;
    if (waited >= ms) return false;
    const timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
}

int end_program(pid_t child, int signal) {
  int status = 0;
  if (ends_within(child, status, first_grace_ms)) return status;
  kill(child, signal);
  if (ends_within(child, status, second_grace_ms)) return status;
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return status;
}

// Waits for the program's end, or for an ending signal, which ends the program too.
int wait_for_program(pid_t child, const sigset_t& waited, int& received) {
  for (;;) {
    const int s = sigwaitinfo(&waited, nullptr);
    int status = 0;
    if (s == SIGCHLD) {
      if (reaped(child, status)) return status;
    } else if (s > 0) {
      received = s;
      return end_program(child, s);
    }
  }
}

// An ending signal that reached the tour as well as the program: a Ctrl-C.
int pending_ending_signal(const sigset_t& answered) {
  const timespec now{0, 0};
  const int s = sigtimedwait(&answered, nullptr, &now);
  return s > 0 ? s : 0;
}

[[noreturn]] void end_by_signal(int signal) {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);  // the program's fault is not the tour's core
  std::fflush(stdout);
  std::signal(signal, SIG_DFL);
  raise(signal);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  sigprocmask(SIG_UNBLOCK, &just, nullptr);
  _exit(128 + signal);
}

}  // namespace

int run_tour(const std::vector<std::string>& names, const std::vector<std::string>& paths) {
  const sigset_t answered = answered_signals();
  sigset_t waited = answered;
  sigaddset(&waited, SIGCHLD);
  sigset_t original;
  sigprocmask(SIG_BLOCK, &waited, &original);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    say("tour " + std::to_string(i + 1) + " of " + std::to_string(paths.size()) + ": " +
        names[i]);
    const pid_t child = start_program(paths[i], original);
    if (child < 0) fail(1, std::string("cannot start ") + names[i] + ": " + std::strerror(errno));
    int received = 0;
    const int status = wait_for_program(child, waited, received);
    if (received == 0) received = WIFSIGNALED(status) ? pending_ending_signal(answered) : 0;
    if (received != 0) end_by_signal(received);
    if (WIFSIGNALED(status)) {
      say("tour: " + names[i] + " was ended by signal " + std::to_string(WTERMSIG(status)) +
          " (" + strsignal(WTERMSIG(status)) + "); the tour stops");
      end_by_signal(WTERMSIG(status));
    }
    if (WEXITSTATUS(status) != 0) return WEXITSTATUS(status);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
  return 0;
}
