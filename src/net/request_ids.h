#pragma once
// Request ids: every request that changes the account carries one, the same on each of its
// retries and new for each new request, so the service can apply a retried request once.
// They must never repeat, not even across runs started with the same --seed, so they come
// from the system's secure random source and not from the game's seeded one.
#include <string>

namespace velmora::net {

class RequestIdSource {
public:
    virtual ~RequestIdSource() = default;
    virtual std::string next() = 0;
};

// 128 random bits as 32 lowercase hexadecimal digits.
class SecureRequestIds : public RequestIdSource {
public:
    std::string next() override;
};

}  // namespace velmora::net
