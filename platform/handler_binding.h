// How the program's handlers are made known to the run-time: by the names that the
// window template's bindings use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/unit_event.h"

using HandlerInvoker = void (*)(UnitEvent&);

struct HandlerEntry {
  const char* name;
  HandlerInvoker invoke;
};

namespace handler_binding_detail {

template <typename R, typename... A>
struct Invoker;

template <typename R>
struct Invoker<R> {
  template <R (*F)()>
  static void Call(UnitEvent& e) {
    if constexpr (std::is_void_v<R>) {
      F();
    } else {
      e.result = static_cast<std::intptr_t>(F());
      e.hasResult = true;
    }
  }
};

inline std::intptr_t Arg(const UnitEvent& e, std::size_t i) { return i < e.args.size() ? e.args[i] : 0; }

template <typename R, typename A0>
struct Invoker<R, A0> {
  template <R (*F)(A0)>
  static void Call(UnitEvent& e) {
    if constexpr (std::is_void_v<R>) {
      F(static_cast<A0>(Arg(e, 0)));
    } else {
      e.result = static_cast<std::intptr_t>(F(static_cast<A0>(Arg(e, 0))));
      e.hasResult = true;
    }
  }
};

template <typename R, typename A0, typename A1>
struct Invoker<R, A0, A1> {
  template <R (*F)(A0, A1)>
  static void Call(UnitEvent& e) {
    if constexpr (std::is_void_v<R>) {
      F(static_cast<A0>(Arg(e, 0)), static_cast<A1>(Arg(e, 1)));
    } else {
      e.result = static_cast<std::intptr_t>(F(static_cast<A0>(Arg(e, 0)), static_cast<A1>(Arg(e, 1))));
      e.hasResult = true;
    }
  }
};

template <auto F>
struct Adapter;

template <typename R, typename... A, R (*F)(A...)>
struct Adapter<F> {
  static void Call(UnitEvent& e) { Invoker<R, A...>::template Call<F>(e); }
};

}  // namespace handler_binding_detail

// HandlerEntry{"Name", Bind<&Name>} — the event's integer arguments become the function's
// arguments; a non-void return value becomes the event's result.
template <auto F>
constexpr HandlerInvoker Bind = &handler_binding_detail::Adapter<F>::Call;
