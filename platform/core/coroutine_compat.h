#pragma once
// The coroutine library types under one name: the standard header where the library has it,
// its experimental forerunner where it does not (the web toolchain's libc++, whose compiler
// still looks the coroutine traits up there).

#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#endif
