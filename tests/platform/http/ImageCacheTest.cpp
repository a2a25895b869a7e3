/*
 * Loads pictures through ImageCache from a local server and checks where each one came from:
 * memory, the cache folder or a download. The evidence is two counters, the cache's own count of
 * downloads started and the server's count of requests, along with the files left in the folder. A
 * second ImageCache over the same folder stands for a restart, since it shares the files but not
 * the memory. Pictures that fail to download, decode or fit the caps must come back as null and
 * leave no file behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <SDL_image.h>

#include "platform/http/ImageCache.h"
#include "platform/loop/MainLoop.h"
#include "support/TestServer.h"
#include "support/WaitFor.h"

namespace fs = std::filesystem;

namespace {

// Makes a blank but valid PNG of the given size. It goes through a temporary file because
// IMG_SavePNG writes to a path; the process id in the name keeps test processes running side by
// side apart, and the file is removed once read.
std::string PngBytes(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  fs::path path = fs::temp_directory_path() / ("zarvento-test-" + std::to_string(::getpid()) + ".png");
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  fs::remove(path);
  return bytes.str();
}

class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainLoop::Instance().Reset();
    // Process id and test name together give a test its own folder. It is cleared beforehand as
    // well, since a leftover file would be served from disk and upset the download counts.
    folder = fs::temp_directory_path() / ("zarvento-images-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    server.Serve("/pp.png", {200, PngBytes(3, 2), "image/png"});
    server.Serve("/text.png", {200, "this is no picture", "image/png"});
    server.Serve("/missing.png", {404, "no"});
  }
  void TearDown() override { fs::remove_all(folder); }

  // The result of one load: nullopt while waiting, then the picture or null.
  struct Outcome {
    bool done = false;
    std::optional<CachedPicture> picture;
  };
  Outcome Load(ImageCache& cache, const std::string& url) {
    // Shared with the callback, which may still be called after this function has given up
    // waiting. The picture is copied out, so the result does not lean on the pointer passed in.
    auto outcome = std::make_shared<Outcome>();
    cache.Load(url, [outcome](const CachedPicture* p) {
      outcome->done = true;
      if (p) outcome->picture = *p;
    });
    // Not ASSERT_TRUE, which cannot be used in a function that returns a value. After a timeout
    // the outcome comes back with done still false.
    EXPECT_TRUE(WaitFor([&] { return outcome->done; }));
    return *outcome;
  }

  TestServer server;
  fs::path folder;
};

TEST_F(ImageCacheTest, ADownloadedPictureIsServedFromMemoryThenFromDisk) {
  std::string url = server.Url() + "/pp.png";
  {
    ImageCache cache(folder.string());
    auto first = Load(cache, url);
    ASSERT_TRUE(first.picture);
    EXPECT_EQ(first.picture->name, ImageCache::NameFor(url));
    EXPECT_EQ(first.picture->width, 3);
    EXPECT_EQ(first.picture->height, 2);
    EXPECT_TRUE(fs::exists(cache.PathFor(url)));
    ASSERT_NE(cache.EncodedBytes(first.picture->name), nullptr);

    auto second = Load(cache, url);
    ASSERT_TRUE(second.picture);
    // Still one after two loads, so the second was answered without the network.
    EXPECT_EQ(cache.DownloadsStarted(), 1);
  }
  // This cache starts with nothing in memory, so the file written by the first one has to supply
  // the picture.
  ImageCache restarted(folder.string());
  auto fromDisk = Load(restarted, url);
  ASSERT_TRUE(fromDisk.picture);
  EXPECT_EQ(fromDisk.picture->width, 3);
  EXPECT_EQ(restarted.DownloadsStarted(), 0);
  EXPECT_EQ(server.RequestCount("/pp.png"), 1);
}

TEST_F(ImageCacheTest, LoadsOfOneAddressShareOneDownload) {
  ImageCache cache(folder.string());
  std::string url = server.Url() + "/pp.png";
  int succeeded = 0;
  // The loads are issued back to back, before the test waits. A null result adds 0, so reaching 3
  // means that all three callbacks received a picture.
  for (int i = 0; i < 3; ++i) cache.Load(url, [&](const CachedPicture* p) { succeeded += p != nullptr; });
  ASSERT_TRUE(WaitFor([&] { return succeeded == 3; }));
  EXPECT_EQ(server.RequestCount("/pp.png"), 1);
}

TEST_F(ImageCacheTest, FailedUndecodableAndNonHttpPicturesReportFailureAndAreNotKept) {
  ImageCache cache(folder.string());
  // The first path answers 200 with an image type but a body that cannot be decoded; the second
  // fails as an HTTP error. Both must end the same way.
  for (const std::string path : {"/text.png", "/missing.png"}) {
    std::string url = server.Url() + path;
    auto outcome = Load(cache, url);
    EXPECT_TRUE(outcome.done) << path;
    EXPECT_FALSE(outcome.picture) << path;
    EXPECT_FALSE(fs::exists(cache.PathFor(url))) << path;
    EXPECT_EQ(cache.Find(url), nullptr) << path;
  }
  for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/pp.png", "javascript:alert(1)"}) {
    auto outcome = Load(cache, url);
    EXPECT_FALSE(outcome.picture) << url;
  }
  // Two downloads for the two server paths above. The three other addresses are refused before a
  // download is counted.
  EXPECT_EQ(cache.DownloadsStarted(), 2);
}

TEST_F(ImageCacheTest, ADamagedFileOnDiskIsFetchedAgain) {
  std::string url = server.Url() + "/pp.png";
  ImageCache cache(folder.string());
  // The cache has not written anything yet, and an ofstream does not create missing folders.
  fs::create_directories(folder);
  // The stream is a temporary, so the file is flushed and closed before the load below reads it.
  std::ofstream(cache.PathFor(url)) << "half a pic";
  auto outcome = Load(cache, url);
  ASSERT_TRUE(outcome.picture);
  EXPECT_EQ(cache.DownloadsStarted(), 1);
}

}  // namespace

// Pictures named by other players: a file past the size cap fails while it downloads, a picture
// wider or taller than the side cap is refused, and neither is kept; a file on disk past the cap
// is not trusted either.
TEST_F(ImageCacheTest, OversizedPicturesAreRefusedAndNotKept) {
  // The padding follows a complete PNG, so it is the size and not the decoding that must get this
  // one refused.
  std::string big = PngBytes(2, 2);
  big.resize(ImageCache::kMaxPictureBytes + 1024, '\0');  // a valid start, then too much
  server.Serve("/big.png", {200, big, "image/png"});
  // One pixel over the side cap but a single pixel high, which keeps the file small and leaves the
  // side check to refuse it.
  server.Serve("/wide.png", {200, PngBytes(ImageCache::kMaxPictureSide + 1, 1), "image/png"});
  ImageCache cache(folder.string());
  for (const char* name : {"/big.png", "/wide.png"}) {
    const std::string url = server.Url() + name;
    auto outcome = Load(cache, url);
    EXPECT_FALSE(outcome.picture) << name;
    EXPECT_FALSE(fs::exists(cache.PathFor(url))) << name;
  }
  // The accepted picture, written to disk, grown past the cap there: refused and fetched anew.
  const std::string url = server.Url() + "/pp.png";
  // This load has to succeed first, because it puts the file on disk that is grown next.
  ASSERT_TRUE(Load(cache, url).picture);
  {
    // Adding a full cap's worth of bytes to a file that is not empty always takes it past the cap.
    // The scope closes the stream before the new cache looks at the file.
    std::ofstream grow(cache.PathFor(url), std::ios::binary | std::ios::app);
    grow << std::string(ImageCache::kMaxPictureBytes, '\0');
  }
  ImageCache restarted(folder.string());
  ASSERT_TRUE(Load(restarted, url).picture);
  EXPECT_EQ(restarted.DownloadsStarted(), 1) << "the grown file was not trusted";
}
