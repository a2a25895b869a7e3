/*
 * Prepares a problem report for upload: a storage name and the bytes to go under it. The name
 * joins a folder chosen by the kind of report, the cleaned user id and a millisecond; the bytes
 * come by default from the folder that Logger writes. The upload itself is left to the caller.
 */
#include "core/persistentlog/ProblemReport.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/persistentlog/Logger.h"

namespace fs = std::filesystem;

namespace Orvella::PersistentLog {

namespace {

bool IsSafeIdChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

void AppendFile(std::vector<unsigned char>& out, const std::string& path) {
  // A file that cannot be opened adds no bytes.
  std::ifstream in(path, std::ios::binary);
  out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string ProblemReport::Folder(bool isBuy, bool isBuyFail) {
  // The failure flag counts only for a purchase; otherwise it is ignored.
  if (!isBuy) return "logs/";
  return isBuyFail ? "fail/" : "buys/";
}

std::string ProblemReport::UploadName(bool isBuy, bool isBuyFail, std::string_view userId, int millisecond) {
  std::string safeId;
  safeId.reserve(userId.size());
  // Not even "." passes: no id can form ".." or a hidden name.
  for (char c : userId) safeId += IsSafeIdChar(c) ? c : '_';
  // A player's report from user "a.b" at 7 gives "logs/loga_b---7.txt": the number is not
  // zero-padded.
  return Folder(isBuy, isBuyFail) + "log" + safeId + "---" + std::to_string(millisecond) + ".txt";
}

int ProblemReport::CurrentMillisecond() {
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
}

std::vector<unsigned char> ProblemReport::CollectLogBytes() { return CollectLogBytes(Logger::LogDirectoryPath()); }

std::vector<unsigned char> ProblemReport::CollectLogBytes(const std::string& logDirectory) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(logDirectory, ec)) {
    if (entry.is_regular_file(ec)) files.push_back(entry.path().string());
  }
  // Logger's names start with the date and time, so the last in text order is the newest.
  std::sort(files.begin(), files.end());
  std::vector<unsigned char> bytes;
  if (files.empty()) return bytes;
  AppendFile(bytes, files[files.size() - 1]);
  if (files.size() >= 2) AppendFile(bytes, files[files.size() - 2]);
  return bytes;
}

}  // namespace Orvella::PersistentLog
