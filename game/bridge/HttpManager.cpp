/*
 * Fetches a list of numeric flags over HTTP and serves them from the settings store. Create hands
 * a POST request to the shared client, whose response comes back through OnResponse; there
 * ParseFlags takes or refuses the body as a whole, and accepted values are stored by their
 * position in the list. The getters read the store and the default table, never the response, so
 * they also work before an answer arrives or after a request fails.
 */
#include "bridge/HttpManager.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "BuildSettings.h"
#include "app/Utils.h"
#include "engine/core/Core.h"
#include "engine/io/HttpClient.h"
#include "engine/io/SettingsStore.h"

namespace {

constexpr std::array<const char*, 9> kDefaults = {"0",   "1",  "100000", "10000", "1000",
                                                  "100", "10", "10",     "1"};

std::string FlagKey(int index) {
  return "httpFlag" + std::to_string(index);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A plain decimal number: an optional "-", digits, and at most one "." between digits.
bool IsNumber(const std::string& text) {
  // For "-1.5" the digits start at 1, the scan stops at the dot at 2, and the fraction runs from 3
  // to the end at 4, so it passes. "1." fails for want of a digit after the dot, ".5" for want of
  // one before it.
  std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
  const std::size_t digitsStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == digitsStart) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  const std::size_t fractionStart = ++i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i > fractionStart && i == text.size();
}

}  // namespace

std::unique_ptr<HttpManager> HttpManager::s_pInstance;

HttpManager* HttpManager::GetInstance() {
  if (!s_pInstance) s_pInstance.reset(new HttpManager);
  return s_pInstance.get();
}

void HttpManager::ResetForTest() {
  s_pInstance.reset();
}

bool HttpManager::Create() {
  return Create(m_host, m_port);
}

void HttpManager::SetServer(std::string host, int port) {
  m_host = std::move(host);
  m_port = port;
}

bool HttpManager::Create(const std::string& host, int port, double totalTimeoutSeconds) {
  engine::HttpRequest request;
  request.url = RequestUrl(host, port);
  request.method = engine::HttpMethod::Post;
  request.connectTimeoutSeconds = s_fConnectTimeout;
  request.totalTimeoutSeconds = totalTimeoutSeconds;
  // One byte past the longest answer taken is enough to refuse it.
  request.maxBodyBytes = s_nMaxAnswerBytes + 1;
  // The manager is looked up when the response arrives, not captured, so a ResetForTest in between
  // leaves no dangling pointer.
  engine::HttpClient::shared().send(std::move(request), [](const engine::HttpResponse& response) {
    HttpManager::GetInstance()->OnResponse(response);
  });
  // Records that the request was handed over, not that it succeeded.
  m_sent = true;
  return true;
}

std::string HttpManager::RequestUrl(const std::string& host, int port) {
  return "http://" + host + ":" + std::to_string(port) +
         "/quorlan/login.php?appkey=" + build::kAppKey + "&channel=" + build::kChannel;
}

std::string HttpManager::GetStringFlag(int index) const {
  // The sign is tested before the cast, and an index outside the table never reaches kDefaults.
  const bool known = index >= 0 && static_cast<std::size_t>(index) < kDefaults.size();
  return engine::SettingsStore::shared().getString(FlagKey(index), known ? kDefaults[index] : "");
}

int HttpManager::GetIntFlag(int index) const {
  // A fraction is cut off, so "2.5" reads as 2; an empty flag reads as 0.
  return std::atoi(GetStringFlag(index).c_str());
}

float HttpManager::GetFloatFlag(int index) const {
  return static_cast<float>(std::strtod(GetStringFlag(index).c_str(), nullptr));
}

bool HttpManager::GetBoolFlag(int index) const {
  return GetStringFlag(index) == "1";
}

std::vector<std::string> HttpManager::ParseFlags(const std::string& body) {
  if (body.size() > s_nMaxAnswerBytes) return {};
  std::vector<std::string> values = Func_Split(body, ',');
  for (const std::string& value : values) {
    // One bad value discards the whole list, since dropping it alone would shift later values to
    // wrong indices.
    if (!IsNumber(value)) return {};
  }
  return values;
}

bool HttpManager::OnResponse(const engine::HttpResponse& response) {
  if (!response.succeeded || response.statusCode != 200) return false;
  const std::vector<std::string> values = ParseFlags(response.body);
  // Also guarantees that values[0] exists for the stop switch below.
  if (values.empty()) return false;
  std::vector<std::pair<std::string, std::string>> flags;
  flags.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    flags.emplace_back(FlagKey(static_cast<int>(i)), values[i]);
  }
  engine::SettingsStore& store = engine::SettingsStore::shared();
  const bool stored = store.setStrings(flags);
  if (!stored) {
    std::fprintf(stderr, "varnok: remote flags not stored: %s refused the write\n",
                 store.path().empty() ? "the in-memory settings store" : store.path().c_str());
  }
  // The answer's own stop switch decides, even when the store could not keep it.
  if (values[0] == "1") engine::Core::instance().end();
  return stored;
}
