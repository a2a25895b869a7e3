/*
 * Checks how a problem report is named for upload and which log text it carries. The naming tests
 * need no files and cover the choice of folder and the cleaning of user ids. The collecting tests
 * write small files into a temporary log folder and compare the joined bytes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CoreFixture.h"
#include "Protocol.h"
#include "core/persistentlog/ProblemReport.h"

using Orvella::PersistentLog::ProblemReport;
namespace fs = std::filesystem;

namespace {

TEST(ProblemReport, UploadNameHasTheFolderOfTheReportKind) {
  EXPECT_EQ(ProblemReport::UploadName(false, false, "u1", 7), "logs/logu1---7.txt");
  // The second flag matters only when the first is set: alone it still leads to the logs folder,
  // and both together lead to fail.
  EXPECT_EQ(ProblemReport::UploadName(false, true, "u1", 7), "logs/logu1---7.txt");
  EXPECT_EQ(ProblemReport::UploadName(true, false, "u1", 999), "buys/logu1---999.txt");
  EXPECT_EQ(ProblemReport::UploadName(true, true, "u1", 0), "fail/logu1---0.txt");
  EXPECT_EQ(ProblemReport::UploadName(false, false, "5c3e-AB_9", 12), "logs/log5c3e-AB_9---12.txt");
}

TEST(ProblemReport, AHostileUserIdCannotSteerTheUpload) {
  const char* ids[] = {"../../etc/passwd", "a/b", "..", "x\\y", "sp ace", "ü", "a%2e%2e", "", "\n"};
  for (const char* id : ids) {
    std::string name = ProblemReport::UploadName(false, false, id, 5);
    EXPECT_TRUE(Protocol::IsSafeStoragePath(name)) << name;
    EXPECT_TRUE(name.starts_with("logs/log")) << name;
    // The search starts at index 5, just past the slash of "logs/", so a hit would mean that the
    // id added another path level.
    EXPECT_EQ(name.find('/', 5), std::string::npos) << name;  // no second folder
  }
  // Each character that is not allowed becomes one underscore, so "../x" turns into "___x" and
  // keeps its length.
  EXPECT_EQ(ProblemReport::UploadName(false, false, "../x", 5), "logs/log___x---5.txt");
}

TEST(ProblemReport, CurrentMillisecondIsBelowOneThousand) {
  int ms = ProblemReport::CurrentMillisecond();
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, 1000);
}

class ProblemReportFiles : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    fs::create_directories(logs);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(logs / name) << text; }
  std::string Collect() {
    auto bytes = ProblemReport::CollectLogBytes(logs.string());
    return std::string(bytes.begin(), bytes.end());
  }
  fs::path logs = dir.path() / "Logs";
};

TEST_F(ProblemReportFiles, TheNewestFileComesFirstThenThePreviousOne) {
  Write("20240101000000.txt", "oldest");
  Write("20240103000000.txt", "newest");
  // The previous file is written last, so the expected order shows that names decide which file is
  // newest, not the time of writing. The third file is left out.
  Write("20240102000000.txt", "previous");
  EXPECT_EQ(Collect(), "newestprevious");
}

TEST_F(ProblemReportFiles, WithOneFileOnlyThatFileIsSent) {
  Write("20240101000000.txt", "only");
  EXPECT_EQ(Collect(), "only");
}

TEST_F(ProblemReportFiles, AnEmptyOrMissingFolderSendsNothing) {
  EXPECT_EQ(Collect(), "");
  EXPECT_TRUE(ProblemReport::CollectLogBytes((dir.path() / "none").string()).empty());
}

}  // namespace
