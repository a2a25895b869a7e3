/*
 * Checks PlayerPrefs as a store of typed values that lives in a database file. The store is a
 * single process-wide one, so a test that wants to see what is really on disk closes it and opens
 * the same file again. Other tests cover reads of absent keys or of the wrong type, text with
 * awkward characters, opening without an explicit call, and going on when the file cannot be
 * opened.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "../../core/CoreFixture.h"
#include "core/utils/Constants.h"

namespace {

class PlayerPrefsTest : public CoreFixture {
 protected:
  // The same path the store picks for itself when nobody opens it, as
  // OpensInTheDataFolderAtFirstUse checks.
  std::string File() const { return (dir.path() / "prefs.db").string(); }
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReopen) {
  PlayerPrefs::SetString("match_id", "m-1");
  PlayerPrefs::SetInt("adcountkey", 3);
  PlayerPrefs::SetString("freshKey", "freshKey");
  // Set and deleted within one session: the key must not come back after the reopen.
  PlayerPrefs::DeleteKey("freshKey");
  PlayerPrefs::Close();

  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetString("match_id", ""), "m-1");
  EXPECT_EQ(PlayerPrefs::GetInt("adcountkey", 0), 3);
  EXPECT_FALSE(PlayerPrefs::HasKey("freshKey"));
}

TEST_F(PlayerPrefsTest, AValueIsOnDiskWhenTheSetReturns) {
  // A child process sets a value and dies without closing anything, as a crash would. (No open
  // connection crosses the fork.)
  PlayerPrefs::Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PlayerPrefs::Open(File());
    PlayerPrefs::SetString("email", "a@b.c");
    // _exit skips exit handlers and static destructors, so nothing gets a late chance to flush the
    // value. It also keeps the child from running on into the rest of the tests.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The child must have exited by itself and not by a signal, or the read below would prove
  // nothing.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetString("email", ""), "a@b.c");
}

TEST_F(PlayerPrefsTest, MissingKeysAndOtherTypesReadAsTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetString(Utils::Constants::SOUND_KEY, Utils::Constants::SWITCH_ON), "1");
  EXPECT_EQ(PlayerPrefs::GetInt("can_show_stars", 1), 1);
  // Types are not converted into one another: the int 5 read as text gives "none", and the text
  // "5" read as an int gives -1. HasKey does not look at the type.
  PlayerPrefs::SetInt("n", 5);
  PlayerPrefs::SetString("s", "5");
  EXPECT_EQ(PlayerPrefs::GetString("n", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
  EXPECT_TRUE(PlayerPrefs::HasKey("n"));
  PlayerPrefs::SetString("n", "now text");  // a set replaces the type too
  EXPECT_EQ(PlayerPrefs::GetString("n", ""), "now text");
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreStoredVerbatim) {
  const std::string hostile = "x'); DROP TABLE prefs; --";
  PlayerPrefs::SetString(hostile, hostile);
  // The length is given because the constructor would otherwise stop at the zero byte and keep
  // just "nul": 3 + 1 + 4 makes 8.
  PlayerPrefs::SetString("ia" + hostile, std::string("nul\0byte", 8));
  PlayerPrefs::SetString("empty", "");
  EXPECT_EQ(PlayerPrefs::GetString(hostile, ""), hostile);
  EXPECT_EQ(PlayerPrefs::GetString("ia" + hostile, ""), std::string("nul\0byte", 8));
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
  EXPECT_EQ(PlayerPrefs::GetString("Ş", "missing"), "missing");
}

TEST_F(PlayerPrefsTest, OpensInTheDataFolderAtFirstUse) {
  PlayerPrefs::Close();
  // Nothing has reopened the store since Close, so this set has to do it.
  PlayerPrefs::SetString("k", "v");
  EXPECT_EQ(PlayerPrefs::Path(), (dir.path() / "prefs.db").string());
}

TEST_F(PlayerPrefsTest, AnUnopenableFileFallsBackToMemory) {
  // A folder at that path makes the open fail whatever rights the test runs with.
  std::filesystem::create_directory(dir.path() / "folder.db");
  EXPECT_FALSE(PlayerPrefs::Open((dir.path() / "folder.db").string()));
  PlayerPrefs::SetString("k", "v");
  EXPECT_EQ(PlayerPrefs::GetString("k", ""), "v");
}

}  // namespace
