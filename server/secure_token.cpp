/*
 * Makes login tokens and the digests they are checked by. generate turns random bytes into hex
 * text, and that text, not the raw bytes, is what digest hashes and wellFormed measures. A
 * presented token therefore has to match the issued text character for character. The functions
 * share no state.
 */
#include "server/secure_token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cerrno>

namespace velmora::server {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

std::string toHex(const unsigned char* bytes, std::size_t count) {
    std::string out(count * 2, '0');
    for (std::size_t i = 0; i < count; ++i) {
        out[i * 2] = kHexDigits[bytes[i] >> 4];
        out[i * 2 + 1] = kHexDigits[bytes[i] & 0x0f];
    }
    return out;
}

// getrandom blocks only until the kernel pool is first seeded and may return short reads
// on signals; loop until the buffer is full.
bool fillRandom(unsigned char* buffer, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        ssize_t got = getrandom(buffer + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::optional<std::string> SecureToken::generate() {
    std::array<unsigned char, kTokenBytes> bytes{};
    if (!fillRandom(bytes.data(), bytes.size())) return std::nullopt;
    std::string token = toHex(bytes.data(), bytes.size());
    // A plain memset on a buffer about to die may be optimized away; this call is not. The
    // returned string still holds the token.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return token;
}

std::string SecureToken::digest(std::string_view token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int length = 0;
    EVP_Digest(token.data(), token.size(), out.data(), &length, EVP_sha256(), nullptr);
    // SHA-256 fills 32 bytes of the buffer, so the result is 64 characters.
    return toHex(out.data(), length);
}

bool SecureToken::wellFormed(std::string_view token) {
    if (token.size() != kTokenHexLength) return false;
    for (char c : token) {
        // Upper case is refused because it would hash differently from the issued text.
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (!hex) return false;
    }
    return true;
}

bool SecureToken::digestsEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace velmora::server
