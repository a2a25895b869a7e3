/*
 * Drives DownloadImageManager::GetImage against a local test server and checks which sprite an
 * Image ends up with. The default sprite goes in first, and the downloaded picture replaces it
 * only if the image is still there, is visible and was last given that address. A server route
 * that holds its replies lets a test change, clear or destroy the image while its download is in
 * flight, then release the answer. The cache's counters and entries show whether a download
 * started or finished, so a check that nothing changed is not made too early.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include <SDL_image.h>

#include "net/ucss/DownloadImageManager.h"
#include "platform/http/ImageCache.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "support/ProcessState.h"
#include "support/TestServer.h"
#include "support/WaitFor.h"

namespace {

// Encodes a blank picture by writing a PNG to the temp folder and reading its bytes back. The file
// name carries the process id, so test processes running side by side don't overwrite each other's
// file. It carries the width but not the height, which is enough because the file is removed
// before the function returns.
std::string Png(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  std::string path = ::testing::TempDir() + "zarvento-dim-" + std::to_string(::getpid()) + "-" + std::to_string(width) + ".png";
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::remove(path.c_str());
  return bytes.str();
}

class DownloadImageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DownloadImageManager::SetCacheFolder("");  // memory only, fresh for each test
    server.Serve("/a.png", {200, Png(4, 4), "image/png"});
    server.Serve("/broken.png", {200, "<html>not a picture</html>", "text/html"});
    server.Handle("/slow.png", [this](const TestHttpRequest&, TestServer::Reply reply) {
      // The handler runs on the server's thread while the test thread empties the list, so both
      // take this lock.
      std::lock_guard lock(heldMutex);
      // Keeping the reply instead of calling it leaves the download running until ReleaseHeld.
      held.push_back(reply);
    });
    image = GameObject::Create("Avatar")->AddComponent<Image>();
    // Differs from the default sprite, so a later "PP/defaultpp" proves that GetImage set it.
    image->sprite = "PP/3";
  }
  void TearDown() override {
    // Answers what a test left open, so no download is still waiting when the process state is
    // reset.
    ReleaseHeld(Png(2, 2));
    ProcessState::Reset();
  }
  // Answers the held requests with the given bytes. The list is emptied under the same lock, so
  // the second call from TearDown doesn't answer a request twice.
  void ReleaseHeld(const std::string& body) {
    std::lock_guard lock(heldMutex);
    for (auto& reply : held) reply({200, body, "image/png"});
    held.clear();
  }
  std::string Url(const std::string& path) const { return server.Url() + path; }

  ProcessState state;
  TestServer server;
  std::mutex heldMutex;
  std::vector<TestServer::Reply> held;
  Image* image = nullptr;
};

TEST_F(DownloadImageManagerTest, TheDefaultShowsWhileLoadingThenThePicture) {
  DownloadImageManager::GetImage(Url("/a.png"), image);
  // Checked before any frame has run: the default is set inside the call itself.
  EXPECT_EQ(image->sprite, "PP/defaultpp");
  std::string name = ImageCache::NameFor(Url("/a.png"));
  ASSERT_TRUE(WaitFor([&] { return image->sprite == name; }));
  const Sprite* sprite = Resources::LoadSprite(name);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->width, 4);
  EXPECT_NE(DownloadImageManager::Cache().EncodedBytes(name), nullptr);
}

TEST_F(DownloadImageManagerTest, AnInactiveImageGetsTheDefaultWithoutADownload) {
  image->gameObject()->SetActive(false);
  DownloadImageManager::GetImage(Url("/a.png"), image);
  EXPECT_EQ(image->sprite, "PP/defaultpp");
  // Gives a download that was started by mistake a few frames to show up before the counts are
  // read.
  MainLoop::Instance().RunFrames(5);
  EXPECT_EQ(server.RequestCount("/a.png"), 0);
  EXPECT_EQ(DownloadImageManager::Cache().DownloadsStarted(), 0);
}

TEST_F(DownloadImageManagerTest, AHiddenImageGetsItsPictureWhenShown) {
  // A name plate of a table that is still hidden, as when a match's start fills it.
  GameObject* table = GameObject::Create("Table");
  // Only the parent is inactive. The plate's own object stays active, so this covers visibility
  // inherited from the hierarchy.
  table->SetActive(false);
  Image* plate = GameObject::Create("Picture", table)->AddComponent<Image>();
  DownloadImageManager::GetImage(Url("/a.png"), plate);
  EXPECT_EQ(plate->sprite, "PP/defaultpp");
  MainLoop::Instance().RunFrames(5);
  EXPECT_EQ(server.RequestCount("/a.png"), 0);

  table->SetActive(true);
  std::string name = ImageCache::NameFor(Url("/a.png"));
  ASSERT_TRUE(WaitFor([&] { return plate->sprite == name; }));
  EXPECT_EQ(server.RequestCount("/a.png"), 1);

  // Shown again later, it asks for nothing more.
  table->SetActive(false);
  table->SetActive(true);
  MainLoop::Instance().RunFrames(5);
  EXPECT_EQ(DownloadImageManager::Cache().DownloadsStarted(), 1);
  EXPECT_EQ(plate->sprite, name);
}

TEST_F(DownloadImageManagerTest, AHiddenImageShowsOnlyTheLastPictureAskedFor) {
  struct Case {
    const char* name;
    std::vector<std::string> asked;  // while hidden, in order
    std::string shown;               // the picture once visible ("" the default)
  };
  const Case cases[] = {
      {"a later player replaces the earlier one", {"/slow.png", "/a.png"}, "/a.png"},
      {"an empty address clears the wait", {"/a.png", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the scene and the cache are renewed here. Otherwise the
    // download of the first case would still be counted in the second.
    ProcessState::Reset();
    DownloadImageManager::SetCacheFolder("");
    GameObject* table = GameObject::Create("Table");
    table->SetActive(false);
    Image* plate = GameObject::Create("Picture", table)->AddComponent<Image>();
    for (const std::string& path : c.asked) DownloadImageManager::GetImage(path.empty() ? "" : Url(path), plate);
    table->SetActive(true);
    std::string want = c.shown.empty() ? "PP/defaultpp" : ImageCache::NameFor(Url(c.shown));
    ASSERT_TRUE(WaitFor([&] { return plate->sprite == want && DownloadImageManager::Cache().DownloadsRunning() == 0; }));
    // In the empty-address case the wait above can succeed at once, since the default is already
    // showing. These frames give a wrongly kept address time to replace it.
    MainLoop::Instance().RunFrames(5);
    EXPECT_EQ(plate->sprite, want);
    EXPECT_EQ(server.RequestCount("/slow.png"), 0);
    EXPECT_EQ(DownloadImageManager::Cache().DownloadsStarted(), c.shown.empty() ? 0 : 1);
  }
}

TEST_F(DownloadImageManagerTest, AnEmptyAddressShowsTheDefaultAndDropsTheEarlierDownload) {
  DownloadImageManager::GetImage(Url("/slow.png"), image);
  // The request must have reached the server before the address is cleared, or there would be no
  // running download to drop.
  ASSERT_TRUE(WaitFor([&] { return server.RequestCount("/slow.png") == 1; }));
  DownloadImageManager::GetImage("", image);
  EXPECT_EQ(image->sprite, "PP/defaultpp");
  ReleaseHeld(Png(2, 2));
  // The dropped download still finishes and lands in the cache. Waiting for that entry makes the
  // sprite check below meaningful, because the picture has arrived by then and was not applied.
  ASSERT_TRUE(WaitFor([&] { return DownloadImageManager::Cache().Find(Url("/slow.png")) != nullptr; }));
  MainLoop::Instance().RunFrames(2);
  EXPECT_EQ(image->sprite, "PP/defaultpp");
}

TEST_F(DownloadImageManagerTest, AFailedOrUndecodablePictureLeavesTheDefault) {
  for (const std::string path : {"/broken.png", "/missing.png"}) {
    // Set again in each round, so the second address can't pass on the default left by the first.
    image->sprite = "PP/3";
    DownloadImageManager::GetImage(Url(path), image);
    ASSERT_TRUE(WaitFor([&] { return DownloadImageManager::Cache().DownloadsRunning() == 0; }));
    EXPECT_EQ(image->sprite, "PP/defaultpp") << path;
  }
  DownloadImageManager::GetImage("file:///etc/hostname", image);
  EXPECT_EQ(image->sprite, "PP/defaultpp");
}

// The slow answer for the first address arrives after the picture of the second is already
// showing. It may enter the cache but must not replace the newer sprite.
TEST_F(DownloadImageManagerTest, AReusedImageKeepsTheLastAddressItWasGiven) {
  DownloadImageManager::GetImage(Url("/slow.png"), image);
  ASSERT_TRUE(WaitFor([&] { return server.RequestCount("/slow.png") == 1; }));
  DownloadImageManager::GetImage(Url("/a.png"), image);
  std::string current = ImageCache::NameFor(Url("/a.png"));
  ASSERT_TRUE(WaitFor([&] { return image->sprite == current; }));
  ReleaseHeld(Png(2, 2));
  ASSERT_TRUE(WaitFor([&] { return DownloadImageManager::Cache().Find(Url("/slow.png")) != nullptr; }));
  EXPECT_EQ(image->sprite, current);
}

// The image pointer dangles once the frame has run, so from there on the test looks at the cache
// alone. The download completes and is cached although its image no longer exists.
TEST_F(DownloadImageManagerTest, AnImageDestroyedWhileLoadingIsLeftAlone) {
  DownloadImageManager::GetImage(Url("/slow.png"), image);
  ASSERT_TRUE(WaitFor([&] { return server.RequestCount("/slow.png") == 1; }));
  Destroy(image->gameObject());
  MainLoop::Instance().RunFrame();  // freed at the end of the frame
  ReleaseHeld(Png(2, 2));
  EXPECT_TRUE(WaitFor([&] { return DownloadImageManager::Cache().DownloadsRunning() == 0; }));
  EXPECT_NE(DownloadImageManager::Cache().Find(Url("/slow.png")), nullptr);
}

}  // namespace
