// The clean-machine test's eye on its X server: whether the window of a process (one
// that runs in a chroot, on a server outside it) shows exactly the pixels of a page.
//   window-shows DISPLAY PID PAGE.png SECONDS NAME [SCALE]
// Waits up to SECONDS for the window to show the page, each pixel a SCALE x SCALE
// square where SCALE (1 to 4) is given. Prints the window's id when it
// does; otherwise names the first differing pixel and leaves NAME-actual.png and
// NAME-diff.png in the working directory.
#include "tests/support/x_window.h"
#include "tests/support/pages.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <signal.h>
#include <thread>

namespace {

int refuse(const std::string& message, int status) {
  std::fprintf(stderr, "window-shows: %s\n", message.c_str());
  return status;
}

// The page as a window scaled by nearest neighbour shows it.
RgbImage enlarged(const RgbImage& page, int scale) {
  RgbImage big{page.width * scale, page.height * scale, {}};
  big.rgb.resize(static_cast<std::size_t>(big.width) * big.height * 3);
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x)
      for (int c = 0; c < 3; ++c)
        big.rgb[(static_cast<std::size_t>(y) * big.width + x) * 3 + c] =
            page.rgb[(static_cast<std::size_t>(y / scale) * page.width + x / scale) * 3 + c];
  return big;
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 7 ? std::atoi(argv[6]) : 1;
  if ((argc != 6 && argc != 7) || scale < 1 || scale > 4)
    return refuse("usage: window-shows DISPLAY PID PAGE.png SECONDS NAME [SCALE]", 2);
  const pid_t pid = static_cast<pid_t>(std::atol(argv[2]));
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[4]));
  RgbImage expected, actual;
  std::string error;
  if (!read_png(argv[3], expected, error)) return refuse(error, 2);
  if (scale > 1) expected = enlarged(expected, scale);
  Display* display = open_x_display(argv[1]);
  if (display == nullptr) return refuse(std::string("cannot open the display ") + argv[1], 2);

  // A page drawn a moment after the window maps is the ordinary case: look again
  // until the time is up, and judge the last look.
  Window window = 0;
  bool read = false;
  do {
    window = find_window_of(display, pid);
    read = window != 0 && read_window(display, window, actual);
    if (read && actual.width == expected.width && actual.height == expected.height &&
        actual.rgb == expected.rgb) {
      std::printf("%lu\n", window);
      close_x_display(display);
      return 0;
    }
    // A process that ended shows nothing more: no need to wait the time out.
    if (kill(pid, 0) != 0 && errno == ESRCH) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < give_up);
  close_x_display(display);
  if (window == 0)
    return refuse("no mapped window of process " + std::string(argv[2]) +
                      (kill(pid, 0) != 0 && errno == ESRCH ? ", which has ended" : ""), 1);
  if (!read) return refuse("the window of process " + std::string(argv[2]) + " cannot be read", 1);
  return refuse(same_pixels(actual, expected, argv[5]).message(), 1);
}
