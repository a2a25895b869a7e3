/*
 * Looks for a picture in memory, then on disk, then downloads it. Bytes from disk or network pass
 * through Keep, which checks them and fills _memory and _urlByName together. Requests for an
 * address already downloading wait in _waiting, and Finish answers them all with one result.
 */
#include "platform/http/ImageCache.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL_image.h>

#include "platform/http/Md5.h"

namespace fs = std::filesystem;

ImageCache::ImageCache(std::string folder, HttpClient& http) : _folder(std::move(folder)), _http(http) {}

std::string ImageCache::NameFor(const std::string& url) { return "Remote/" + Md5Hex(url); }

std::string ImageCache::PathFor(const std::string& url) const { return (fs::path(_folder) / (Md5Hex(url) + ".img")).string(); }

bool ImageCache::Decode(const std::string& bytes, int& width, int& height) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  // The 1 makes SDL_image close rw, on failure too, so it is not freed here.
  SDL_Surface* surface = IMG_Load_RW(rw, 1);
  if (!surface) return false;
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return width > 0 && height > 0;
}

const ImageCache::Entry* ImageCache::Keep(const std::string& url, std::string bytes) {
  int width = 0, height = 0;
  if (bytes.size() > kMaxPictureBytes || !Decode(bytes, width, height)) return nullptr;
  if (width > kMaxPictureSide || height > kMaxPictureSide) return nullptr;
  Entry entry{{NameFor(url), width, height}, std::move(bytes)};
  _urlByName[entry.picture.name] = url;
  // Map nodes do not move, so this pointer stays valid when other pictures are added.
  return &(_memory[url] = std::move(entry));
}

const CachedPicture* ImageCache::Find(const std::string& url) const {
  auto it = _memory.find(url);
  return it == _memory.end() ? nullptr : &it->second.picture;
}

// The hash in a name cannot be turned back into an address, so _urlByName supplies it for the
// lookup in _memory.
const std::string* ImageCache::EncodedBytes(const std::string& name) const {
  auto url = _urlByName.find(name);
  if (url == _urlByName.end()) return nullptr;
  auto it = _memory.find(url->second);
  return it == _memory.end() ? nullptr : &it->second.bytes;
}

void ImageCache::Load(const std::string& url, Callback done) {
  if (const CachedPicture* hit = Find(url)) return done(hit);
  if (!HttpClient::IsHttpUrl(url)) return done(nullptr);

  std::ifstream file;
  if (!_folder.empty()) file.open(PathFor(url), std::ios::binary);
  // With no folder the unopened stream still tests true, but it yields no bytes; Decode refuses
  // those and the download follows.
  if (file) {
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (const Entry* entry = Keep(url, bytes.str())) return done(&entry->picture);
    // A damaged file: fetch the picture again.
  }

  auto& waiting = _waiting[url];
  waiting.push_back(std::move(done));
  // Three loads of one address during a download make the size 1, 2 and 3; the first alone starts
  // a transfer.
  if (waiting.size() > 1) return;  // already downloading
  ++_downloadsStarted;
  auto transfer = _http.Get(url);
  transfer->SetMaxBodyBytes(kMaxPictureBytes);
  // Keeps the transfer alive after Load returns; without an owner it would be disposed.
  _transfers[url] = transfer;
  transfer->SetOnDone([this, url](HttpTransfer& t) {
    const CachedPicture* picture = nullptr;
    if (!t.HasError()) {
      if (const Entry* entry = Keep(url, t.Text())) {
        picture = &entry->picture;
        if (_folder.empty()) return Finish(url, picture);
        std::error_code ec;
        fs::create_directories(_folder, ec);
        // Written aside and renamed, so a crash never leaves half a picture under the real name.
        std::string path = PathFor(url), temporary = path + ".part";
        {
          std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
          out.write(entry->bytes.data(), static_cast<std::streamsize>(entry->bytes.size()));
        }
        fs::rename(temporary, path, ec);
        // If the rename fails, the picture is still reported from memory and just the temporary
        // file is removed.
        if (ec) fs::remove(temporary, ec);
      }
    }
    Finish(url, picture);
  });
}

// The entries are erased before the callbacks run, so a callback may call Load for the same
// address again and, after a failure, start a fresh download.
void ImageCache::Finish(const std::string& url, const CachedPicture* picture) {
  auto callbacks = std::move(_waiting[url]);
  _waiting.erase(url);
  _transfers.erase(url);
  for (auto& callback : callbacks) callback(picture);
}
