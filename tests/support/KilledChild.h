// A burst of work in a child process, killed part way, as a power cut or a crash would end it.
#pragma once

#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX's, not <csignal>'s
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace engine::testing {

struct KilledChild {
  // The burst said it was under way before the kill.
  bool started = false;
  // SIGKILL ended it, rather than the burst stopping by itself.
  bool killed = false;
  // The child's own exit code when it stopped by itself.
  int exitCode = -1;
};

// Forks; the child runs `burst`, which calls its argument once its work is under way and should
// go on until it is killed (a burst that returns exits 0). The parent kills the child `pause`
// after that call and waits for it to end.
inline KilledChild killDuringBurst(const std::function<void(const std::function<void()>&)>& burst,
                                   std::chrono::microseconds pause) {
  KilledChild result;
  int ready[2];
  if (pipe(ready) != 0) return result;
  const pid_t child = fork();
  if (child < 0) return result;
  if (child == 0) {
    close(ready[0]);
    burst([&ready] {
      if (write(ready[1], "!", 1) != 1) _exit(100);
    });
    _exit(0);
  }
  close(ready[1]);
  char signal = 0;
  result.started = read(ready[0], &signal, 1) == 1;
  close(ready[0]);
  std::this_thread::sleep_for(pause);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace engine::testing
