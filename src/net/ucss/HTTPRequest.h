/*
 * Holds what one HTTP request needs for its whole life, across restarts. The protocol reads the
 * body fields by the kind of request and writes back the id, the timeout, the factory and the
 * routine handle.
 */
#pragma once
#include <map>
#include <memory>

#include "net/ucss/UCSSRequest.h"
#include "platform/loop/Task.h"

namespace Ucss {

enum class ThreadPriority { Low, BelowNormal, Normal, High };

struct HTTPRequest : UCSSRequest {
  std::string bytes;                              // body of a POST
  std::map<std::string, std::string> formData;    // form of a POST
  std::map<std::string, std::string> headers;
  std::string assetVersion;
  std::uint32_t assetCRC = 0;
  // Makes the request's routine anew (restarts use it).
  std::function<Task(std::shared_ptr<HTTPRequest>)> routineFactory;
  // The latest attempt's routine, replaced on a restart.
  TaskHandle routine;
  ThreadPriority threadPriority = ThreadPriority::Normal;

  // Set one result callback per request; HTTPProtocol does not call several.
  EventHandlerHTTPWWW wwwCallback;
  EventHandlerHTTPTexture textureCallback;
  EventHandlerHTTPTexture textureNonReadableCallback;
  EventHandlerHTTPBytes bytesCallback;
  EventHandlerHTTPString stringCallback;
  EventHandlerAudioClip audioClipCallback;
  EventHandlerDownloadProgress downloadProgress;
  EventHandlerUploadProgress uploadProgress;
};

}  // namespace Ucss
