// Standard output for the programs' reports, shared by their main and export-pages.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Started with standard output closed (`>&-`), a process keeps fd 1 taken by a file
// that refuses writes: no file opened later (the display's, a capture) can take that
// number and get the report, and the report fails with "Bad file descriptor" as it
// would have.
inline void hold_closed_standard_output() {
  if (fcntl(1, F_GETFD) >= 0 || errno != EBADF) return;
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fd == 1) return;
  dup2(fd, 1);            // without O_CLOEXEC: a child gets the same refusing fd 1
  if (fd > 1) close(fd);  // 0, were it closed too, keeps /dev/null
}
