// presenter-timing: how quickly the presenter answers, and how much memory it holds,
// measured on a private Xvfb as a user meets it. Not a test (its figures depend on the
// machine); the bench reports them.
//   key to page: from a key sent through XTest to the new page's last changed pixel on
//     the screen, in a window at factor 1 and full screen at factor 2 (1920 × 1200);
//   launch: from the start of `presenter all` to its first page on the screen;
//   memory: the resident set of `presenter all` after every page in a window, and after
//     full screen at 3200 × 2400 (its peak, VmHWM, too).
#include "tests/e2e/session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// XTest from the run-time library itself: the timing needs a key sent at a known moment,
// which spawning xdotool would blur by milliseconds.
using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);

FakeKey load_fake_key() {
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  return xtst == nullptr ? nullptr : reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
}

void send_key(Display* d, FakeKey fake, const char* name) {
  const unsigned code = XKeysymToKeycode(d, XStringToKeysym(name));
  fake(d, code, True, CurrentTime);
  fake(d, code, False, CurrentTime);
  XFlush(d);
}

Rgb read_pixel(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return {1, 2, 3};
  const unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
          static_cast<std::uint8_t>(p)};
}

// The last pixel in reading order where two pages differ.
bool last_difference(const RgbImage& a, const RgbImage& b, int& x, int& y) {
  for (y = a.height - 1; y >= 0; --y)
    for (x = a.width - 1; x >= 0; --x)
      if (pixel_at(a, x, y) != pixel_at(b, x, y)) return true;
  return false;
}

void wait_for_window(Display* d, Child& child, Window& w) {
  while ((w = find_window_of(d, child.pid())) == 0) usleep(1000);
}

std::string status_field(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return line.substr(line.find_first_not_of(" \t", std::strlen(field)));
  return "?";
}

// Turns pages of census5 forward and back, each turn timed to its last changed pixel.
void time_key_to_page(const char* screen, int factor, bool full, FakeKey fake) {
  Exported census;
  if (!export_pages("census5", census)) return;
  XServer server;  // with GLX, as a desktop has it: the figures are a user's
  if (!server.start({"-screen", "0", screen, "+extension", "GLX"})) return;
  Display* d = server.display();
  ScratchFolder out("timing");
  Child child;  // under the openbox the server runs, as a user has it: full screen asks for one
  std::vector<std::string> argv{bin_dir + "/presenter"};
  if (full) argv.push_back("--fullscreen");
  argv.push_back("census5");
  child.start(argv, run_dir, user_environment({"DISPLAY=" + server.name()}), out.path() + "/o",
              out.path() + "/e");
  Window w = 0;
  int width = 0, height = 0;
  const int want_width = full ? std::atoi(screen) : 800 * factor;
  while (width != want_width) {  // full screen comes after the window
    wait_for_window(d, child, w);
    window_size(d, w, width, height);
  }
  usleep(300000);
  focus_window(d, w);
  const int left = (width - 800 * factor) / 2, top = (height - 600 * factor) / 2;
  std::vector<double> times;
  int page = 0;
  for (int turn = 0; turn < 48; ++turn) {
    const bool forward = (turn / 12) % 2 == 0;
    const int next = forward ? page + 1 : page - 1;
    int x = 0, y = 0;
    if (!last_difference(census.pages[page], census.pages[next], x, y)) {
      page = next;
      continue;
    }
    const Rgb want = pixel_at(census.pages[next], x, y);
    const Clock::time_point sent = Clock::now();
    send_key(d, fake, forward ? "Right" : "Left");
    while (read_pixel(d, w, left + x * factor, top + y * factor) != want)
      if (milliseconds_since(sent) > 2000) break;
    times.push_back(milliseconds_since(sent));
    page = next;
    usleep(30000);
  }
  std::sort(times.begin(), times.end());
  std::printf("key to page, %s at factor %d on %s: median %.1f ms, 90%% %.1f ms, max %.1f ms (%zu turns)\n",
              full ? "full screen" : "window", factor, screen, times[times.size() / 2],
              times[times.size() * 9 / 10], times.back(), times.size());
  kill(child.pid(), SIGTERM);
  child.wait_for_end(2);
}

void time_launch_and_memory() {
  Exported census3;
  if (!export_pages("census3", census3)) return;
  XServer server;
  if (!server.start({"-screen", "0", "3200x2400x24", "+extension", "GLX"})) return;
  Display* d = server.display();
  std::vector<double> launches;
  for (int run = 0; run < 7; ++run) {
    ScratchFolder out("timing");
    Child child;
    const Clock::time_point start = Clock::now();
    child.start({bin_dir + "/presenter", "all"}, run_dir, user_environment({"DISPLAY=" + server.name()}),
                out.path() + "/o", out.path() + "/e");
    Window w = 0;
    wait_for_window(d, child, w);
    RgbImage image;
    int x = 0, y = 0;
    last_difference(census3.pages[0], RgbImage{800, 600, std::vector<std::uint8_t>(800 * 600 * 3, 0)}, x, y);
    while (read_pixel(d, w, x, y) != pixel_at(census3.pages[0], x, y)) usleep(200);
    launches.push_back(milliseconds_since(start));
    if (run == 0) {
      FakeKey fake = load_fake_key();
      focus_window(d, w);
      for (int page = 0; page < 60; ++page) {
        send_key(d, fake, "Right");
        usleep(20000);
      }
      usleep(200000);
      std::printf("memory of presenter all after its 55 pages in a window: VmRSS %s, VmHWM %s\n",
                  status_field(child.pid(), "VmRSS:").c_str(), status_field(child.pid(), "VmHWM:").c_str());
      send_key(d, fake, "f");
      usleep(1000000);
      std::printf("memory of presenter all in full screen at 3200x2400: VmRSS %s, VmHWM %s\n",
                  status_field(child.pid(), "VmRSS:").c_str(), status_field(child.pid(), "VmHWM:").c_str());
    }
    kill(child.pid(), SIGTERM);
    child.wait_for_end(2);
  }
  std::sort(launches.begin(), launches.end());
  std::printf("launch of presenter all to its first page: median %.0f ms, min %.0f ms, max %.0f ms (%zu runs)\n",
              launches[launches.size() / 2], launches.front(), launches.back(), launches.size());
}

}  // namespace

int main() {
  const FakeKey fake = load_fake_key();
  if (fake == nullptr) {
    std::fprintf(stderr, "presenter-timing: cannot load XTest (libXtst.so.6): install libxtst6\n");
    return 1;
  }
  time_key_to_page("1280x1024x24", 1, false, fake);
  time_key_to_page("1920x1200x24", 2, true, fake);
  time_launch_and_memory();
  return 0;
}
