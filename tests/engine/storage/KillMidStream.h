// killMidStream: runs a writer in a forked child, kills it with SIGKILL part-way through and
// says how far it had reported, for the tests that check what a killed writer's file kept.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>

namespace eng::test {

// Kills and reaps the child if the test ends early.
class ChildGuard {
 public:
  explicit ChildGuard(pid_t pid) : pid_(pid) {}
  ~ChildGuard() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;
  // Reaps the child and returns its wait status.
  int reap() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// Reads one whole int from `fd`; false at end of file or on an error.
inline bool readIndex(int fd, int* index) {
  char* out = reinterpret_cast<char*>(index);
  std::size_t got = 0;
  while (got < sizeof *index) {
    const ssize_t n = read(fd, out + got, sizeof *index - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// In the child: tells the parent that step `index` has returned.
inline bool reportIndex(int fd, int index) {
  return write(fd, &index, sizeof index) == static_cast<ssize_t>(sizeof index);
}

// Forks a child that runs work(reportFd), which reports steps 0, 1, 2... in order with
// reportIndex and ends the child with _exit(code) on a failure of its own. Once `killAfter`
// reports are read the child gets SIGKILL; reports already in the pipe were made before the
// kill and count too. *last is the last step reported. The child runs no gtest code.
// Call inside ASSERT_NO_FATAL_FAILURE: reports out of order, a child that stops early or
// one that was not killed mid-stream fail the test.
inline void killMidStream(int killAfter, const std::function<void(int reportFd)>& work, int* last) {
  *last = -1;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // _exit skips the parent's atexit handlers.
    close(fds[0]);
    work(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  ChildGuard child(pid);

  for (int index; *last + 1 < killAfter && readIndex(fds[0], &index); *last = index)
    ASSERT_EQ(index, *last + 1) << "reports out of order";
  ASSERT_EQ(*last, killAfter - 1) << "the child stopped early";
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  for (int index; readIndex(fds[0], &index); *last = index) ASSERT_EQ(index, *last + 1);
  close(fds[0]);
  const int status = child.reap();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-stream";
}

}  // namespace eng::test
