#include "shell/game_runtime.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "battle/game_scene.h"
#include "engine/director.h"
#include "engine/frame_loop.h"
#include "engine/resource_root.h"
#include "engine/scene.h"
#include "dialogs/toast.h"
#include "host/data_point.h"
#include "net/net_context.h"
#include "net/service_urls.h"
#include "platform/controls_file.h"
#include "platform/curl_library.h"
#include "platform/file_aside.h"
#include "platform/headless_renderer.h"
#include "platform/input_mapper.h"
#include "platform/log.h"
#include "platform/mixer_library.h"
#include "platform/null_renderer.h"
#include "platform/sdl_window.h"
#include "platform/ttf_library.h"
#include "server/game_server.h"
#include "server/microhttpd_library.h"
#include "shell/command_line.h"
#include "scenes/scene_flow.h"
#include "shell/game_service_clock.h"
#include "shell/main_scene.h"
#include "shell/replay_header.h"
#include "shell/script_keys.h"
#include "shell/splash_scene.h"
#include "shell/str_res.h"

namespace velmora::shell {
namespace {

namespace fs = std::filesystem;

// Analytics event 1: the application has started.
constexpr int32_t kAnalyticsAppStarted = 1;
// One client talks to the embedded service; a few workers are plenty.
constexpr std::size_t kEmbeddedServerThreads = 4;
constexpr const char* kEmbeddedServerDb = "service.sqlite";
constexpr int kMachineFailureExitCode = 1;
// The notice that saved progress could not be read.
constexpr float kNoticeFontSize = 40;
constexpr float kNoticeSeconds = 4;

}  // namespace

GameRuntime::GameRuntime(LaunchOptions options, RuntimeOverrides overrides)
    : options_(std::move(options)), overrides_(overrides) {}

GameRuntime::~GameRuntime() {
    recorder_.finish(gameTime_);
    // The scenes go first (they use the profile), then the run's objects, then the machine.
    director_.reset();
    objects_.clear();
    loop_.reset();
    // Idle keep-alive connections would hold the embedded service's workers until they time out.
    if (services_) services_->http().closeIdleConnections();
    if (server_) server_->stop();
    server_.reset();
    if (!serverScratchDir_.empty()) {
        std::error_code ec;
        fs::remove_all(serverScratchDir_, ec);
    }
    window_.reset();
    offscreen_.reset();
    mapper_.reset();
    // The client must not reach for this run's transport once it is gone.
    if (services_ && net::processNetContext().transport == &services_->http())
        net::processNetContext().transport = nullptr;
    services_.reset();
    if (sdlStarted_) SDL_Quit();
}

bool GameRuntime::init(std::string& error) {
    // Until the machine itself fails, a failure is a refused option or script.
    initExitCode_ = kUsageExitCode;
    // A recording's header sets the run up as it was recorded, so it comes before anything
    // that reads the seed, the clock or the frame size.
    if (!options_.scriptPath.empty()) {
        ScriptParseResult parsed = loadScriptFile(options_.scriptPath);
        if (!parsed.ok) {
            error = "velmora: " + parsed.error;
            return false;
        }
        if (!applyReplayHeader(parsed.options, options_.scriptPath, options_, error)) {
            error = "velmora: " + error;
            return false;
        }
        script_ = std::make_unique<ScriptPlayer>(std::move(parsed.steps));
    }
    // The embedded service's HTTP library (with its TLS stack) opens beside SDL's start.
    if (options_.serverUrl.empty() && overrides_.embeddedServer) server::MicrohttpdLibrary::shared().loadInBackground();
    if (!startSdl(error)) {
        initExitCode_ = kMachineFailureExitCode;
        return false;
    }
    // The services (profile, clock, log file) and the embedded game service start on a
    // thread of their own while this one opens the window: neither needs the other, and
    // both take a while. (SDL's own start, which sets the locale for a moment, is done.)
    // The rest of the set-up needs only the services; the game service is waited for last.
    std::string servicesError, serverError;
    std::promise<void> servicesMade;
    std::future<void> servicesReady = servicesMade.get_future();
    std::future<void> background = std::async(std::launch::async, [&] {
        {
            // Told however the services' start ends, an exception included.
            struct Told {
                std::promise<void>& made;
                ~Told() { made.set_value(); }
            } told{servicesMade};
            services_ = RuntimeServices::create(options_, overrides_.services, servicesError);
        }
        if (services_) startEmbeddedServer(serverError);
    });
    std::string videoError;
    const bool videoReady = initVideo(videoError);
    servicesReady.wait();
    if (!services_) {
        background.get();  // an exception thrown there goes on from here
        error = servicesError;
        return false;
    }
    // From here each way out waits for the game service's start (the future's own end).
    resources::setRoot(services_->resRoot());
    if (!options_.screenshotDir.empty()) {
        std::error_code ec;
        fs::create_directories(options_.screenshotDir, ec);
        if (!fs::is_directory(options_.screenshotDir, ec)) {
            error = "velmora: bad value '" + options_.screenshotDir + "' for '--screenshot-dir': not a folder";
            return false;
        }
    }
    initExitCode_ = kMachineFailureExitCode;
    if (!videoReady) {
        error = videoError;
        return false;
    }
    mapper_ = std::make_unique<InputMapper>();
    mapper_->setFrameSize(options_.width, options_.height);
    if (services_->dataFolder())
        mapper_->setBindings(loadControlsFile((services_->dataFolder()->root() / kControlsFileName).string()));
    // The window's first picture may still be on its way (SdlWindow): the first frame waits.
    director_ = std::make_unique<Director>(window_ ? window_->rendererForSetUp() : *offscreen_);
    // The first screen's picture decodes from now on, beside the game service's start.
    SplashScene::prefetchBeforeSplash(services_->store(), options_);
    if (!options_.recordPath.empty() && !openRecording()) {
        initExitCode_ = kUsageExitCode;
        error = "velmora: bad value '" + options_.recordPath + "' for '--record': the file cannot be written";
        return false;
    }
    loop_ = std::make_unique<FrameLoop>([this](double dt) { tick(dt); });
    if (options_.fixedDt) loop_->setFixedDt(*options_.fixedDt);

    // The battle's scene, for the hub's start button and the battle's own restart, and the
    // hub's, for the way back from a battle.
    setGameSceneFactory([] { return battle::GameScene::createScene(); });
    setMainSceneFactory([] { return MainScene::createScene(); });
    net::processNetContext().transport = &services_->http();
    background.get();  // an exception thrown there goes on from here
    if (!serverError.empty()) {
        error = serverError;
        return false;
    }
    net::applyLaunchUrls(options_.serverUrl, options_.updateServerUrl, embeddedServerUrl());
    progressLostNotice_ = progressLostNotice_ || services_->profileMovedAside();
    initExitCode_ = 0;
    return true;
}

bool GameRuntime::openRecording() {
    ReplaySettings settings;
    settings.seed = services_->seed();
    // The services follow the game's time whenever a run is recorded.
    settings.startTime = services_->clockStart().value_or(services_->clock().nowSeconds());
    // A live run ticks in steps of exactly 1/60 s; its replay must add up the same steps.
    settings.fixedDt = options_.fixedDt.value_or(FrameLoop::kTickSeconds);
    const Renderer& frame = window_ ? window_->renderer() : *offscreen_;
    settings.width = frame.outputWidth() > 0 ? frame.outputWidth() : options_.width;
    settings.height = frame.outputHeight() > 0 ? frame.outputHeight() : options_.height;
    settings.battleLevel = options_.battleLevel;
    settings.planeKind = options_.planeKind;
    settings.subweaponKind = options_.subweaponKind;
    return recorder_.open(options_.recordPath, replayHeaderLines(settings));
}

bool GameRuntime::startSdl(std::string& error) {
    // Events come first: a headless run still hears Ctrl+C as a quit. Game controllers
    // start after the first picture (startControllers).
    Uint32 systems = SDL_INIT_EVENTS;
    if (!options_.headless) systems |= SDL_INIT_VIDEO;
    if (!options_.headless) SdlWindow::prepareVideoStart();
    if (SDL_Init(systems) != 0) {
        error = std::string("velmora: SDL cannot start: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    return true;
}

bool GameRuntime::initVideo(std::string& error) {
    if (options_.headless) {
        if (overrides_.drawPixels) {
            offscreen_ = HeadlessRenderer::create(options_.width, options_.height);
            if (!offscreen_) {
                error = "velmora: the offscreen surface cannot be made: " + std::string(SDL_GetError());
                return false;
            }
        } else {
            offscreen_ = std::make_unique<NullRenderer>(options_.width, options_.height);
        }
        return true;
    }
    WindowOptions w;
    w.title = STR_APP_NAME;
    w.width = options_.width;
    w.height = options_.height;
    w.fullscreen = options_.windowMode == WindowMode::Fullscreen;
    w.renderer = options_.renderer;
    window_ = SdlWindow::create(w);
    if (!window_) {
        error = std::string("velmora: no window can be opened (") + SDL_GetError() + "); try --headless";
        return false;
    }
    return true;
}

bool GameRuntime::startEmbeddedServer(std::string& error) {
    if (options_.serverUrl.empty() && overrides_.embeddedServer) {
        std::string folder;
        if (services_->dataFolder()) {
            folder = services_->dataFolder()->root().string();
        } else {
            // No data folder (a test's memory store): the service keeps its accounts in a
            // folder of its own for this run only.
            static int runs = 0;
            serverScratchDir_ = (fs::temp_directory_path() /
                                 ("velmora-service-" + std::to_string(::getpid()) + "-" + std::to_string(++runs)))
                                    .string();
            std::error_code ec;
            fs::create_directories(serverScratchDir_, ec);
            fs::permissions(serverScratchDir_, fs::perms::owner_all, ec);
            folder = serverScratchDir_;
        }
        server::ServerConfig config;
        config.dbPath = (fs::path(folder) / kEmbeddedServerDb).string();
        config.threads = kEmbeddedServerThreads;
        // The service keeps the game's time: a chosen start or fixed steps reach it too.
        config.clock = std::make_shared<GameServiceClock>(services_->clock());
        // The player of the embedded service is alone with it: a payment the host reports
        // is credited as the game has always done.
        config.acceptUnverifiedPayments = true;
        server_ = std::make_unique<server::GameServer>();
        bool started = server_->start(config);
        if (!started && server_->databaseDamaged()) {
            // Like the profile, a damaged service database is kept for a look and play
            // goes on with a fresh one; the player is told the saved progress is gone.
            const std::string aside = moveFileAside(config.dbPath);
            if (aside.empty()) {
                error = "velmora: the embedded game service cannot start: " + server_->lastError() +
                        "; it cannot be moved aside either";
                return false;
            }
            log::error("game service database " + config.dbPath + " is damaged; kept as " + aside +
                       ", starting with a fresh one");
            progressLostNotice_ = true;
            started = server_->start(config);
        }
        if (!started) {
            error = "velmora: the embedded game service cannot start: " + server_->lastError();
            return false;
        }
        log::info("game service embedded at " + server_->baseUrl());
    }
    return true;
}

std::string GameRuntime::embeddedServerUrl() const { return server_ ? server_->baseUrl() : std::string(); }

void GameRuntime::start() {
    objects_.clear();
    try {
        SplashContext context{services_->store(), services_->clock(), services_->random(), services_->host(),
                              services_->audio(), objects_, options_};
        auto splash = SplashScene::create(context);
        DataPoint(services_->host()).uploadAnalysisOnePara(kAnalyticsAppStarted);
        director_->runWithScene(splash);
    } catch (const std::exception& e) {
        log::error(std::string("start-up failed: ") + e.what());
    } catch (...) {
        log::error("start-up failed");
    }
}

void GameRuntime::showPendingNotice() {
    // On the first screen after the splash, above everything on it.
    const auto& scene = director_->getRunningScene();
    if (!scene || director_->hasPendingScene() || dynamic_cast<SplashScene*>(scene.get()) != nullptr) return;
    progressLostNotice_ = false;
    progressLostNoticeGiven_ = true;
    scene->addChild(Toast::createToast(STR_SAVED_PROGRESS_UNREADABLE, kNoticeFontSize, kNoticeSeconds),
                    Toast::kTopmostZOrder);
}

void GameRuntime::tick(double dt) {
    // Steps due by now arrive before the tick, where a player's input of this moment would
    // have arrived (between frames), so a recording replays tick for tick.
    if (script_) script_->advanceTo(gameTime_, *this);
    gameTime_ += dt;
    services_->setGameTime(gameTime_);
    director_->step(static_cast<float>(dt));
    if (progressLostNotice_) showPendingNotice();
    services_->http().poll();
    services_->host().poll();
    if (director_->isEnding()) quit_ = true;
}

int GameRuntime::frame(double realSeconds) {
    if (frames_ == 0 && window_) window_->waitForFirstPicture();
    pollInput();
    // The frame after the first picture runs a tick whatever the clock says, so the
    // splash's loading starts at once instead of waiting out the rest of a refresh.
    if (frames_ == 1) realSeconds = std::max(realSeconds, FrameLoop::kTickSeconds);
    int ticks = loop_->frame(realSeconds);
    // A window shows every frame; offscreen pictures are only drawn for screenshots.
    if (window_) director_->render();
    ++frames_;
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - madeAt_).count();
        log::info("first frame " + std::to_string(static_cast<int>(ms + 0.5)) + " ms after start");
        // The network, font and mixer libraries are opened beside the first screen's
        // loading, once the window shows something: opened before, they slow the start
        // down (one loader, one lock). The first request, text and sound wait for them if
        // needed.
        CurlLibrary::shared().loadInBackground();
        TtfLibrary::shared().loadInBackground();
        if (!options_.mute && (!options_.headless || options_.headlessSound))
            MixerLibrary::shared().loadInBackground();
    } else if (frames_ == kControllersStartFrame && window_) {
        startControllers();
    }
    return ticks;
}

void GameRuntime::startControllers() {
    // Scanning the machine's input devices takes a while and no controller is needed for
    // the first picture. Controllers already plugged in arrive as plugged in now.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::warn(std::string("no game controllers: ") + SDL_GetError());
}

void GameRuntime::pollInput() {
    SDL_Event event;
    std::vector<InputEvent> mapped;
    while (SDL_PollEvent(&event)) {
        mapped.clear();
        mapper_->map(event, mapped);
        for (const InputEvent& e : mapped) handleInput(e);
    }
}

void GameRuntime::handleInput(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Quit: quit_ = true; return;
        case InputEvent::Kind::ToggleFullscreen:
            if (window_) window_->toggleFullscreen();
            return;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            recorder_.key(gameTime_, scriptKeyOf(e.key), e.kind == InputEvent::Kind::KeyDown);
            break;
        case InputEvent::Kind::Resized: {
            // Pixels, not window points: what the frame really became.
            const Renderer& frame = window_ ? window_->renderer() : *offscreen_;
            const int w = frame.outputWidth() > 0 ? frame.outputWidth() : e.width;
            const int h = frame.outputHeight() > 0 ? frame.outputHeight() : e.height;
            recorder_.resize(gameTime_, w, h);
            break;
        }
        case InputEvent::Kind::TouchDown:
        case InputEvent::Kind::TouchMove:
        case InputEvent::Kind::TouchUp: {
            Vec2 p = director_->resolution().frameFractionToDesign(e.x, e.y);
            ScriptAction phase = e.kind == InputEvent::Kind::TouchDown ? ScriptAction::TouchDown
                                 : e.kind == InputEvent::Kind::TouchMove ? ScriptAction::TouchMove
                                                                         : ScriptAction::TouchUp;
            recorder_.touch(gameTime_, phase, p.x, p.y);
            break;
        }
        default: break;
    }
    director_->handleInput(e);
}

