#pragma once
// Pictures from the network, kept in memory and on disk (one file per address, named by the
// MD5 of the address). Only http and https addresses are fetched; a failed download or bytes
// that are not a picture report failure and are not kept, so the caller's default stays.
// A loaded picture gets a name ("Remote/<md5>") the scene's images and the renderer use; the
// renderer decodes its pixels from EncodedBytes(name).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

struct CachedPicture {
  std::string name;
  int width = 0;
  int height = 0;
};

class ImageCache {
 public:
  // A picture's file is at most this large, and its pixels at most this wide and tall: the
  // addresses come from other players, so a huge file or a decompression bomb is refused.
  static constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;
  static constexpr int kMaxPictureSide = 4096;

  // Null on failure. Called at once for a memory or disk hit, else when the download ends.
  using Callback = std::function<void(const CachedPicture*)>;

  // An empty folder keeps pictures in memory only.
  explicit ImageCache(std::string folder, HttpClient& http = HttpClient::Shared());

  void Load(const std::string& url, Callback done);
  // The picture's encoded file bytes by its name; null when not loaded.
  const std::string* EncodedBytes(const std::string& name) const;
  const CachedPicture* Find(const std::string& url) const;

  static std::string NameFor(const std::string& url);
  std::string PathFor(const std::string& url) const;
  int DownloadsStarted() const { return _downloadsStarted; }
  int DownloadsRunning() const { return static_cast<int>(_waiting.size()); }

  // Decodes to check the bytes are a picture and read its size.
  static bool Decode(const std::string& bytes, int& width, int& height);

 private:
  struct Entry {
    CachedPicture picture;
    std::string bytes;
  };
  const Entry* Keep(const std::string& url, std::string bytes);
  void Finish(const std::string& url, const CachedPicture* picture);

  std::string _folder;
  HttpClient& _http;
  std::map<std::string, Entry> _memory;  // by address
  std::map<std::string, std::string> _urlByName;
  std::map<std::string, std::vector<Callback>> _waiting;  // by address, while downloading
  std::map<std::string, std::shared_ptr<HttpTransfer>> _transfers;
  int _downloadsStarted = 0;
};
