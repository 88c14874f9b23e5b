// The headless page loop: the kit's page sink, with the pages numbered.
#include "pages/headless.h"

#include "kit/harness.h"

int run_headless(int (*run)(), const std::function<void(int page)>& on_page,
                 const std::function<void()>& on_open) {
  int page = 0;
  return run_into_sink(run, {[&] { on_page(++page); }, on_open});
}
