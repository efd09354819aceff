// Replaces the global allocation functions of every test program with counting ones.
#include "alloccount.h"

#include <cstdlib>
#include <new>

namespace {
bool counting = false;
int allocations = 0;
} // namespace

void alloccount::start() {
    allocations = 0;
    counting = true;
}

int alloccount::stop() {
    counting = false;
    return allocations;
}

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