bool GameRuntime::scriptTimeIsUp() const {
    if (!script_) return false;
    if (script_->quitReached()) return true;
    return options_.headless && script_->finished() && gameTime_ >= script_->lastStepTime() + kScriptTailSeconds;
}

int GameRuntime::run() {
    using Steady = std::chrono::steady_clock;
    const auto framePeriod = std::chrono::microseconds(1000000 / kHeadlessFramesPerSecond);
    auto last = Steady::now();
    while (!quit_ && !scriptTimeIsUp()) {
        auto now = Steady::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        frame(elapsed);
        if (!window_ && options_.fixedDt) settleRequests();
        // A window waits for vsync; a headless run in real time must not spin the core,
        // and one in fixed steps runs as fast as it can.
        if (!window_ && !options_.fixedDt) std::this_thread::sleep_until(now + framePeriod);
    }
    double seconds = std::chrono::duration<double>(Steady::now() - madeAt_).count();
    log::info("run ended: " + std::to_string(frames_) + " frames (" + std::to_string(director_->getFramesDrawn()) +
              " drawn), " + std::to_string(loop_->ticks()) + " ticks, " +
              std::to_string(static_cast<int>(gameTime_ * 1000 + 0.5)) + " ms of game time in " +
              std::to_string(static_cast<int>(seconds * 1000 + 0.5)) + " ms");
    if (screenshotFailed_) {
        log::error("a screenshot of the script could not be saved");
        return 1;
    }
    return 0;
}

