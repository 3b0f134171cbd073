#pragma once
// Login tokens: 128 bits from the system's secure random source, handed to the player as
// hexadecimal. The service keeps only their SHA-256, so a copied database logs nobody in,
// and compares digests in constant time, so the answer time tells nothing about a guess.
#include <optional>
#include <string>
#include <string_view>

namespace velmora::server {

class SecureToken {
public:
    static constexpr std::size_t kTokenBytes = 16;
    static constexpr std::size_t kTokenHexLength = kTokenBytes * 2;

    // A fresh token, or nothing when the system's random source fails.
    static std::optional<std::string> generate();
    // Hex SHA-256 of the token text.
    static std::string digest(std::string_view token);
    // Whether a presented token has the shape of one we issue (lower-case hex of the right length).
    static bool wellFormed(std::string_view token);
    // Constant-time equality of two digests of equal length.
    static bool digestsEqual(std::string_view a, std::string_view b);
};

}  // namespace velmora::server
