// varnok_closed_port_run COMMAND [ARG...]: runs the command with a port on 127.0.0.1 that refuses
// every connection while it runs (bound and never listening, so nothing else can take it); each
// argument "@PORT@" is replaced by the port's number. Exits with the command's exit code, 128 plus
// the signal that ended it, or 125 when no port could be bound or the command could not start.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: varnok_closed_port_run COMMAND [ARG...]\n");
    return 125;
  }
  int port = 0;
  const engine::testing::Socket socket = engine::testing::bindLoopback(&port);
  if (port == 0) {
    std::fprintf(stderr, "varnok_closed_port_run: no loopback port: %s\n", std::strerror(errno));
    return 125;
  }
  std::vector<std::string> arguments(argv + 1, argv + argc);
  for (std::string& argument : arguments) {
    if (argument == "@PORT@") argument = std::to_string(port);
  }
  std::vector<char*> pointers;
  pointers.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) {
    std::fprintf(stderr, "varnok_closed_port_run: cannot fork: %s\n", std::strerror(errno));
    return 125;
  }
  if (child == 0) {
    ::close(socket.fd());
    ::execvp(pointers[0], pointers.data());
    std::fprintf(stderr, "varnok_closed_port_run: cannot run %s: %s\n", pointers[0],
                 std::strerror(errno));
    ::_exit(125);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 125;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