void GameRuntime::settleRequests() {
    // Fixed steps race far ahead of the wall clock, so an answer would land after however
    // many ticks this machine happened to need, and the same script would meet another
    // screen on every run. Here the network takes no game time: before the next tick each
    // open request has its answer (or has failed on its own time-outs), and so have the
    // requests those answers send.
    using Steady = std::chrono::steady_clock;
    constexpr int kWaitSliceMs = 50;
    HttpTransport& http = services_->http();
    const auto giveUp = Steady::now() + std::chrono::milliseconds(kSettleLimitMs);
    while (http.pending() > 0 && Steady::now() < giveUp) {
        http.waitForActivity(kWaitSliceMs);
        http.poll();
        services_->host().poll();
    }
}

void GameRuntime::sendKey(KeyCode key, bool pressed) {
    recorder_.key(gameTime_, scriptKeyOf(key), pressed);
    director_->dispatchKey(key, pressed);
}

void GameRuntime::sendTouch(TouchPhase phase, Vec2 p) {
    ScriptAction a = phase == TouchPhase::Began   ? ScriptAction::TouchDown
                     : phase == TouchPhase::Moved ? ScriptAction::TouchMove
                                                  : ScriptAction::TouchUp;
    recorder_.touch(gameTime_, a, p.x, p.y);
    director_->dispatchTouch(phase, 0, p);
}

