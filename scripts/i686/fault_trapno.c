/* Preloaded into the 32-bit Wine processes of the i686 test environment. User-mode
 * emulation delivers a memory fault without the processor's trap number, and Wine then
 * takes every access violation in 32-bit code (guard pages included) for an illegal
 * instruction. This wraps the SIGSEGV handler that Wine installs and fills in the page
 * fault's trap number before Wine looks at it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stddef.h>
#include <ucontext.h>

enum { kTrapPageFault = 14 };

typedef int (*sigaction_fn)(int, const struct sigaction*, struct sigaction*);
typedef void (*handler_fn)(int, siginfo_t*, void*);

static handler_fn installed;

static void on_segv(int sig, siginfo_t* info, void* context) {
  ucontext_t* uc = context;
  if (info->si_code == SEGV_MAPERR || info->si_code == SEGV_ACCERR)
    uc->uc_mcontext.gregs[REG_TRAPNO] = kTrapPageFault;
  installed(sig, info, context);
}

int sigaction(int sig, const struct sigaction* act, struct sigaction* old) {
  static sigaction_fn real;
  if (!real) real = (sigaction_fn)dlsym(RTLD_NEXT, "sigaction");
  if (sig != SIGSEGV) return real(sig, act, old);
  handler_fn previous = installed;
  struct sigaction mine;
  if (act && (act->sa_flags & SA_SIGINFO)) {
    installed = act->sa_sigaction;
    mine = *act;
    mine.sa_sigaction = on_segv;
    act = &mine;
  }
  int result = real(sig, act, old);
  if (result != 0) installed = previous;
  else if (old && (old->sa_flags & SA_SIGINFO) && old->sa_sigaction == on_segv) old->sa_sigaction = previous;
  return result;
}
