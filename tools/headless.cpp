// The headless page loop: a page sink that numbers the pages and passes them on.
#include "tools/headless.h"

#include "kit/harness.h"

namespace {

struct PageLoop {
  const std::function<void(int)>* on_page;
  int page;
};

void hand_page(void* context) {
  auto* loop = static_cast<PageLoop*>(context);
  (*loop->on_page)(++loop->page);
}

}  // namespace

int run_headless(int (*run)(), const std::function<void(int page)>& on_page) {
  use_dummy_display();
  PageLoop loop{&on_page, 0};
  set_page_sink(hand_page, &loop);
  const int status = run();
  set_page_sink(nullptr, nullptr);
  return status;
}
