// The reference for the start time: a minimal Win32 program that opens one window of the
// setup window's size and paints it.
#include <windows.h>

namespace {

LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      // BeginPaint and EndPaint validate the invalid rectangle, which empties the update region
      // that FullyPainted checks.
      FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      EndPaint(w, &ps);
      return 0;
    }
    case WM_DESTROY:
      // Posting the quit message ends the GetMessage loop, so the process exits once the window is
      // destroyed, for example through WM_CLOSE handled by DefWindowProcA.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(w, m, wp, lp);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "BenchMinimalWindow";
  RegisterClassA(&wc);
  // With WS_POPUP there is no caption or border, so the window is exactly 560 by 419, centred on
  // the primary screen.
  const int width = 560, height = 419;
  HWND w = CreateWindowExA(0, wc.lpszClassName, "BenchMinimalWindow", WS_POPUP | WS_MINIMIZEBOX,
                           (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                           width, height, nullptr, nullptr, instance, nullptr);
  ShowWindow(w, SW_SHOWNORMAL);
  // UpdateWindow sends WM_PAINT at once instead of leaving it for the queue.
  UpdateWindow(w);
  MSG msg;
  // GetMessageA returns -1 on error, so the loop stops then as well as on WM_QUIT.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
