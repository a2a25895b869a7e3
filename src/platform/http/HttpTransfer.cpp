/*
 * Ends a transfer, whether completed, disposed or dropped by its last owner, and frees what it
 * holds from curl.
 */
#include "platform/http/HttpTransfer.h"

#include <curl/curl.h>

#include "platform/http/HttpClient.h"

void HttpTransfer::Dispose() {
  if (_done) return;
  Finish("disposed");
}

// The order matters: leave the multi handle, free the easy handle, then free the header list it
// borrowed.
void HttpTransfer::Finish(std::string error) {
  if (_client) _client->Remove(*this);
  if (_easy) curl_easy_cleanup(static_cast<CURL*>(_easy));
  if (_headerList) curl_slist_free_all(static_cast<curl_slist*>(_headerList));
  _easy = nullptr;
  _headerList = nullptr;
  _client = nullptr;
  _error = std::move(error);
  _done = true;
}

HttpTransfer::~HttpTransfer() {
  if (!_done) Finish("disposed");
}
