#pragma once
// The paths that change an account: buying with gold, adding gold, spending and adding
// stamina, saving the passed level and the sub-weapon stock. Each checks its amounts
// against the game's own prices and rewards and runs as one store change.
namespace velmora::server {

class ApiRouter;

class WalletApi {
public:
    static void addRoutes(ApiRouter& router);
};

}  // namespace velmora::server
