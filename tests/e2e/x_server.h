// A private X server for a test: Xvfb with openbox managing its windows, as a desktop
// has them.
#pragma once
#include "tests/e2e/x_window.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>
#include <vector>

constexpr double start_bound = 15;  // seconds for a server, or a window, to come up

// An Xvfb server of the test's own, at 24 bits a pixel, on a display number the server
// picks itself, so that tests can run side by side, with Debian's openbox managing its
// windows as a desktop would: it reparents, decorates, places and focuses them. Both
// are killed and reaped when the object goes, whatever the outcome; and killed by the
// kernel should the test process die.
class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();
  // `options` are Xvfb's, after the defaults (which leave out GLX); `authority`, if
  // given, is an Xauthority file that lets the test itself in.
  ::testing::AssertionResult start(const std::vector<std::string>& options = {},
                                   const std::string& authority = "");
  const std::string& name() const { return name_; }  // ":N"
  Display* display() const { return display_; }

 private:
  ::testing::AssertionResult start_window_manager(const std::string& authority);

  pid_t pid_ = -1;
  pid_t window_manager_ = -1;
  std::string name_;
  Display* display_ = nullptr;
  ScratchFolder files_{"xserver"};  // the servers' log, and the window manager's HOME
  std::string log_ = files_.path() + "/log";
};
