// A thin owner of a COM interface pointer.
#pragma once

#include <unknwn.h>

#include <utility>

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  // Moving leaves the source empty, so only one owner ever calls Release.
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~ComPtr() { reset(); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** put() {
    // Any held interface is released first, so an out-parameter call that writes here does not
    // leak the old one.
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  template <typename U>
  HRESULT As(ComPtr<U>& other) const {
    // On an empty pointer this gives E_POINTER and leaves other untouched; otherwise other is
    // emptied before QueryInterface fills it.
    return p_ ? p_->QueryInterface(__uuidof(U), other.put_void()) : E_POINTER;
  }

 private:
  T* p_ = nullptr;
};
