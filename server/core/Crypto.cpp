/*
 * Wraps OpenSSL for random values, digests, base64 and secret comparison. Random bytes and digests
 * leave as lowercase hex through ToHex, two digits per byte.
 */
#include "core/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace Server::Crypto {

namespace {
std::string ToHex(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: 0xA7 gives 'a' (10), then '7'.
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 15]);
  }
  return out;
}

void FillRandom(unsigned char* data, std::size_t size) {
  // Throwing keeps a caller from using a buffer that was never filled with random bytes.
  if (RAND_bytes(data, static_cast<int>(size)) != 1) throw std::runtime_error("no random bytes");
}
}  // namespace

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> data(bytes);
  FillRandom(data.data(), data.size());
  return ToHex(data.data(), data.size());
}

std::uint64_t RandomU64() {
  std::uint64_t value = 0;
  FillRandom(reinterpret_cast<unsigned char*>(&value), sizeof value);
  return value;
}

std::string RandomUuid() {
  std::string hex = RandomHex(16);
  // The 32 digits are cut at 8, 12, 16 and 20, which leaves 12 for the last group.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
  return ToHex(digest, size);
}

std::string HmacSha256Hex(std::string_view key, std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest, &size);
  return ToHex(digest, size);
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Base64 comes in groups of four characters, each giving three bytes, so the 4096 limit caps the
  // output at 3072 bytes. Empty text decodes to an empty string.
  if (text.size() % 4 != 0 || text.size() > 4096) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(written));
  // EVP_DecodeBlock keeps the zero bytes that stand for '=' padding.
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '=' && !out.empty(); --i) out.pop_back();
  return out;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must match first.
  // Its time depends on that length, not on where the contents differ.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace Server::Crypto
