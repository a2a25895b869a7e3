#pragma once
// The few cryptographic helpers the server needs: random tokens and ids, hashes of secrets,
// Basic-auth decoding and a comparison that does not leak where two secrets differ.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Server::Crypto {

std::string RandomHex(std::size_t bytes);
std::uint64_t RandomU64();
// A random id of the usual 8-4-4-4-12 hexadecimal form.
std::string RandomUuid();
std::string Sha256Hex(std::string_view text);
std::string HmacSha256Hex(std::string_view key, std::string_view text);
std::optional<std::string> Base64Decode(std::string_view text);
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace Server::Crypto
