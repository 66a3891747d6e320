/*
 * Wraps nettle's SHA-256 and the kernel's random source; the text overloads view the characters as
 * bytes and share the byte versions.
 */
#include "engine/io/crypto.h"

#include <nettle/sha2.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

Crypto::Digest Crypto::Sha256(std::span<const uint8_t> bytes) {
    static_assert(sizeof(Digest) == SHA256_DIGEST_SIZE);
    Digest out{};
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), bytes.data());
    sha256_digest(&ctx, out.size(), out.data());
    return out;
}

Crypto::Digest Crypto::Sha256(std::string_view text) {
    return Sha256(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string Crypto::Sha256Hex(std::string_view text) {
    return ToHex(Sha256(text));
}

std::string Crypto::ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High four bits first: 0x3f becomes "3", then "f".
        out += kDigits[b >> 4];
        out += kDigits[b & 0xf];
    }
    return out;
}

bool Crypto::RandomBytes(std::span<uint8_t> out) {
    // The kernel's generator; a call may hand out fewer bytes than asked (or be interrupted).
    size_t done = 0;
    while (done < out.size()) {
        // With flags 0 the call waits until the kernel's generator has been seeded. Each round
        // asks only for the part still unfilled, so a short or interrupted call loses nothing.
        const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error(std::string("Crypto: the random source failed: ") + std::strerror(errno));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::vector<uint8_t>> Crypto::RandomBytes(size_t count) {
    std::vector<uint8_t> out(count);
    // The span selects the filling overload rather than this one. A count of 0 gives an empty
    // vector, not nullopt.
    if (!RandomBytes(std::span(out))) return std::nullopt;
    return out;
}

}  // namespace engine
