// Processes a test starts: commands run to their end with their output collected, and
// children that run beside the test. Every command is an argument vector handed to exec,
// never a line for a shell, so a path may hold any character.
#pragma once
#include <gtest/gtest.h>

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
  std::string folder{};              // where it runs; "" for the test's own folder
  bool empty_environment = false;    // start from no environment (env -i), but the sanitizers' settings
  std::vector<std::string> unset{};  // names taken out of the environment
  std::vector<std::string> set{};    // "NAME=value", added or replacing
  std::string input{};               // its standard input; /dev/null when empty
  Output output = Output::collected;
};

// Runs argv[0] (looked up on the PATH when it names no folder) with these arguments and
// waits for its end; its standard error is always collected.
CommandResult run_command(const std::vector<std::string>& argv, const CommandOptions& options = {});
// The test's own environment changed as `options` says.
std::vector<std::string> environment_for(const CommandOptions& options);

// Starts argv[0] (looked up on the PATH when it names no folder) in `folder` ("" for
// the test's own) with `environment` as its whole environment; `fds` become its file
// descriptors 0, 1, 2, … in order (-1 leaves one closed) and no other of the test's is
// kept. It is killed should the test process die. -1 when it cannot be started.
pid_t start_process(const std::vector<std::string>& argv, const std::string& folder,
                    const std::vector<std::string>& environment, const std::vector<int>& fds);

// A process started by a test, its standard output and error going to files. Killed
// and reaped if the test leaves it running.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();
  // `environment` is the whole environment: nothing of the test's own is passed on.
  // An empty `output_file` leaves its standard output closed.
  ::testing::AssertionResult start(const std::vector<std::string>& argv,
                                   const std::string& folder,
                                   const std::vector<std::string>& environment,
                                   const std::string& output_file,
                                   const std::string& error_file);
  pid_t pid() const { return pid_; }
  bool running();  // reaps it when it has ended
  // Waits up to `seconds` for the end; false (and the process killed) if it does not come.
  bool wait_for_end(double seconds);
  int raw_status() const { return status_; }  // as waitpid gives it

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// What a status says, e.g. "exit status 1" or "killed by signal 11 (core dumped)".
std::string describe_status(int raw_status);

// The environment a user's program gets: PATH, HOME, and `extra` ("NAME=value"), which
// may replace either.
std::vector<std::string> user_environment(const std::vector<std::string>& extra = {});

// The absolute path of a command found in /usr/bin, /bin, /usr/sbin or /sbin.
std::string system_command(const std::string& name);

// For bounded polls: the moment `seconds` from now, and the pause between two looks.
std::chrono::steady_clock::time_point after(double seconds);
void pause_briefly();
