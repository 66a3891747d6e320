#include "engine/io/crypto.h"

#include <gtest/gtest.h>

#include <set>

namespace {
using engine::Crypto;

TEST(CryptoTest, Sha256MatchesTheStandardVectors) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(Crypto::Sha256Hex(text), hex) << text.size();
    // Bytes and text forms agree, including bytes that are not valid text.
    const uint8_t bytes[] = {0x00, 0xff, 0x80, 0x0a};
    EXPECT_EQ(Crypto::Sha256(std::span<const uint8_t>(bytes)),
              Crypto::Sha256(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes)));
}

TEST(CryptoTest, RandomBytesFillTheBufferAndDiffer) {
    auto a = Crypto::RandomBytes(32);
    auto b = Crypto::RandomBytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b);
    // Every byte value turns up in a large draw: the buffer is filled, not left zeroed in part.
    auto big = Crypto::RandomBytes(1 << 16);
    ASSERT_TRUE(big);
    EXPECT_EQ(std::set<uint8_t>(big->begin(), big->end()).size(), 256u);
    EXPECT_TRUE(Crypto::RandomBytes(0).has_value());
}

}  // namespace
