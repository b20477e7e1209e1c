// The sample product: opens its main window and nothing more.
#include <windows.h>

namespace {

// The class this program registers for its single window.
constexpr char kWindowClass[] = "VarneloSampleProduct";
constexpr char kTitle[] = "Varnelo收款播报";

// Destroying the only window posts WM_QUIT, which ends the message loop.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  // The icon with resource number 1 from this executable.
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWindowClass;
  // A failed registration or window creation ends the program with code 1.
  if (!RegisterClassA(&wc)) return 1;
  HWND window = CreateWindowExA(0, kWindowClass, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 480, 320,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG msg;
  // Stops on WM_QUIT (0) and on a GetMessageA error (-1).
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // After WM_QUIT this is the 0 passed to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}
