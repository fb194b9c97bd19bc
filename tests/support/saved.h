// Test helpers: a global saved when a test changes it and put back when the test ends.
#pragma once

#include <algorithm>
#include <cstddef>

// One global, saved when this is made and put back when it goes.
template <typename T>
class Saved {
  public:
    explicit Saved(T& global) : global_(global), value_(global) {}
    ~Saved() { global_ = value_; }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

  private:
    T& global_;
    T value_;
};

template <typename T, size_t N>
class Saved<T[N]> {
  public:
    explicit Saved(T (&global)[N]) : global_(global) { std::copy(global, global + N, value_); }
    ~Saved() { std::copy(value_, value_ + N, global_); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

  private:
    T (&global_)[N];
    T value_[N];
};

// Sets a global for the life of one test.
template <typename T>
struct ScopedSetting {
    Saved<T> saved;
    ScopedSetting(T& global, T value) : saved(global) { global = value; }
};
