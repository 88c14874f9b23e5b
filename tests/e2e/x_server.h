// A private X server for a test: Xvfb with openbox managing its windows, as a desktop
// has them (tests/support/xvfb.h), started under GoogleTest's assertions.
#pragma once
#include "tests/support/x_window.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class XServer {
 public:
  // `options` are Xvfb's, after the defaults (which leave out GLX); `authority`, if
  // given, is an Xauthority file that lets the test itself in.
  ::testing::AssertionResult start(const std::vector<std::string>& options = {},
                                   const std::string& authority = "");
  const std::string& name() const { return server_.name(); }  // ":N"
  Display* display() const { return server_.display(); }

 private:
  Xvfb server_;
};
