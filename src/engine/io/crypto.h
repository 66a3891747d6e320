#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// SHA-256 from nettle and random bytes from the kernel.
class Crypto {
  public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Sha256(std::span<const uint8_t> bytes);
    static Digest Sha256(std::string_view text);
    // Lower-case hex of the digest of a text.
    static std::string Sha256Hex(std::string_view text);
    static std::string ToHex(std::span<const uint8_t> bytes);

    // Cryptographically strong random bytes. False, with an error log, when the source fails;
    // `out` must then not be used.
    static bool RandomBytes(std::span<uint8_t> out);
    static std::optional<std::vector<uint8_t>> RandomBytes(size_t count);
};

}  // namespace engine
