#pragma once
// A fresh folder under the system's temp folder, removed with its contents at the end.
#include <cstdlib>
#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvento-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) _path = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::string str() const { return _path.string(); }

 private:
  std::filesystem::path _path;
};
