// Standard output for the programs' reports, shared by their main and export-pages.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Started with a standard stream closed (`>&-`), a process keeps its number taken by a
// file that refuses writes: no file opened later (the display's, a capture) can take that
// number and get the report, and the report fails with "Bad file descriptor" as it
// would have.
inline void hold_closed_descriptor(int fd) {
  if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) return;
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null < 0 || null == fd) return;
  dup2(null, fd);               // without O_CLOEXEC: a child gets the same refusing fd
  if (null > fd) close(null);   // a lower one was closed too, and keeps /dev/null
}

inline void hold_closed_standard_output() { hold_closed_descriptor(1); }
