#pragma once
// Decodes picture files on worker threads, so the sprite sheets of start-up decode side by
// side while the main thread goes on. A picture asked for before its worker got to it is
// decoded on the asking thread at once; one being decoded is waited for. Surfaces only
// (ARGB8888, or as the PNG reader gives them: ABGR8888 with alpha, RGB24 without):
// textures are made on the main thread by the renderer.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace velmora {

// One file's decoding. Shared by the queue, the worker and the texture waiting for it.
struct DecodeJob {
    enum class State { Queued, Decoding, Done };
    std::string path;
    State state = State::Queued;
    SDL_Surface* surface = nullptr;  // nullptr when done and unreadable
    bool opaque = false;             // every pixel fully opaque
    bool abandoned = false;          // nobody wants the result any more
};

class ImageDecoder {
public:
    // workers = 0: as many as the machine has cores, at most two.
    explicit ImageDecoder(unsigned workers = 0);
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    std::shared_ptr<DecodeJob> enqueue(const std::string& path);
    // The decoded surface (the caller owns it from now on), or nullptr when the file
    // could not be read. Decodes here if no worker has started on it yet.
    SDL_Surface* take(const std::shared_ptr<DecodeJob>& job);
    // The result is no longer wanted (its texture went); frees it once decoded.
    void abandon(const std::shared_ptr<DecodeJob>& job);

    // Decodes a file on this thread: the surface (ARGB) and whether it is opaque.
    static SDL_Surface* decode(const std::string& path, bool& opaque);

private:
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
