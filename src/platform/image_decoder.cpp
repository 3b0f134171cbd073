/*
 * Decodes PNG pictures on worker threads that take jobs from a first-in, first-out queue. enqueue
 * returns a shared job; finish waits for it, take also hands over its surface, and abandon cancels
 * it. A job's state changes under mutex_, and whoever moves it from Queued to Decoding runs it, so
 * the decoding itself needs no lock. wake_ announces work or shutdown, done_ finished jobs.
 */
#include "platform/image_decoder.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace velmora {
namespace {
// Two are enough to keep ahead of start-up on the two-core machines we aim at.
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
        // The pitch is in bytes and may exceed four times the width, so rows are stepped through a
        // byte pointer.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // A pixel of 0x80ffffff gives 0x80 here, and that one pixel settles the answer for the
            // picture.
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

void ImageDecoder::run(DecodeJob& job) {
    // With a target the pixels go straight into the caller's memory and the job gets no surface,
    // so that memory must outlive the decoding.
    if (job.target.pixels != nullptr) {
        const PngDecodeResult result = decodePng(job.path, job.target, job.areas, &job.abandoned);
        job.ok = result.ok;
        job.opaque = result.opaque;
        return;
    }
    int width = 0, height = 0;
    if (!readPngSize(job.path, width, height)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    const PngDecodeResult result = decodePng(job.path, {surface->pixels, surface->pitch, width, height}, {},
                                             &job.abandoned);
    if (!result.ok) {
        SDL_FreeSurface(surface);
        return;
    }
    // The surface reaches the job only after a full decode; a partly filled one was freed above.
    job.surface = surface;
    job.ok = true;
    job.opaque = result.opaque;
}

void ImageDecoder::workThenCleanUp() {
    work();
    // An unreadable picture leaves SDL's error text in this thread's storage, which SDL
    // frees by itself only for threads it made.
    SDL_TLSCleanup();
}

ImageDecoder::ImageDecoder(unsigned workers) {
    // hardware_concurrency may return 0 when the count is unknown, and the clamp makes that 1;
    // eight cores give 2.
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
    // All workers must wake to see stopping_. The joins then wait for decodes already running.
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

std::shared_ptr<DecodeJob> ImageDecoder::enqueue(const std::string& path) { return enqueue(path, {}, {}); }

std::shared_ptr<DecodeJob> ImageDecoder::enqueue(const std::string& path, const PixelTarget& target,
                                                 std::vector<SDL_Rect> areas) {
    auto job = std::make_shared<DecodeJob>();
    job->path = path;
    job->target = target;
    job->areas = std::move(areas);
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
            // finish and abandon change the state but leave the entry in the queue, so a worker
            // may meet a job that is no longer its own.
            if (job->state != DecodeJob::State::Queued) continue;  // taken or dropped meanwhile
            job->state = DecodeJob::State::Decoding;
        }
        // Run without the lock, so other threads can add or claim jobs during a long decode.
        run(*job);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->state = DecodeJob::State::Done;
            if (job->abandoned && job->surface != nullptr) {
                SDL_FreeSurface(job->surface);
                // The worker and abandon both look for a leftover surface under the lock; clearing
                // the pointer keeps the second from freeing it again.
                job->surface = nullptr;
            }
        }
        // Waiters for different jobs share this condition, so all are woken and each checks its
        // own job.
        done_.notify_all();
    }
}

bool ImageDecoder::finish(const std::shared_ptr<DecodeJob>& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (job->state == DecodeJob::State::Queued) {
        // Needed now and not started: decode it here rather than wait in line.
        job->state = DecodeJob::State::Decoding;
        lock.unlock();
        run(*job);
        lock.lock();
        job->state = DecodeJob::State::Done;
        done_.notify_all();
        return job->ok;
    }
    // Reached when another thread is decoding the job or it is already done; in the second case
    // the wait returns at once.
    done_.wait(lock, [&] { return job->state == DecodeJob::State::Done; });
    return job->ok;
}

SDL_Surface* ImageDecoder::take(const std::shared_ptr<DecodeJob>& job) {
    finish(job);
    std::lock_guard<std::mutex> lock(mutex_);
    SDL_Surface* surface = job->surface;
    // The caller now owns the surface, and a second take returns null, as does one for a job with
    // its own target.
    job->surface = nullptr;
    return surface;
}

void ImageDecoder::abandon(const std::shared_ptr<DecodeJob>& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    job->abandoned = true;
    // The queue entry stays behind, and a worker skips it by its state.
    if (job->state == DecodeJob::State::Queued) job->state = DecodeJob::State::Done;
    // A worker writing into the target stops at its next row; the target is freed after.
    done_.wait(lock, [&] { return job->state == DecodeJob::State::Done; });
    if (job->surface != nullptr) {
        SDL_FreeSurface(job->surface);
        job->surface = nullptr;
    }
}

}  // namespace velmora
