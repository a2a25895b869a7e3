// The remote settings answer read from any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/RemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RemoteSettings::Read(std::string_view(reinterpret_cast<const char*>(data), size), 124);
  return 0;
}
