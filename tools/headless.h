// Running a program headless, page by page, on SDL's dummy video driver.
#pragma once
#include <functional>

// Runs `run` with no display needed. At each advance_wait the Screen holds the page on
// show; on_page gets its number, counted from 1. Returns the program's exit status.
int run_headless(int (*run)(), const std::function<void(int page)>& on_page);
