// A process a test starts beside itself, its standard output and error going to files,
// with GoogleTest's account of what went wrong.
#pragma once
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>
#include <vector>

// Killed and reaped if the test leaves it running.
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
