#pragma once

#include <pthread.h>

// A plain non-recursive mutex that is destroyed with its owner. std::mutex never calls
// pthread_mutex_destroy, so ThreadSanitizer would take a later mutex at the same address
// for the old one and report lock orders between unrelated objects.
class PosixMutex
{
public:
    PosixMutex() = default;
    ~PosixMutex() { pthread_mutex_destroy(&m_mutex); }
    PosixMutex(const PosixMutex &) = delete;
    PosixMutex &operator=(const PosixMutex &) = delete;

    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }
    bool try_lock() { return pthread_mutex_trylock(&m_mutex) == 0; }

private:
    pthread_mutex_t m_mutex = PTHREAD_MUTEX_INITIALIZER;
};
