// io: one libcurl handle that runs the HTTP client's requests, one at a time, on its worker.
#pragma once

#include <curl/curl.h>

#include <functional>
#include <memory>

#include "engine/io/HttpClient.h"

namespace engine {

class CurlTransfer {
 public:
  // Polled while a transfer runs; true aborts it.
  using CancelCheck = std::function<bool()>;

  // Readies libcurl for the process on first use; a failure shows in every response.
  CurlTransfer();

  // Runs `request` to its end, a timeout, or until `cancelled` says so. Connections stay cached
  // in the handle between calls.
  HttpResponse perform(const HttpRequest& request, const CancelCheck& cancelled);

 private:
  struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  };

  std::unique_ptr<CURL, EasyCleanup> handle_;
};

}  // namespace engine
