#pragma once
// Decodes picture files on worker threads, so the sprite sheets of a new screen decode side
// by side while the main thread goes on. A picture asked for before its worker got to it is
// decoded on the asking thread at once; one being decoded is waited for. A job decodes
// straight into the memory it is handed (a texture's, locked by the main thread), so the
// picture exists once; without such memory it decodes into an ARGB8888 surface of its own.
#include <SDL2/SDL_rect.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/png_file.h"

struct SDL_Surface;

namespace velmora {

// One file's decoding. Shared by the queue, the worker and the texture waiting for it.
struct DecodeJob {
    enum class State { Queued, Decoding, Done };
    std::string path;
    PixelTarget target;              // no pixels: into a surface of the job's own
    std::vector<SDL_Rect> areas;     // the parts wanted; empty: all of it
    State state = State::Queued;
    SDL_Surface* surface = nullptr;  // the job's own surface, once decoded
    bool ok = false;                 // decoded (false for an unreadable file)
    bool opaque = false;             // every pixel fully opaque (known only when all was decoded)
    std::atomic<bool> abandoned{false};  // nobody wants the result any more
};

class ImageDecoder {
public:
    // workers = 0: as many as the machine has cores, at most two.
    explicit ImageDecoder(unsigned workers = 0);
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Into a surface of the job's own.
    std::shared_ptr<DecodeJob> enqueue(const std::string& path);
    // Into target (the picture's size, zero where nothing is written), only the areas
    // given (empty: all of it). target must stay valid until the job is finished or
    // abandoned.
    std::shared_ptr<DecodeJob> enqueue(const std::string& path, const PixelTarget& target,
                                       std::vector<SDL_Rect> areas);
    // Waits for the job, decoding it here if no worker has started on it; whether its
    // pixels are there.
    bool finish(const std::shared_ptr<DecodeJob>& job);
    // finish, then the job's own surface (the caller's from now on), or nullptr.
    SDL_Surface* take(const std::shared_ptr<DecodeJob>& job);
    // The result is no longer wanted (its texture goes): a queued job never starts, one
    // under way stops at its next row and is waited for, so its target may be freed
    // right after; a surface decoded already is freed.
    void abandon(const std::shared_ptr<DecodeJob>& job);

private:
    static void run(DecodeJob& job);
    void workThenCleanUp();
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;  // work queued, or stopping
    std::condition_variable done_;  // a job finished
    std::deque<std::shared_ptr<DecodeJob>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

// Whether every pixel of an ARGB8888 or ABGR8888 surface has full alpha (true for a
// surface without alpha).
bool isSurfaceOpaque(SDL_Surface* surface);

}  // namespace velmora
