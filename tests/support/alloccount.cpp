// Replaces the global allocation functions of every test program with counting ones that can be
// made to fail above a size.
#include "alloccount.h"

#include <cstdlib>
#include <new>

namespace {
bool counting = false;
int allocations = 0;
std::size_t largest = SIZE_MAX;
} // namespace

void alloccount::start() {
    allocations = 0;
    counting = true;
}

int alloccount::stop() {
    counting = false;
    return allocations;
}

alloccount::cLimit::cLimit(std::size_t bytes) { largest = bytes; }
alloccount::cLimit::~cLimit() { largest = SIZE_MAX; }

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (size > largest) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
