// The first-in, first-out queues of the analyses' threads: the search's tasks and rank's pairs.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// A queue taken from the front that holds no memory until its first element: the process's queues are
// constructed before main runs, when nothing could report an allocation that failed. The taken
// elements are let go once they make up half of what is kept.
template <class T, class Allocator = std::allocator<T>>
class TaskQueue {
  public:
    bool empty() const { return head_ == items_.size(); }
    size_t size() const { return items_.size() - head_; }
    const T& front() const { return items_[head_]; }

    // Room for `count` elements in all, so that a queue filled at once takes no more than that.
    void reserve(size_t count) { items_.reserve(head_ + count); }

    template <class... Args>
    void emplace_back(Args&&... args) {
        items_.emplace_back(std::forward<Args>(args)...);
    }
    void push_back(const T& item) { items_.push_back(item); }

    void pop_front() {
        if (++head_ == items_.size()) {
            clear();
        } else if (head_ >= kCompactAt && head_ * 2 >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }

    // Empties the queue and keeps its memory for the next elements.
    void clear() {
        items_.clear();
        head_ = 0;
    }
    // Empties the queue and gives its memory back.
    void release() {
        std::vector<T, Allocator>().swap(items_);
        head_ = 0;
    }

  private:
    static constexpr size_t kCompactAt = 1024;
    std::vector<T, Allocator> items_;
    size_t head_ = 0;
};
