// The update service: a newer configured version is announced with its package name, and
// the download path serves files from the packages folder and nothing outside it.
#include <fstream>

#include "server_fixture.h"

namespace velmora::server::testing {
namespace {

class UpdateService : public ServerFixture {
protected:
    // The base fixture has already started a server without these settings, so it is stopped,
    // given the version and folder, and started again with a new client for its port.
    void SetUp() override {
        ServerFixture::SetUp();
        server.stop();
        packages = folder.path() / "packages";
        std::filesystem::create_directory(packages);
        std::ofstream(packages / "game_1001.apk", std::ios::binary) << packageBytes;
        // Sits one level above the packages folder, exactly where a "../secret.txt" request would
        // land if it were followed.
        std::ofstream(folder.path() / "secret.txt") << "not for download";
        config.latestVersion = "1001";
        config.packagesDir = packages.string();
        ASSERT_TRUE(server.start(config));
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }

    std::filesystem::path packages;
    // Four signature bytes plus 100000 fill bytes make 100004, so a shortened or altered download
    // fails the equality check. The explicit length 4 sets how many bytes of the literal are
    // taken.
    const std::string packageBytes = std::string("PK\x03\x04", 4) + std::string(100000, 'z');
};

TEST_F(UpdateService, OlderGameIsToldTheNewerPackage) {
    Reply reply = get("/brev/apk/api/update?hsman=Box&screen=1920x1080&apkName=game&apkVer=1000&channel=push");
    EXPECT_EQ(reply.code(), 200);
    EXPECT_EQ(reply.data()["fileName"], "game_1001.apk");
    EXPECT_EQ(reply.data()["ver"], "1001");
    EXPECT_EQ(reply.data()["apkName"], "game");
}

TEST_F(UpdateService, CurrentOrNewerGameHearsNothing) {
    // 305 is the code inside the reply body; the HTTP status stays 200, as the unreadable version
    // below checks. An equal version (1001) and a newer one (1002) get the same answer.
    EXPECT_EQ(get("/brev/apk/api/update?apkName=game&apkVer=1001").code(), 305);
    EXPECT_EQ(get("/brev/apk/api/update?apkName=game&apkVer=1002").code(), 305);
    // A version name the service cannot read must not stop the game before its login.
    Reply odd = get("/brev/apk/api/update?apkName=game&apkVer=1.0%20(3)");
    EXPECT_EQ(odd.status, 200);
    EXPECT_EQ(odd.code(), 305);
}

TEST_F(UpdateService, DownloadServesThePackage) {
    auto result = client->Get("/brev/apk/api/download/game_1001.apk");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, packageBytes);
}

TEST_F(UpdateService, DownloadStaysInsideThePackagesFolder) {
    // Covers a plain parent step, the same with the slash or everything percent-encoded, a bare
    // "..", an encoded absolute path, and a name that is simply absent from the folder.
    for (const char* target : {"/brev/apk/api/download/../secret.txt", "/brev/apk/api/download/..%2Fsecret.txt",
                               "/brev/apk/api/download/%2e%2e%2fsecret.txt", "/brev/apk/api/download/..",
                               "/brev/apk/api/download/%2Fetc%2Fpasswd", "/brev/apk/api/download/missing.apk"}) {
        auto result = client->Get(target);
        ASSERT_TRUE(result) << target;
        // Any status but 200 will do, since the client or the server may reject a path at
        // different points. The body is searched as well, so an error reply carrying the file's
        // text would still fail.
        EXPECT_NE(result->status, 200) << target;
        EXPECT_EQ(result->body.find("not for download"), std::string::npos) << target;
    }
}

}  // namespace
}  // namespace velmora::server::testing
