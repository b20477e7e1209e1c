// Thin owners of Windows handles.
#pragma once

#include <windows.h>

#include <utility>

// Owns one handle of type H. Close releases it, and Invalid() gives the empty value, which is
// checked before every close, so an empty owner never calls Close. Copying is barred, and moving
// leaves the source empty.
template <typename H, auto Close, auto Invalid>
class UniqueHandleOf {
 public:
  UniqueHandleOf() = default;
  explicit UniqueHandleOf(H h) : h_(h) {}
  UniqueHandleOf(const UniqueHandleOf&) = delete;
  UniqueHandleOf& operator=(const UniqueHandleOf&) = delete;
  UniqueHandleOf(UniqueHandleOf&& o) noexcept : h_(std::exchange(o.h_, Invalid())) {}
  UniqueHandleOf& operator=(UniqueHandleOf&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, Invalid());
    }
    return *this;
  }
  ~UniqueHandleOf() { reset(); }

  H get() const { return h_; }
  // Made for out-parameters such as RegOpenKeyExA: any handle already held is closed first, so
  // filling through the pointer cannot leak it.
  H* put() {
    reset();
    return &h_;
  }
  explicit operator bool() const { return h_ != Invalid(); }
  // reset() with no argument just closes and empties the owner.
  void reset(H h = Invalid()) {
    if (h_ != Invalid()) Close(h_);
    h_ = h;
  }

 private:
  H h_ = Invalid();
};

namespace handles_detail {
inline HANDLE NullHandle() { return nullptr; }
// FindFirstFileA and CreateFileA report failure as INVALID_HANDLE_VALUE rather than null, so
// UniqueFind uses the same empty value.
inline HANDLE InvalidFileHandle() { return INVALID_HANDLE_VALUE; }
inline HKEY NullKey() { return nullptr; }
inline void CloseKernelHandle(HANDLE h) { CloseHandle(h); }
inline void CloseKey(HKEY k) { RegCloseKey(k); }
inline void CloseFind(HANDLE h) { FindClose(h); }
}  // namespace handles_detail

// Process, thread, snapshot and the like: nullptr when empty.
using UniqueHandle = UniqueHandleOf<HANDLE, handles_detail::CloseKernelHandle, handles_detail::NullHandle>;
// CreateFile results: INVALID_HANDLE_VALUE when empty.
using UniqueFile = UniqueHandleOf<HANDLE, handles_detail::CloseKernelHandle, handles_detail::InvalidFileHandle>;
using UniqueFind = UniqueHandleOf<HANDLE, handles_detail::CloseFind, handles_detail::InvalidFileHandle>;
using UniqueKey = UniqueHandleOf<HKEY, handles_detail::CloseKey, handles_detail::NullKey>;
