#include "io/CurlTransfer.h"

#include <cmath>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kLogTag = "HttpClient";
constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 5;
// Beyond a day a timeout means "never"; the cap also keeps the milliseconds inside a long.
constexpr double kMaxTimeoutSeconds = 24.0 * 60.0 * 60.0;

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistFree>;

// The query is left out: it may carry keys.
void logCurl(const std::string& url, CURLcode code, const std::string& text) {
  const std::string where = url.substr(0, url.find('?'));
  logDebug(kLogTag, "%s: %s (%d)", where.c_str(), text.c_str(), static_cast<int>(code));
}

HttpResponse failure(std::string text) {
  HttpResponse response;
  response.errorText = std::move(text);
  return response;
}

bool globalInit() {
  static bool ready = false;
  static std::once_flag once;
  std::call_once(once, [] {
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    ready = code == CURLE_OK;
    if (!ready) logCurl("curl_global_init", code, curl_easy_strerror(code));
  });
  return ready;
}

long timeoutMs(double seconds, double fallback) {
  if (!std::isfinite(seconds) || seconds <= 0.0) seconds = fallback;
  return std::lround(std::fmin(seconds, kMaxTimeoutSeconds) * 1000.0);
}

// Any of these would end the header line early and let the rest pass as a header of its own.
constexpr std::string_view kLineBreaks("\r\n\0", 3);

bool isHeaderText(const std::string& text) {
  return text.find_first_of(kLineBreaks) == std::string::npos;
}

// Null with `*error` set when a header is malformed or the list cannot be built.
HeaderList buildHeaders(const HttpRequest& request, std::string* error) {
  HeaderList list;
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || name.find(':') != std::string::npos || !isHeaderText(name) ||
        !isHeaderText(value)) {
      *error = "malformed header \"" + name + "\"";
      return nullptr;
    }
    std::string line = name;
    line += ": ";
    line += value;
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (!longer) {
      *error = "out of memory for headers";
      return nullptr;
    }
    (void)list.release();  // the old head is the start of `longer`
    list.reset(longer);
  }
  return list;
}

struct BodySink {
  std::string bytes;
  std::size_t cap;
  bool overflowed = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<BodySink*>(user);
  const size_t bytes = size * count;
  if (bytes > body->cap - body->bytes.size()) {
    body->overflowed = true;
    return 0;  // libcurl fails the transfer
  }
  body->bytes.append(data, bytes);
  return bytes;
}

std::size_t bodyCap(std::size_t requested) {
  return requested == 0 || requested > HttpRequest::kMaxBodyBytes ? HttpRequest::kMaxBodyBytes
                                                                  : requested;
}

int checkCancelled(void* user, curl_off_t /*downTotal*/, curl_off_t /*downNow*/,
                   curl_off_t /*upTotal*/, curl_off_t /*upNow*/) {
  return (*static_cast<const CurlTransfer::CancelCheck*>(user))() ? 1 : 0;
}

}  // namespace

CurlTransfer::CurlTransfer() {
  if (globalInit()) handle_.reset(curl_easy_init());
}

HttpResponse CurlTransfer::perform(const HttpRequest& request, const CancelCheck& cancelled) {
  if (!handle_) return failure("libcurl is not available");
  std::string error;
  const HeaderList headers = buildHeaders(request, &error);
  if (!error.empty()) return failure(error);

  CURL* curl = handle_.get();
  const HttpRequest defaults;
  BodySink body{{}, bodyCap(request.maxBodyBytes)};
  char errorBuffer[CURL_ERROR_SIZE] = "";
  CURLcode code = CURLE_OK;
  const auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(curl, option, value);
  };
  set(CURLOPT_ERRORBUFFER, errorBuffer);
  set(CURLOPT_URL, request.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, kProtocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  // Signals would reach the whole process; timeouts must work without them on a worker.
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT_MS,
      timeoutMs(request.connectTimeoutSeconds, defaults.connectTimeoutSeconds));
  set(CURLOPT_TIMEOUT_MS, timeoutMs(request.totalTimeoutSeconds, defaults.totalTimeoutSeconds));
  set(CURLOPT_WRITEFUNCTION, appendBody);
  set(CURLOPT_WRITEDATA, &body);
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, checkCancelled);
  set(CURLOPT_XFERINFODATA, &cancelled);
  set(CURLOPT_HTTPHEADER, headers.get());
  if (request.method == HttpMethod::Post) {
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    set(CURLOPT_POSTFIELDS, request.body.data());
  }
  if (code == CURLE_OK) code = curl_easy_perform(curl);

  long status = 0;
  if (code == CURLE_OK) code = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The handle outlives this call and must not keep pointers into it; its connections stay.
  curl_easy_reset(curl);
  if (code != CURLE_OK) {
    std::string text = body.overflowed ? "body larger than " + std::to_string(body.cap) + " bytes"
                       : errorBuffer[0] != '\0' ? errorBuffer
                                                : curl_easy_strerror(code);
    logCurl(request.url, code, text);
    return failure(std::move(text));
  }
  HttpResponse response;
  response.succeeded = true;
  response.statusCode = static_cast<int>(status);
  response.body = std::move(body.bytes);
  return response;
}

}  // namespace engine
