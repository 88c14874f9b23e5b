// Running a program headless, page by page, into memory: no display, no SDL video.
#pragma once
#include <functional>

// Runs `run` with no display needed. At each advance_wait the Screen holds the page on
// show; on_page gets its number, counted from 1. on_open, if given, is called once the
// Screen is open, before the program draws. Returns the program's exit status.
int run_headless(int (*run)(), const std::function<void(int page)>& on_page,
                 const std::function<void()>& on_open = {});
