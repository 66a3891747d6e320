#include "engine/io/crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "engine/core/log.h"

namespace engine {

Crypto::Digest Crypto::Sha256(std::span<const uint8_t> bytes) {
    Digest out{};
    unsigned int len = 0;
    // One-shot digest; it only fails when the library itself is broken.
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_sha256(), nullptr) != 1 ||
        len != out.size()) {
        Log::Error("Crypto: SHA-256 failed");
        out.fill(0);
    }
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
        out += kDigits[b >> 4];
        out += kDigits[b & 0xf];
    }
    return out;
}

bool Crypto::RandomBytes(std::span<uint8_t> out) {
    // RAND_bytes takes an int count.
    size_t done = 0;
    while (done < out.size()) {
        const size_t chunk = std::min<size_t>(out.size() - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1) {
            char reason[256];
            ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
            Log::Error(std::string("Crypto: the random source failed: ") + reason);
            return false;
        }
        done += chunk;
    }
    return true;
}

std::optional<std::vector<uint8_t>> Crypto::RandomBytes(size_t count) {
    std::vector<uint8_t> out(count);
    if (!RandomBytes(std::span(out))) return std::nullopt;
    return out;
}

}  // namespace engine
