// Processes the tests and the bench start: commands run to their end with their output
// collected, and children that run beside the caller. Every command is an argument
// vector handed to exec, never a line for a shell, so a path may hold any character.
// No GoogleTest here: the bench links it too (tests/support/child.h is the tests' side).
#pragma once
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

struct CommandResult {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out, err;
};

// Where a command's standard output goes: collected, closed (as a shell's >&-), or a
// device that is always full (>/dev/full).
enum class Output { collected, closed, full };

struct CommandOptions {
  std::string folder{};              // where it runs; "" for the caller's own folder
  bool empty_environment = false;    // start from no environment (env -i), but the sanitizers' settings
  std::vector<std::string> unset{};  // names taken out of the environment
  std::vector<std::string> set{};    // "NAME=value", added or replacing
  std::string input{};               // its standard input; /dev/null when empty
  Output output = Output::collected;
};

// Runs argv[0] (looked up on the PATH when it names no folder) with these arguments and
// waits for its end; its standard error is always collected.
CommandResult run_command(const std::vector<std::string>& argv, const CommandOptions& options = {});
// The caller's own environment changed as `options` says.
std::vector<std::string> environment_for(const CommandOptions& options);

// A child in the caller's process group, or leading one of its own, which
// end_process_group ends with everything it started (the entry script's children).
enum class ProcessGroup { callers, own };

// Starts argv[0] (looked up on the PATH when it names no folder) in `folder` ("" for
// the caller's own; a path of any length) with `environment` as its whole environment;
// `fds` become its file descriptors 0, 1, 2, … in order (-1 leaves one closed) and no
// other of the caller's is kept. It is killed should the caller die. -1 when it cannot be started.
pid_t start_process(const std::vector<std::string>& argv, const std::string& folder,
                    const std::vector<std::string>& environment, const std::vector<int>& fds,
                    ProcessGroup group = ProcessGroup::callers);
// SIGTERM, and SIGKILL after `grace_seconds` if it is still there; then reaped.
void end_process(pid_t pid, double grace_seconds);
// SIGKILL to the group the process leads (ProcessGroup::own), then reaped.
void end_process_group(pid_t pid);

// What a status says, e.g. "exit status 1" or "killed by signal 11 (core dumped)".
std::string describe_status(int raw_status);

// The environment a user's program gets: PATH, HOME, the sanitizers' settings of the test run,
// and `extra` ("NAME=value"), which may replace PATH or HOME.
std::vector<std::string> user_environment(const std::vector<std::string>& extra = {});

// The absolute path of a command found in /usr/bin, /bin, /usr/sbin or /sbin; the name
// alone when it is in none.
std::string system_command(const std::string& name);

// For bounded polls: the moment `seconds` from now, and the pause between two looks.
std::chrono::steady_clock::time_point after(double seconds);
void pause_briefly();
