// The bench's child processes: the tools, the script and the programs in windows, each
// started with an environment of its own and timed from the outside.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// PATH and HOME as the bench has them, and `extra` ("NAME=value").
std::vector<std::string> child_environment(const std::vector<std::string>& extra = {});

// Starts argv[0] (a path) in `folder` with exactly `environment`, standard input and
// output on /dev/null, standard error to `error_file` ("" for /dev/null), `pass_fd` (if
// not -1) as its descriptor 3, in a process group of its own that the kernel ends
// should the bench die. -1 when it cannot start.
pid_t start_process(const std::vector<std::string>& argv, const std::string& folder,
                    const std::vector<std::string>& environment,
                    const std::string& error_file = "", int pass_fd = -1);
// SIGKILL to the group the process leads (the script's children too), then reaped.
void end_process_group(pid_t pid);
// Waits for the end; its exit status, or 128 + the signal that ended it.
int wait_for_process(pid_t pid);
// Runs it to its end: the seconds it took, and its status in `status`.
double time_process(const std::vector<std::string>& argv, const std::string& folder,
                    const std::vector<std::string>& environment, int& status);

// A field of /proc/PID/status in MB, such as "VmHWM"; 0 when it cannot be read.
double process_memory_mb(pid_t pid, const char* field);
// How many of the libraries mapped into the process are GL's (libGL*, libLLVM*, */dri/*).
int gl_libraries_mapped(pid_t pid);

// The executable of that name on the PATH, or "".
std::string find_on_path(const std::string& name);
