// Friend links from outside: what counts as a player id, and how a second start of the app
// hands its link to the running one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/services/DeepLinkMailbox.h"
#include "social/FriendLink.h"

TEST(FriendLink, TheIdBetweenTheFirstAndTheNextQuestionMarkIsTakenWhenItCanBeAPlayerId) {
  const std::string id = "3365e305-9ef9-41c1-8568-777718e5176b";
  struct Case {
    std::string link;
    std::optional<std::string> uid;
  } cases[] = {
      {"https://zarvento.example/site/friend.html?" + id, id},
      {"https://zarvento.example/site/friend.html?" + id + "?utm=x", id},
      {"friend.html?u_1", "u_1"},
      {"", std::nullopt},
      {"https://zarvento.example/site/friend.html", std::nullopt},
      {"https://zarvento.example/site/friend.html?", std::nullopt},
      {"https://zarvento.example/site/friend.html??" + id, std::nullopt},
      {"friend.html?../../etc/passwd", std::nullopt},
      {"friend.html?a b", std::nullopt},
      {"friend.html?x';DROP TABLE friends;--", std::nullopt},
      {"friend.html?%2e%2e", std::nullopt},
      {"friend.html?" + std::string(129, 'a'), std::nullopt},
      {"friend.html?" + std::string(128, 'a'), std::string(128, 'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(FriendLink::ParseUid(c.link), c.uid) << c.link;
}

// Gives each test an empty folder for the pipe. The process id in the name keeps test runs going
// at the same time apart; tests within one process reuse the same path.
class DeepLinkMailboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("mailbox-" + std::to_string(::getpid()));
    // Clears what a run that ended before TearDown may have left under the same process id; an old
    // pipe there would spoil the checks made before Open.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(DeepLinkMailboxTest, ALaterStartHandsItsLinkToTheListeningAppOnly) {
  EXPECT_FALSE(DeepLinkMailbox::HandToRunning(folder.string(), "friend.html?u1")) << "nobody listens yet";
  {
    // The inner block ends the mailbox's life before the last check, which needs the listener
    // gone.
    DeepLinkMailbox mailbox;
    ASSERT_TRUE(mailbox.Open(folder.string()));
    // With nothing sent, Receive returns an empty list instead of waiting for a link.
    EXPECT_TRUE(mailbox.Receive().empty());
    EXPECT_TRUE(DeepLinkMailbox::HandToRunning(folder.string(), "friend.html?u1"));
    EXPECT_TRUE(DeepLinkMailbox::HandToRunning(folder.string(), "friend.html?u2"));
    // Links that cannot travel as one line are not handed over.
    EXPECT_FALSE(DeepLinkMailbox::HandToRunning(folder.string(), "friend.html?u3\nfriend.html?u4"));
    EXPECT_FALSE(DeepLinkMailbox::HandToRunning(folder.string(), ""));
    EXPECT_FALSE(DeepLinkMailbox::HandToRunning(folder.string(), std::string(DeepLinkMailbox::kMaxLinkLength + 1, 'a')));
    // Both accepted links come out in the order they were handed over, and the three refused ones
    // left nothing behind. Reading empties the mailbox, so the next call finds none.
    EXPECT_EQ(mailbox.Receive(), (std::vector<std::string>{"friend.html?u1", "friend.html?u2"}));
    EXPECT_TRUE(mailbox.Receive().empty());
  }
  // The app that listened is gone: its pipe is not a listener any more.
  EXPECT_FALSE(DeepLinkMailbox::HandToRunning(folder.string(), "friend.html?u1"));
}

TEST_F(DeepLinkMailboxTest, ALeftOverPipeOfACrashedRunIsNoListenerAndIsTakenOver) {
  const auto pipe = folder / DeepLinkMailbox::kFileName;
  // A pipe file without a reader stands in for the crashed run. A plain blocking open for writing
  // would hang on it, so HandToRunning has to return false instead.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(DeepLinkMailbox::HandToRunning(folder.string(), "friend.html?u1"));
  DeepLinkMailbox mailbox;
  // Open has to succeed although the pipe's name is already taken.
  ASSERT_TRUE(mailbox.Open(folder.string()));
  EXPECT_TRUE(DeepLinkMailbox::HandToRunning(folder.string(), "friend.html?u1"));
  EXPECT_EQ(mailbox.Receive(), std::vector<std::string>{"friend.html?u1"});
}
