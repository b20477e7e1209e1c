#include "tests/window/folder_browser_driver.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>

namespace windowtest {

namespace {

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK MatchBrowser(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != s->process || !IsWindowVisible(hwnd)) return TRUE;
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (std::strcmp(cls, "#32770") != 0) return TRUE;
  s->found = hwnd;
  return FALSE;
}

struct Children {
  std::vector<HWND> edits;
  HWND tree = nullptr;
  std::vector<Text> statics;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param) {
  auto* c = reinterpret_cast<Children*>(param);
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (_stricmp(cls, "Edit") == 0) c->edits.push_back(hwnd);
  if (_stricmp(cls, WC_TREEVIEWA) == 0) c->tree = hwnd;
  if (_stricmp(cls, "Static") == 0) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    if (text[0] != '\0') c->statics.push_back(text);
  }
  return TRUE;
}

// Whether the tree's selection is the folder of this name, or, for a drive root (no
// name), anything but the tree's root.
bool Selected(HWND tree, const Text& name) {
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return false;
  if (name.empty()) return item != reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  char text[MAX_PATH] = {};
  TVITEMA tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = sizeof text;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  return name == text;
}

// The part of a path after its last separator, by characters of the ANSI code page; empty
// for a drive root.
Text LastName(const Text& path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i]))) {
      ++i;
    } else if (path[i] == '\\') {
      start = i + 1;
    }
  }
  return path.substr(start);
}

}  // namespace

FolderBrowserDriver::FolderBrowserDriver(std::vector<HWND> watched, std::vector<std::optional<Text>> answers)
    : watched_(std::move(watched)), answers_(std::move(answers)), thread_([this] { Run(); }) {}

FolderBrowserDriver::~FolderBrowserDriver() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::vector<BrowserVisit> FolderBrowserDriver::Visits() {
  if (thread_.joinable()) thread_.join();
  return visits_;
}

void FolderBrowserDriver::Run() {
  for (const std::optional<Text>& answer : answers_) {
    Search s{GetCurrentProcessId(), nullptr};
    const DWORD start = GetTickCount();
    while (!stop_ && !s.found && GetTickCount() - start < 20000) {
      EnumWindows(&MatchBrowser, reinterpret_cast<LPARAM>(&s));
      if (!s.found) Sleep(20);
    }
    if (!s.found) return;
    HWND browser = s.found;
    Sleep(200);  // let it fill its tree, as a person would wait for it
    BrowserVisit visit;
    visit.opened = true;
    visit.owner = GetWindow(browser, GW_OWNER);
    for (HWND w : watched_) visit.enabledWhileOpen.push_back(IsWindowEnabled(w) != FALSE);
    Children children;
    EnumChildWindows(browser, &CollectChild, reinterpret_cast<LPARAM>(&children));
    visit.texts = children.statics;
    visits_.push_back(visit);
    if (answer) {
      // Wine's browser has no edit box, so the folder is chosen in its tree, as a person
      // clicking through the tree would, and checked there; where there is an edit box
      // the path is typed into it as well.
      const Text name = LastName(*answer);
      for (int attempt = 0; attempt < 20; ++attempt) {
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(answer->c_str()));
        if (!children.tree || Selected(children.tree, name)) break;
        Sleep(100);
      }
      for (HWND edit : children.edits) {
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(answer->c_str()));
      }
      PostMessageA(GetDlgItem(browser, IDOK), BM_CLICK, 0, 0);
    } else {
      PostMessageA(GetDlgItem(browser, IDCANCEL), BM_CLICK, 0, 0);
    }
    const DWORD closing = GetTickCount();
    while (IsWindow(browser) && GetTickCount() - closing < 5000) Sleep(20);
    // A choice the browser does not accept leaves it open: give up as a person would.
    if (IsWindow(browser)) PostMessageA(GetDlgItem(browser, IDCANCEL), BM_CLICK, 0, 0);
    while (IsWindow(browser) && GetTickCount() - closing < 10000) Sleep(20);
  }
}

}  // namespace windowtest
