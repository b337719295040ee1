#pragma once
// One job at a time on a thread of its own, kept for the object's life: the frame hands it work that needs
// nothing the calling thread touches meanwhile, and waits for it before using what it made. The same thread
// runs every job, so libraries that want to be used from one thread (SDL's software renderer, SDL_ttf) are.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace citydrive {

class WorkerThread {
  public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Starts `job`; a job started before must have been waited for.
    void Start(std::function<void()> job);
    /// Waits until the started job (if any) is done; rethrows what it threw.
    void Wait();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false, stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  ///< last, so it starts after the state it reads is made; none without threads
};

}  // namespace citydrive
