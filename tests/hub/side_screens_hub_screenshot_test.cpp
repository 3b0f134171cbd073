// Pictures of the hub with its side bar and each of its screens, played with the remote:
// build/test_screenshots/hub_side_*.png, to be looked at.
#include <gtest/gtest.h>

#include "hub_env.h"
#include "shop/sign_layer.h"

namespace velmora::hubtest {
namespace {

using K = KeyCode;

// With signInDue false no sign-in covers the hub after login, so the remote starts on the bare
// hub.
HubEnv::Options drawing(bool signInDue) {
    HubEnv::Options o;
    o.drawPixels = true;
    o.signInDue = signInDue;
    return o;
}

// The side bar slides for 0.5 s, so 0.6 s shows it at rest. A failed ASSERT leaves this helper,
// not the calling test.
void snap(HubEnv& hub, const std::string& name) {
    hub.game().advance(0.6);  // slides and fades done
    ASSERT_TRUE(hub.game().saveScreenshot("hub_side_" + name));
}

TEST(HubSideScreenPictures, TheBarWithEachEntryAndEachScreen) {
    HubEnv hub(drawing(false));
    hub.startAtLoggedInHub();
    hub.key(K::Down);
    hub.key(K::Center);
    const char* names[] = {"settings", "feedback", "about", "sign_in"};
    for (int n = 0; n < 4; ++n) {
        snap(hub, std::string("bar_") + names[n]);
        hub.key(K::Center);
        snap(hub, std::string("screen_") + names[n]);
        // The about screen is left with Centre, the others with Back. Right then moves to the next
        // entry, and after the fourth wraps round to the first.
        hub.key(n == 2 ? K::Center : K::Back);
        hub.key(K::Right);
    }
    hub.key(K::Back);
    hub.key(K::Up);
    hub.key(K::Back);
    snap(hub, "exit");
}

TEST(HubSideScreenPictures, TheSignInAfterLoginAndItsSuccessBox) {
    HubEnv hub(drawing(true));
    hub.startAtLoggedInHub();
    snap(hub, "sign_in_after_login");
    hub.key(K::Center);
    ASSERT_TRUE(hub.waitUntil([&] {
        // Looked up afresh in each poll; the success box exists once the sign-in has been
        // answered.
        auto sign = std::dynamic_pointer_cast<SignLayer>(hub.mainLayer()->childById(hub::LAYER_SIGN));
        return sign && sign->successDialog();
    }));
    snap(hub, "sign_in_success");
    hub.key(K::Center);
    // Gives the gold counter time to finish its count-up.
    hub.game().advance(1.5);
    snap(hub, "after_sign_in");
}

}  // namespace
}  // namespace velmora::hubtest
