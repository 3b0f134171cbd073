#pragma once
// The log service: the login log after each login and the player's star rating with its
// text. Both are kept in the database for the operators; neither touches an account.
namespace velmora::server {

class ApiRouter;

class LogApi {
public:
    static void addRoutes(ApiRouter& router);
};

}  // namespace velmora::server
