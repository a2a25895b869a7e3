#pragma once
// The MD5 digest of bytes as 32 lowercase hexadecimal digits (names and ids, not security).
#include <string>
#include <string_view>

std::string Md5Hex(std::string_view bytes);
