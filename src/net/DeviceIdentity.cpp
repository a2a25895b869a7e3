/*
 * Keeps one random id per data folder: a valid stored line wins, otherwise a new id is generated,
 * written and returned.
 */
#include "net/DeviceIdentity.h"

#include <filesystem>
#include <fstream>
#include <random>

std::string DeviceIdentity::LoadOrCreate(const std::string& dataFolder) {
  namespace fs = std::filesystem;
  fs::path path = fs::path(dataFolder) / kFileName;
  {
    // The inner block closes this reader before the same path is opened for writing below.
    std::ifstream in(path);
    std::string stored;
    // A stored line ending in a carriage return fails IsValid, so it is replaced.
    if (in && std::getline(in, stored) && IsValid(stored)) return stored;
  }
  std::string id = Generate();
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // A stream that fails to open does not throw, so the id is still returned.
  std::ofstream out(path, std::ios::trunc);
  out << id << '\n';
  return id;
}

bool DeviceIdentity::IsValid(std::string_view id) {
  if (id.size() < 10 || id.size() > 128) return false;
  for (char c : id)
    if (c <= ' ' || c > '~') return false;
  return true;
}

std::string DeviceIdentity::Generate() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string id;
  for (int i = 0; i < 32; ++i) id.push_back(kHex[random() % 16]);
  return id;
}
