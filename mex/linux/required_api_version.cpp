// Tells the host which release and interface version this file was built for: the
// 64-bit sizes of the _730 calls.
#include <cstdint>

namespace {

constexpr std::uint32_t kRelease = 0x0002025B;     // R2025b
constexpr std::uint32_t kApiVersion = 0x07300000;  // 730

}  // namespace

extern "C" void mexfilerequiredapiversion(unsigned int* release, unsigned int* api) {
    *release = kRelease;
    *api = kApiVersion;
}
