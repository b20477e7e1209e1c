// e2e_look: reads what a user can see on the screen of a Wine prefix, for the end-to-end
// scripts. It never clicks or types; the scripts do that with xdotool.
//
//   e2e_look window <title> [timeout_ms]   waits for a visible top-level window with that
//                                          title; prints "pid left top width height"
//   e2e_look gone <title> [timeout_ms]     waits until no visible window has that title
//   e2e_look controls <title>              one line per visible control: "left top width
//                                          height class", relative to the window's client area
//   e2e_look control <title> "<l> <t> <w> <h>" [timeout_ms]
//                                          waits until a control of exactly that place is visible
//   e2e_look catch <title> "<l> <t> <w> <h>" <timeout_ms> <file.bmp>
//                                          waits until that control shows and writes a
//                                          screenshot taken while it still shows; the file
//                                          <file.bmp>.watching tells that it is watching
//   e2e_look text <title>                  the message of a message box
//   e2e_look button <title> <id>           the screen point "x y" in the middle of a control
//   e2e_look edit <title>                  the text of the window's edit field
//
// Titles come in and texts go out as UTF-8. Exit code 0 on success, 1 when the window or
// control is not there (after the timeout), 2 on a usage error.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

void Print(const std::string& line) {
  const std::string out = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

std::wstring TitleOf(HWND w) {
  wchar_t buf[512] = {};
  // InternalGetWindowText sends no message, so a busy window does not block us.
  InternalGetWindowText(w, buf, 512);
  return buf;
}

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK MatchTopLevel(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<Search*>(p);
  if (IsWindowVisible(w) && TitleOf(w) == s->title) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

HWND FindVisible(const std::wstring& title) {
  Search s{title};
  EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND WaitVisible(const std::wstring& title, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND w = FindVisible(title)) return w;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(20);
  }
}

BOOL CALLBACK CollectChild(HWND w, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
  return TRUE;
}

std::vector<HWND> Descendants(HWND top) {
  std::vector<HWND> all;
  EnumChildWindows(top, &CollectChild, reinterpret_cast<LPARAM>(&all));
  return all;
}

std::wstring ClassOf(HWND w) {
  wchar_t buf[128] = {};
  GetClassNameW(w, buf, 128);
  return buf;
}

std::string PlaceOf(HWND top, HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
         std::to_string(r.bottom - r.top);
}

int Controls(HWND top) {
  for (HWND w : Descendants(top)) {
    if (IsWindowVisible(w)) Print(PlaceOf(top, w) + " " + Utf8(ClassOf(w)));
  }
  return 0;
}

bool ControlShows(const std::wstring& title, const std::string& place) {
  if (HWND top = FindVisible(title)) {
    for (HWND w : Descendants(top)) {
      if (IsWindowVisible(w) && PlaceOf(top, w) == place) return true;
    }
  }
  return false;
}

int WaitControl(const std::wstring& title, const std::string& place, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!ControlShows(title, place)) {
    if (GetTickCount() - start >= timeoutMs) return 1;
    Sleep(10);
  }
  return 0;
}

std::wstring SentText(HWND w) {
  wchar_t buf[2048] = {};
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 5000, &ignored))
    return {};
  return buf;
}

struct Screen {
  int width = 0, height = 0;
  std::vector<unsigned char> bgr;  // bottom-up rows of 24-bit pixels, 4-byte aligned
};

Screen Capture() {
  Screen s;
  s.width = GetSystemMetrics(SM_CXSCREEN);
  s.height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = s.width;
  bi.bmiHeader.biHeight = s.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, s.width, s.height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const size_t stride = (static_cast<size_t>(s.width) * 3 + 3) & ~size_t{3};
  const auto* p = static_cast<const unsigned char*>(bits);
  s.bgr.assign(p, p + stride * static_cast<size_t>(s.height));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return s;
}

bool WriteBmp(const std::wstring& path, const Screen& s) {
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = s.width;
  ih.biHeight = s.height;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biCompression = BI_RGB;
  ih.biSizeImage = static_cast<DWORD>(s.bgr.size());
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + ih.biSizeImage;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  bool ok = WriteFile(f, &fh, sizeof fh, &n, nullptr) && WriteFile(f, &ih, sizeof ih, &n, nullptr) &&
            WriteFile(f, s.bgr.data(), ih.biSizeImage, &n, nullptr);
  CloseHandle(f);
  return ok;
}

// A page that shows only for a moment: the last screenshot taken wholly while the control
// showed, so that the page had the most time to paint.
int Catch(const std::wstring& title, const std::string& place, DWORD timeoutMs, const std::wstring& path) {
  CloseHandle(CreateFileW((path + L".watching").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (WaitControl(title, place, timeoutMs) != 0) return 1;
  Screen kept;
  for (int i = 0; i < 50; ++i) {
    Screen s = Capture();
    if (!ControlShows(title, place)) break;
    kept = std::move(s);
    Sleep(20);
  }
  if (kept.bgr.empty()) return 1;
  return WriteBmp(path, kept) ? 0 : 1;
}

int Usage() {
  Print("usage: e2e_look window|gone|controls|control|catch|text|button|edit <title> [timeout_ms|id]");
  return 2;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3) return Usage();
  const std::wstring verb = argv[1];
  const std::wstring title = argv[2];
  const DWORD timeout = argc > 3 ? static_cast<DWORD>(wcstoul(argv[3], nullptr, 10)) : 0;

  if (verb == L"window") {
    HWND w = WaitVisible(title, timeout);
    if (!w) return 1;
    RECT r{};
    GetWindowRect(w, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    Print(std::to_string(pid) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
          std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
    return 0;
  }
  if (verb == L"gone") {
    const DWORD start = GetTickCount();
    while (FindVisible(title)) {
      if (GetTickCount() - start >= timeout) return 1;
      Sleep(20);
    }
    return 0;
  }

  if (verb == L"control") {
    if (argc < 4) return Usage();
    return WaitControl(title, Utf8(argv[3]), argc > 4 ? static_cast<DWORD>(wcstoul(argv[4], nullptr, 10)) : 0);
  }
  if (verb == L"catch") {
    if (argc < 6) return Usage();
    return Catch(title, Utf8(argv[3]), static_cast<DWORD>(wcstoul(argv[4], nullptr, 10)), argv[5]);
  }

  HWND top = FindVisible(title);
  if (!top) return 1;
  if (verb == L"controls") return Controls(top);
  if (verb == L"text") {
    HWND label = GetDlgItem(top, 0xFFFF);
    if (!label) return 1;
    Print(Utf8(SentText(label)));
    return 0;
  }
  if (verb == L"button") {
    if (argc < 4) return Usage();
    HWND button = GetDlgItem(top, static_cast<int>(wcstol(argv[3], nullptr, 10)));
    if (!button || !IsWindowVisible(button)) return 1;
    RECT r{};
    GetWindowRect(button, &r);
    Print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
    return 0;
  }
  if (verb == L"edit") {
    for (HWND w : Descendants(top)) {
      if (_wcsicmp(ClassOf(w).c_str(), L"Edit") == 0) {
        Print(Utf8(SentText(w)));
        return 0;
      }
    }
    return 1;
  }
  return Usage();
}
