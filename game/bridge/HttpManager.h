// bridge: HttpManager, the remote flags: one request to the configuration server per start, its
// comma-separated answer kept in the settings store as "httpFlag%d", and the stop switch, flag 0,
// that ends the game when an answer sets it to "1".
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"

namespace engine {
struct HttpResponse;
}

class HttpManager {
 public:
  // The configuration server listens on this port of the build's host.
  static constexpr int s_nServerPort = 3333;
  // Answers longer than this are no list of a few flags and are ignored.
  static constexpr std::size_t s_nMaxAnswerBytes = 4096;
  // A dead or slow server costs no more than this before the request gives up.
  static constexpr double s_fConnectTimeout = 5.0;
  static constexpr double s_fTotalTimeout = 10.0;

  static HttpManager* GetInstance();
  // Test hook: replaces the manager by a fresh one. An answer still on its way reaches the fresh
  // one.
  static void ResetForTest();

  // Sends the request to the configured server (by default the build's VARNOK_SERVER_HOST on
  // s_nServerPort) and returns true at once; the answer is handled on the main thread in a later
  // frame.
  bool Create();
  // Developer option: where Create() sends the request, so tests and local runs never reach
  // whatever listens on the shipped port of this machine.
  void SetServer(std::string host, int port);
  // The same against any host and port, giving up after `totalTimeoutSeconds`.
  bool Create(const std::string& host, int port, double totalTimeoutSeconds = s_fTotalTimeout);

  // Whether Create sent the request of this run.
  bool HasSentRequest() const { return m_sent; }

  // "http://<host>:<port>/quorlan/login.php?appkey=<key>&channel=<channel>", unescaped.
  static std::string RequestUrl(const std::string& host, int port);

  // The stored flag, or the index's default ("" for indices without one).
  std::string GetStringFlag(int index) const;
  // The flag read like atoi.
  int GetIntFlag(int index) const;
  // The flag read like strtod.
  float GetFloatFlag(int index) const;
  // True exactly when the flag's text is "1".
  bool GetBoolFlag(int index) const;

  // Main thread. A status-200 answer whose body is a comma-separated list of numbers stores value
  // i as flag i, all in one write, and ends the application when its flag 0 is "1". Anything else
  // (a failed transfer, another status, an empty or oversized body, a value that is no number)
  // stores nothing and ends nothing. False when nothing was stored; a refused write is reported
  // on stderr.
  bool OnResponse(const engine::HttpResponse& response);

  // The flags a body carries: every value a plain decimal number ("-" and one "." allowed, no
  // spaces). Empty when the body is empty, too long, or any value is no number.
  static std::vector<std::string> ParseFlags(const std::string& body);

 private:
  HttpManager() = default;

  static std::unique_ptr<HttpManager> s_pInstance;

  bool m_sent = false;
  std::string m_host = build::kServerHost;
  int m_port = s_nServerPort;
};
