// The headless page loop: a page sink that numbers the pages and passes them on.
#include "pages/headless.h"

#include "kit/harness.h"

namespace {

struct PageLoop {
  const std::function<void(int)>* on_page;
  const std::function<void()>* on_open;
  int page;
};

void hand_page(void* context) {
  auto* loop = static_cast<PageLoop*>(context);
  (*loop->on_page)(++loop->page);
}

void tell_open(void* context) {
  auto* loop = static_cast<PageLoop*>(context);
  if (*loop->on_open) (*loop->on_open)();
}

}  // namespace

int run_headless(int (*run)(), const std::function<void(int page)>& on_page,
                 const std::function<void()>& on_open) {
  use_dummy_display();
  PageLoop loop{&on_page, &on_open, 0};
  set_page_sink(hand_page, &loop, tell_open);
  const int status = run();
  set_page_sink(nullptr, nullptr);
  return status;
}
