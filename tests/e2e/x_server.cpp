// The end-to-end tests' X servers.
#include "tests/e2e/x_server.h"

::testing::AssertionResult XServer::start(const std::vector<std::string>& options,
                                          const std::string& authority) {
  // The wrapped server reports trouble as text: an empty string means it started, and anything
  // else becomes the assertion's failure message.
  const std::string failure = server_.start(options, authority, WindowManager::openbox);
  if (failure.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << failure;
}
