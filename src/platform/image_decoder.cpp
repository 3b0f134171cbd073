#include "platform/image_decoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>


namespace velmora {
namespace {
// Two are enough to keep ahead of start-up on the two-core machines we aim at, and each
// worker holds a picture or two in memory while it decodes.
constexpr unsigned kMaxWorkers = 2;
}  // namespace

bool isSurfaceOpaque(SDL_Surface* surface) {
    if (surface == nullptr) return false;
    if (surface->format->Amask == 0) return true;
    // Both keep alpha in the top byte of each pixel.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_ABGR8888)
        return false;
    SDL_LockSurface(surface);
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

SDL_Surface* ImageDecoder::decode(const std::string& path, bool& opaque) {
    opaque = false;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* argb = loaded;
    // A picture with alpha as the PNG reader gives it (RGBA bytes) is kept as it is: the
    // renderer turns it into its texture's order while copying it in, instead of a second
    // full copy here (a sheet is up to 14 MiB).
    const Uint32 format = loaded->format->format;
    // An opaque picture (RGB bytes) is kept as well: three bytes a pixel until then.
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888 && format != SDL_PIXELFORMAT_RGB24 &&
        format != SDL_PIXELFORMAT_BGR24) {
        argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (argb == nullptr) return nullptr;
    }
    opaque = isSurfaceOpaque(argb);
    return argb;
}

void ImageDecoder::workThenCleanUp() {
    work();
    // An unreadable picture leaves SDL's error text in this thread's storage, which SDL
    // frees by itself only for threads it made.
    SDL_TLSCleanup();
}

ImageDecoder::ImageDecoder(unsigned workers) {
    // The PNG reader is set up here, once, before any worker may use it.
    IMG_Init(IMG_INIT_PNG);
    if (workers == 0) workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { workThenCleanUp(); });
}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // What nobody has started on is not decoded any more.
        for (auto& job : queue_) job->state = DecodeJob::State::Done;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

std::shared_ptr<DecodeJob> ImageDecoder::enqueue(const std::string& path) {
    auto job = std::make_shared<DecodeJob>();
    job->path = path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void ImageDecoder::work() {
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            if (job->state != DecodeJob::State::Queued) continue;  // the main thread took it
            job->state = DecodeJob::State::Decoding;
        }
        bool opaque = false;
        SDL_Surface* surface = decode(job->path, opaque);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->state = DecodeJob::State::Done;
            if (job->abandoned) {
                if (surface != nullptr) SDL_FreeSurface(surface);
            } else {
                job->surface = surface;
                job->opaque = opaque;
            }
        }
        done_.notify_all();
    }
}

SDL_Surface* ImageDecoder::take(const std::shared_ptr<DecodeJob>& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (job->state == DecodeJob::State::Queued) {
        // Needed now and not started: decode it here rather than wait in line.
        job->state = DecodeJob::State::Decoding;
        lock.unlock();
        bool opaque = false;
        SDL_Surface* surface = decode(job->path, opaque);
        lock.lock();
        job->state = DecodeJob::State::Done;
        job->opaque = opaque;
        job->surface = nullptr;
        return surface;
    }
    done_.wait(lock, [&] { return job->state == DecodeJob::State::Done; });
    SDL_Surface* surface = job->surface;
    job->surface = nullptr;
    return surface;
}

void ImageDecoder::abandon(const std::shared_ptr<DecodeJob>& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    job->abandoned = true;
    if (job->state == DecodeJob::State::Queued) job->state = DecodeJob::State::Done;
    if (job->surface != nullptr) {
        SDL_FreeSurface(job->surface);
        job->surface = nullptr;
    }
}

}  // namespace velmora
