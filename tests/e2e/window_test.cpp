// The window itself: named after its program, presented without OpenGL unless the user
// asks for it, and opened by a process that rendered pages headless first.
#include "tests/e2e/session.h"
#include "programs/registry.h"

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Any GL library in the process's address space: libGL, GLX, EGL, or Mesa's LLVM.
std::vector<std::string> gl_libraries_of(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::string> found;
  for (std::string line; std::getline(maps, line);) {
    const std::string file = line.substr(line.find_last_of(' ') + 1);
    const std::string name = file.substr(file.find_last_of('/') + 1);
    const bool gl = name.rfind("libGL", 0) == 0 || name.rfind("libEGL", 0) == 0 ||
                    name.rfind("libLLVM", 0) == 0 || name.find("GLX") != std::string::npos;
    if (gl && (found.empty() || found.back() != name)) found.push_back(name);
  }
  return found;
}

std::string resident_memory_of(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 6));
  return "?";
}

TEST(WindowTitle, IsTheProgramsName) {
  XServer server;
  ASSERT_TRUE(server.start());
  for (const Program& p : all_programs()) {
    Exported exported;
    ASSERT_TRUE(export_pages(p.name, exported));
    Session session(server, p.name);
    ASSERT_TRUE(session.start(run_dir)) << p.name;
    ASSERT_TRUE(session.shows(exported.pages[0], 1)) << p.name;  // the pixels are the page's
    const WindowTitle title = window_title(server.display(), session.window());
    EXPECT_EQ(title.name, p.name) << "WM_NAME";
    EXPECT_EQ(title.net_name, p.name) << "_NET_WM_NAME";
    const std::string output = p.waits == 1 ? std::string(p.report) : "";
    ASSERT_TRUE(session.has_written(output)) << p.name;
    EXPECT_TRUE(session.ends_by_signal(SIGTERM, exit_bound, output));
  }
}

struct PresentationCase {
  const char* what;  // also the case's name
  const char* program;
  std::vector<std::string> environment;
  int scale;
  bool gl;  // whether a GL library is expected in the process
};

void PrintTo(const PresentationCase& c, std::ostream* os) { *os << c.what; }

const std::vector<std::string> scaled_by_2{"SDL12COMPAT_WINDOW_SCALING=2",
                                           "SDL12COMPAT_SCALE_METHOD=nearest"};

const PresentationCase presentation_cases[] = {
    {"census3", "census3", {}, 1, false},
    {"gridroutes", "gridroutes", {}, 1, false},
    {"treepath_scaled_by_2_nearest", "treepath", scaled_by_2, 2, false},
    // The user's own choice stands: this is what the others are measured against.
    {"census3_with_OpenGL_asked_for", "census3",
     {"SDL_RENDER_DRIVER=opengl", "SDL12COMPAT_OPENGL_SCALING=1"}, 1, true},
};

class Presentation : public ::testing::TestWithParam<PresentationCase> {};

// Every exported page still shows, pixel for pixel (at a scale, each block one colour).
TEST_P(Presentation, LoadsGlOnlyWhenAskedAndShowsEveryPage) {
  const PresentationCase& c = GetParam();
  Exported exported;
  ASSERT_TRUE(export_pages(c.program, exported));
  XServer server;
  // Room for the scaled window; GLX, as a desktop has it, for the library to be loaded.
  ASSERT_TRUE(server.start({"-screen", "0", "2400x1800x24", "+extension", "GLX"}));
  Session session(server, c.program);
  ASSERT_TRUE(session.start_scaled({bin_dir + "/" + c.program}, c.environment, run_dir,
                                   c.scale));
  ASSERT_TRUE(session.shows(exported.pages[0], 1));
  const std::vector<std::string> gl = gl_libraries_of(session.child().pid());
  if (c.gl)
    EXPECT_FALSE(gl.empty()) << "no GL library loaded, though asked for";
  else
    EXPECT_TRUE(gl.empty()) << ::testing::PrintToString(gl);
  std::printf("%s: %s resident, GL libraries: %s\n", c.what,
              resident_memory_of(session.child().pid()).c_str(),
              ::testing::PrintToString(gl).c_str());
  ASSERT_TRUE(run_through(session, exported, {"space"}));
  EXPECT_TRUE(session.ends_with(exported.output));
}

INSTANTIATE_TEST_SUITE_P(Windows, Presentation, ::testing::ValuesIn(presentation_cases),
                         [](const ::testing::TestParamInfo<PresentationCase>& info) {
                           return std::string(info.param.what);
                         });

// One process renders every program's pages headless, then shows treepath in a real
// window: its pages and output are the export's, whatever SDL_VIDEODRIVER the user had.
TEST(HeadlessThenWindow, OneProcessShowsTheExportedPages) {
  Exported exported;
  ASSERT_TRUE(export_pages("treepath", exported));
  const std::vector<std::string> settings[] = {{}, {"SDL_VIDEODRIVER=x11"}};
  XServer server;
  ASSERT_TRUE(server.start());
  for (const auto& setting : settings) {
    Session session(server, "treepath");
    ASSERT_TRUE(session.start_scaled({bin_dir + "/e2e-headless-then-window", "treepath"},
                                     setting, run_dir, 1))
        << ::testing::PrintToString(setting);
    ASSERT_TRUE(run_through(session, exported, {"space"}));
    EXPECT_TRUE(session.ends_with(exported.output));
  }
}

}  // namespace
