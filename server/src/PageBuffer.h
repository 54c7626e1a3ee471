#pragma once
// A connection's input buffer in pages of its own, mapped from the system and given back to it
// when the connection goes: a wave of slow clients that held thousands of buffers leaves no heap
// behind it, where freed buffers would stay in the process among the allocations around them.

#include <sys/mman.h>

#include <cstddef>
#include <new>

class PageBuffer {
public:
    explicit PageBuffer(std::size_t size)
        : size_(size), data_(static_cast<char*>(mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
        if (data_ == MAP_FAILED) throw std::bad_alloc();
    }
    ~PageBuffer() { munmap(data_, size_); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    char* data() { return data_; }
    std::size_t size() const { return size_; }

private:
    std::size_t size_;
    char* data_;
};
