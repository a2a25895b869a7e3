/*
 * Hashes a byte range with OpenSSL's one-shot digest call and spells the result out as text.
 */
#include "platform/http/Md5.h"

#include <openssl/evp.h>

std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: 0xAF becomes "af".
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}
