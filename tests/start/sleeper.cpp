// A stand-in for a running copy of the product: it only waits, for five minutes at most,
// so that a test that forgets it cannot leave it behind for long.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Sleep(5 * 60 * 1000);
  return 7;
}
