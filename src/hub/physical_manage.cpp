/*
 * Counts down to the next stamina point on a scheduler timer, adds the point to the profile when
 * the time is up and then requests the user info again. runPhysicalSchedule notes the start time,
 * and tick() subtracts the clock seconds passed since the last noted time from g_phyTime, which
 * the net context can also set through onPhyTime. A failed request goes to the handler left by
 * onRefreshFailed, if its owner is still present.
 */
#include "hub/physical_manage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/director.h"
#include "engine/scheduler.h"
#include "model/global_data.h"
#include "model/int_part.h"
#include "model/rules.h"
#include "net/http_request.h"
#include "net/net_context.h"
#include "platform/log.h"

namespace velmora {
hub::PhysicalManage* g_phyManager = nullptr;
}

namespace velmora::hub {
namespace {
constexpr const char* kTimerKey = "PhysicalManage.tick";
constexpr int kSecondsPerMinute = 60;
}  // namespace

PhysicalManage::PhysicalManage() : PhysicalManage(Services{}) {}

PhysicalManage::PhysicalManage(Services services) : services_(services) {
    // The callback holds a bare this, so the destructor must clear it before the object goes.
    context().onPhyTime = [this](double seconds) { setPhyTime(seconds); };
}

PhysicalManage::~PhysicalManage() {
    stopPhysicalSchedule();
    context().onPhyTime = nullptr;
}

GlobalData* PhysicalManage::profile() const { return services_.profile ? services_.profile : globalData; }

// Without a clock in services_ it dereferences profile(), so callers check that for null first.
Clock& PhysicalManage::clock() const { return services_.clock ? *services_.clock : profile()->clock(); }

Scheduler* PhysicalManage::scheduler() const {
    if (services_.scheduler) return services_.scheduler;
    Director* director = Director::current();
    return director ? &director->getScheduler() : nullptr;
}

net::NetContext& PhysicalManage::context() const {
    return services_.context ? *services_.context : net::processNetContext();
}

void PhysicalManage::runPhysicalSchedule() {
    if (!profile()) return;
    lastTime_ = clock().nowSeconds();
    Scheduler* timers = scheduler();
    if (!timers) return;
    // A timer of no node: it keeps running across scene changes until it is stopped.
    timers->schedule([this](float) { tick(); }, nullptr, kTickSeconds, Scheduler::kRepeatForever, kTickSeconds,
                     kTimerKey);
    running_ = true;
}

void PhysicalManage::stopPhysicalSchedule() {
    if (!running_) return;
    // The key and the null target must match those given to schedule().
    if (Scheduler* timers = scheduler()) timers->unschedule(kTimerKey, nullptr);
    running_ = false;
}

void PhysicalManage::setPhyTime(double seconds) { g_phyTime = std::clamp(seconds, 0.0, kSecondsPerPoint); }

void PhysicalManage::tick() {
    GlobalData* data = profile();
    if (!data || data->getPlayerAP() >= MAX_PHYSIAL_ADD_COUNT) return;
    const int64_t now = clock().nowSeconds();
    // A clock set back counts as no time passing: the countdown never grows.
    g_phyTime -= static_cast<double>(std::max<int64_t>(now - lastTime_, 0));
    lastTime_ = now;
    if (g_phyTime > 0) return;
    // The countdown restarts in full, and one tick adds one point at most: with 3 seconds left and
    // 5 passed, g_phyTime falls to -2 and a single point is added.
    g_phyTime = kSecondsPerPoint;
    data->savePlayerAP(std::min(data->getPlayerAP() + 1, MAX_PHYSIAL_ADD_COUNT));
    startGetPhy();
}

void PhysicalManage::onRefreshFailed(AnswerOwner owner, std::function<void()> handler) {
    failureOwner_ = std::move(owner);
    failureHandler_ = std::move(handler);
}

void PhysicalManage::startGetPhy() {
    // The handler is taken at sending time: a failure belongs to the screen that was
    // shown then, and only while it still is.
    AnswerOwner owner = failureOwner_;
    std::function<void()> handler = failureHandler_;
    // The callback holds copies and no this, so a late answer does not depend on this object still
    // existing.
    HttpRequest::create(context())->startGetUserInfoRequest([owner, handler](const HttpResult& result) {
        if (result.result == HTTP_REQUEST_SUCCESS) return;
        if (!handler || !owner.bound() || !owner.present()) {
            log::info("PhysicalManage: the stamina refresh failed away from the hub; dropped");
            return;
        }
        handler();
    });
}

// 125 seconds give "02:05"; negative times show as "00:00", and minutes run past 59, so 3600 gives
// "60:00".
std::string PhysicalManage::countdownText(double seconds) {
    const int64_t whole = std::max<int64_t>(getIntPart(seconds), 0);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(whole / kSecondsPerMinute),
                  static_cast<long long>(whole % kSecondsPerMinute));
    return text;
}

}  // namespace velmora::hub