std::string GameRuntime::screenshotPath(const std::string& name) const {
    fs::path dir = options_.screenshotDir.empty() ? fs::path(".") : fs::path(options_.screenshotDir);
    return (dir / (name + ".png")).string();
}

bool GameRuntime::saveScreenshot(const std::string& name) {
    std::string path = screenshotPath(name);
    bool ok = director_->saveScreenshot(path);
    if (ok) log::info("screenshot " + path);
    return ok;
}

void GameRuntime::resizeFrame(int width, int height) {
    if (window_) {
        // The window manager answers with a size event, which the next frame delivers.
        window_->setSize(width, height);
        return;
    }
    if (!offscreen_->resizeOutput(width, height)) return;
    // Mouse positions of a headless run are fractions of this frame.
    mapper_->setFrameSize(width, height);
    InputEvent e;
    e.kind = InputEvent::Kind::Resized;
    e.width = width;
    e.height = height;
    handleInput(e);
}

void GameRuntime::scriptKey(ScriptKey key, bool pressed) { sendKey(keyOfScriptKey(key), pressed); }

void GameRuntime::scriptTouch(ScriptAction phase, double x, double y) {
    TouchPhase p = phase == ScriptAction::TouchDown   ? TouchPhase::Began
                   : phase == ScriptAction::TouchMove ? TouchPhase::Moved
                                                      : TouchPhase::Ended;
    sendTouch(p, Vec2(static_cast<float>(x), static_cast<float>(y)));
}

bool GameRuntime::scriptScreenshot(const std::string& name) {
    bool ok = saveScreenshot(name);
    if (!ok) screenshotFailed_ = true;
    return ok;
}

}  // namespace velmora::shell
