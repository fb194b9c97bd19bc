// The lock layer of the analyses' threads: a mutex held for exactly one scope, the same mutex let go
// for a stretch inside that scope, and a wait on a condition variable until what the waiter needs
// holds, with or without a bound on how long one wait may sleep. Every lock and unlock of the program's
// threads goes through these, so no path, an early return or a break included, can leave the mutex held.
#pragma once

#include <pthread.h>
#include <sys/time.h>

#include <ctime>

// Holds the mutex from its construction to the end of its scope.
class MutexGuard {
  public:
    explicit MutexGuard(pthread_mutex_t& mutex) : mutex_(mutex) { pthread_mutex_lock(&mutex_); }
    ~MutexGuard() { pthread_mutex_unlock(&mutex_); }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

    pthread_mutex_t& mutex() const { return mutex_; }

  private:
    pthread_mutex_t& mutex_;
};

// Lets go of a guard's mutex for its own scope and takes it back at the end: the work between, a
// build's evaluation or a pair's battles, runs while the other threads go on.
class MutexUnguard {
  public:
    explicit MutexUnguard(MutexGuard& held) : mutex_(held.mutex()) { pthread_mutex_unlock(&mutex_); }
    ~MutexUnguard() { pthread_mutex_lock(&mutex_); }
    MutexUnguard(const MutexUnguard&) = delete;
    MutexUnguard& operator=(const MutexUnguard&) = delete;

  private:
    pthread_mutex_t& mutex_;
};

// One wait on the condition variable, the guard's mutex let go while it sleeps and held again on
// return. The caller tests its own condition again afterwards: a wake-up promises nothing.
inline void waitOnce(pthread_cond_t& cond, MutexGuard& held) {
    pthread_cond_wait(&cond, &held.mutex());
}

// Waits on the condition variable until done() holds; done() is tested with the mutex held, first
// before any wait and again after every wake-up.
template <class Done>
void waitUntil(pthread_cond_t& cond, MutexGuard& held, Done done) {
    while (!done()) waitOnce(cond, held);
}

// The moment `periodMs` milliseconds after `now`, as a timed wait takes it: nanoseconds below a second.
inline timespec deadlineAfter(const timeval& now, int periodMs) {
    const long long nanos = now.tv_usec * 1000LL + periodMs * 1000000LL;
    timespec deadline;
    deadline.tv_sec = static_cast<time_t>(now.tv_sec + nanos / 1000000000LL);
    deadline.tv_nsec = static_cast<long>(nanos % 1000000000LL);
    return deadline;
}

// One wait as waitOnce, but for at most `periodMs` milliseconds when nobody signals. The deadline is on
// the wall clock, the clock the condition variable measures by on Linux and on Windows alike; a clock
// set back meanwhile only makes this one wait longer, until the next signal.
inline void waitOnceAtMost(pthread_cond_t& cond, MutexGuard& held, int periodMs) {
    timeval now;
    gettimeofday(&now, nullptr);
    const timespec deadline = deadlineAfter(now, periodMs);
    pthread_cond_timedwait(&cond, &held.mutex(), &deadline);
}

// Waits as waitUntil, but tests done() again at least every `periodMs` milliseconds even when nobody
// signals: for a condition that a signal handler can change, since a handler may not signal.
template <class Done>
void waitUntilPolling(pthread_cond_t& cond, MutexGuard& held, int periodMs, Done done) {
    while (!done()) waitOnceAtMost(cond, held, periodMs);
}
