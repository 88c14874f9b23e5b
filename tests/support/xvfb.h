// A private X server: Xvfb, with openbox managing its windows as a desktop has them, or
// none. No GoogleTest here: the bench runs its windows on one too (the tests' side is
// tests/e2e/x_server.h).
#pragma once
#include "tests/support/x_window.h"

#include <string>
#include <sys/types.h>
#include <vector>

constexpr double start_bound = 15;  // seconds for a server, or a window, to come up

enum class WindowManager { openbox, none };

// On a display number the server picks itself, so that several can run side by side,
// at 24 bits a pixel. openbox reparents, decorates, places and focuses the windows.
// Both are ended and reaped when the object goes, whatever the outcome; and killed by
// the kernel should the caller die.
class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb();
  // `options` are Xvfb's, after the defaults (1280 × 1024, and no GLX); `authority`, if
  // given, is an Xauthority file that lets the caller itself in. "" once the server
  // takes clients (and openbox manages its windows); else what failed, with the log.
  std::string start(const std::vector<std::string>& options, const std::string& authority,
                    WindowManager manager);
  const std::string& name() const { return name_; }  // ":N"
  Display* display() const { return display_; }

 private:
  std::string start_server(const std::vector<std::string>& options);
  std::string start_window_manager(const std::string& authority);

  pid_t pid_ = -1;
  pid_t window_manager_ = -1;
  std::string name_;
  Display* display_ = nullptr;
  std::string folder_;  // the servers' log, and the window manager's HOME
  std::string log_;
};
