#include "platform/core/routine.h"

#include <array>
#include <exception>
#include <new>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

namespace {

// Routine frames are recycled by size class so that starting a routine in steady play does not
// reach the heap. Everything runs on the main thread, so the pool needs no lock.
class FramePool {
public:
    static constexpr std::size_t kClassBytes = 64;
    static constexpr std::size_t kClassCount = 32;  // frames up to 2 KiB are pooled

    void* Allocate(std::size_t size) {
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass >= kClassCount) {
            return ::operator new(size);
        }
        FreeFrame*& head = free_[sizeClass];
        if (head != nullptr) {
            FreeFrame* frame = head;
            head = frame->next;
            return frame;
        }
        return ::operator new((sizeClass + 1) * kClassBytes);
    }

    void Release(void* frame, std::size_t size) noexcept {
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass >= kClassCount) {
            ::operator delete(frame);
            return;
        }
        auto* freed = static_cast<FreeFrame*>(frame);
        freed->next = free_[sizeClass];
        free_[sizeClass] = freed;
    }

private:
    struct FreeFrame {
        FreeFrame* next;
    };
    static std::size_t ClassOf(std::size_t size) {
        return (size + kClassBytes - 1) / kClassBytes - 1;
    }

    std::array<FreeFrame*, kClassCount> free_{};
};

FramePool& Pool() {
    // Never destroyed: frames can be released during static destruction of the last engine.
    static FramePool* pool = new FramePool();
    return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Pool().Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Pool().Release(frame, size);
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        Log::Write(std::string("A timed routine stopped on an error: ") + error.what());
    } catch (...) {
        Log::Write("A timed routine stopped on an unknown error");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

int WaitClock::Frame() {
    return Engine::Current().clock().frameCount();
}
double WaitClock::GameTime() {
    return Engine::Current().clock().time();
}
double WaitClock::RealTime() {
    return Engine::Current().clock().realtimeSinceStartup();
}

}  // namespace platform
