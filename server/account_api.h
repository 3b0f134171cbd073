#pragma once
// The login chain's paths: autoLogin opens or finds the account of a key and hands out a
// fresh token; pass, get/loot and user/info read the account; bind/imsi lets the SIM's
// identity log into an account that a device UUID opened.
namespace velmora::server {

class ApiRouter;

class AccountApi {
public:
    static void addRoutes(ApiRouter& router);
};

}  // namespace velmora::server
