#pragma once
// The stamina timer (one for the whole run, g_phyManager). The game service owns the
// stamina and tells, with every profile refresh, how long until its next point (setPhyTime);
// between refreshes this timer counts that time down once a second and, when it runs out
// below the cap of 60, adds the point locally, stores it and asks the service again (the
// periodic refresh), whose answer then stands. The hub starts it after its login or profile
// refresh and stops it just before a battle; the battle never refills stamina.
//
// Wall-clock faults: a clock set back counts no time (the countdown never grows past 300 s)
// and a clock jumped forward adds one point, not years of them: the refresh that follows
// brings the service's figure.
//
//   g_phyManager->runPhysicalSchedule();
//   g_phyManager->onRefreshFailed(ownerOf(this), [this] { showRefreshRetryBox(); });
//   ... OK on that box: g_phyManager->startGetPhy();
//   g_phyManager->stopPhysicalSchedule();   // the battle starts
#include <cstdint>
#include <functional>
#include <string>

#include "platform/answer_owner.h"

namespace velmora {
class Clock;
class GlobalData;
class Scheduler;
namespace net {
struct NetContext;
}
}  // namespace velmora

namespace velmora::hub {

class PhysicalManage {
public:
    // PHY_AUTO_ADD_TIME: seconds per point.
    static constexpr double kSecondsPerPoint = 300.0;
    static constexpr float kTickSeconds = 1.0f;

    struct Services {
        Clock* clock = nullptr;              // none: the profile's
        GlobalData* profile = nullptr;       // none: the process's globalData, read at each tick
        Scheduler* scheduler = nullptr;      // none: the director's
        net::NetContext* context = nullptr;  // none: the process's; its user-info hook is set
    };

    PhysicalManage();
    explicit PhysicalManage(Services services);
    ~PhysicalManage();
    PhysicalManage(const PhysicalManage&) = delete;
    PhysicalManage& operator=(const PhysicalManage&) = delete;

    // lastTime := now; the one-second timer runs (of no scene: it outlives every screen).
    void runPhysicalSchedule();
    void stopPhysicalSchedule();
    bool isRunning() const { return running_; }
    // Seconds to the next point (g_phyTime).
    double getTotalRunTime() const { return g_phyTime; }
    // From the service: the seconds to the next point, at most 300 (and not below 0).
    void setPhyTime(double seconds);
    // The periodic refresh: the profile asked again, with no waiting box. Its answer lands
    // in the profile (and here) by itself; a failure goes to the failure handler while its
    // owner is present (the hub on show), and is dropped otherwise (a battle).
    void startGetPhy();
    void onRefreshFailed(AnswerOwner owner, std::function<void()> handler);

    // One tick, as the timer runs it (public for tests).
    void tick();
    int64_t lastTime() const { return lastTime_; }

    // "%02d:%02d" of whole minutes and the seconds left (287.6 s -> "04:47").
    static std::string countdownText(double seconds);

private:
    GlobalData* profile() const;
    Clock& clock() const;
    Scheduler* scheduler() const;
    net::NetContext& context() const;

    Services services_;
    double g_phyTime = 0;
    int64_t lastTime_ = 0;
    bool running_ = false;
    AnswerOwner failureOwner_;
    std::function<void()> failureHandler_;
};

}  // namespace velmora::hub

namespace velmora {
// The run's stamina timer, made by the splash; nullptr before and after the run.
extern hub::PhysicalManage* g_phyManager;
}  // namespace velmora
