#pragma once
// The token a request came with, digested once before the store is asked. The store
// decides whether it opens the account while it reads the account's row anyway, so the
// check costs no round trip of its own. The decision does the same work for an unknown
// uid, a token of the wrong shape and a wrong token, so the answer time tells them apart
// no more than the answer does.
#include <string>
#include <string_view>

namespace velmora::server {

class PresentedToken {
public:
    // No token at all: opens nothing.
    PresentedToken() : PresentedToken(std::string_view()) {}
    explicit PresentedToken(std::string_view token);

    // True only for a token of the shape we issue whose digest is the stored one;
    // storedDigest is null for an unknown uid.
    bool opens(const std::string* storedDigest) const;
    // For a store that matches it in its own statement (a digest, never the token itself).
    const std::string& digest() const { return digest_; }

private:
    std::string digest_;
    bool wellFormed_ = false;
};

}  // namespace velmora::server
