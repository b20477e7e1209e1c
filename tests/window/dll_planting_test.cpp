// A setup program runs elevated from folders such as Downloads, where anyone can drop a
// DLL beside it: it must load none of the DLLs it uses from its own folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/texts.h"
#include "tests/support/test_support.h"

namespace {

// DLLs that the program loads at run time, planted beside a copy of a program. (Not
// version.dll: Wine's own user32 imports it while the process starts, before any code of
// the program runs.)
const char* const kPlanted[] = {"advpack.dll", "gdiplus.dll"};

// Wine itself prefers its own DLLs; asking it for native ones first, for one program
// name, makes it load a planted DLL whenever that program's search reaches its folder.
class PreferNativeDlls {
 public:
  explicit PreferNativeDlls(const Text& program) : key_("Software\\Wine\\AppDefaults\\" + program) {
    HKEY overrides = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &overrides, nullptr) != ERROR_SUCCESS) {
      return;
    }
    static const char kOrder[] = "native,builtin";
    for (const char* dll : kPlanted) {
      const Text name = Text(dll).substr(0, Text(dll).size() - 4);
      RegSetValueExA(overrides, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder), sizeof kOrder);
    }
    RegCloseKey(overrides);
  }
  ~PreferNativeDlls() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }

 private:
  Text key_;
};

// A folder with a copy of `program` under the name `copy` and the planted DLLs.
void Plant(const test::ScratchFolder& folder, const Text& program, const Text& copy) {
  const Text dir = test::TestBinaryDir();
  ASSERT_TRUE(CopyFileA((dir + "\\" + program).c_str(), (folder / copy).c_str(), FALSE)) << program;
  for (const char* dll : kPlanted) {
    ASSERT_TRUE(CopyFileA((dir + "\\window_planted_dll.dll").c_str(), (folder / dll).c_str(), FALSE)) << dll;
  }
}

// A program name of this test run alone, so that its overrides touch no other program.
Text UniqueName(const char* stem) { return Text(stem) + "_" + std::to_string(GetCurrentProcessId()) + ".exe"; }

std::vector<Text> Loaded(const test::ScratchFolder& folder) {
  std::vector<Text> loaded;
  for (const char* dll : kPlanted) {
    if (test::Exists(folder / (Text(dll) + ".loaded"))) loaded.push_back(dll);
  }
  return loaded;
}

// The setup window opens (it has drawn itself with GDI+ and asked advpack whether the user
// is an administrator) without touching any planted DLL.
TEST(DllPlanting, SetupProgramLoadsNothingFromItsOwnFolder) {
  test::ScratchFolder folder("planted");
  const Text setup = UniqueName("planted_setup");
  Plant(folder, "VarneloSetup.exe", setup);
  PreferNativeDlls native(setup);
  test::Child child = test::StartProcess("\"" + (folder / setup) + "\"", folder.path());
  ASSERT_NE(child.process, nullptr);
  HWND window = test::WaitForWindow("Lorv", 20000, child.id);
  EXPECT_NE(window, nullptr);
  Sleep(1000);
  // The planted advpack.dll would have said "no administrator".
  EXPECT_EQ(test::WaitForWindow(texts::kMessageBoxTitle, 200, child.id), nullptr);
  EXPECT_EQ(Loaded(folder), std::vector<Text>{});
  if (window) PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (test::WaitExitCode(child.process, 20000) == STILL_ACTIVE) TerminateProcess(child.process, 1);
  CloseHandle(child.process);
}

// Both roads of the program's search restriction, in a fixture that restricts the search as
// the program does and then loads advpack.dll, GDI+ and a DLL that lies only in its current
// folder: the road with SetDefaultDllDirectories, and the road of a Windows 7 without it.
TEST(DllPlanting, RestrictedSearchLoadsNothingFromTheProgramOrTheCurrentFolder) {
  for (const char* road : {"lookup", "fallback"}) {
    SCOPED_TRACE(road);
    test::ScratchFolder folder("planted");
    test::ScratchFolder current("planted-current");
    const Text fixture = UniqueName("planted_search");
    Plant(folder, "window_dll_search_fixture.exe", fixture);
    ASSERT_TRUE(CopyFileA((test::TestBinaryDir() + "\\window_planted_dll.dll").c_str(),
                          (current / "varnelo_current_folder.dll").c_str(), FALSE));
    PreferNativeDlls native(fixture);

    const test::Child child = test::StartProcess("\"" + (folder / fixture) + "\" " + road, current.path());
    ASSERT_NE(child.process, nullptr);
    const DWORD code = test::WaitExitCode(child.process, 30000);
    if (code == STILL_ACTIVE) TerminateProcess(child.process, 1);
    CloseHandle(child.process);
    EXPECT_EQ(code, 0u) << "see the fixture for what each bit means";
    EXPECT_EQ(Loaded(folder), std::vector<Text>{});
    EXPECT_FALSE(test::Exists(current / "varnelo_current_folder.dll.loaded"));
  }
}

// The same folders do catch a program that searches its own folder and the current one.
TEST(DllPlanting, CurrentFolderDllIsFoundByTheDefaultSearchOrder) {
  test::ScratchFolder folder("planted");
  test::ScratchFolder current("planted-current");
  const Text loader = UniqueName("planted_loader");
  ASSERT_TRUE(CopyFileA((test::TestBinaryDir() + "\\window_unsafe_loader.exe").c_str(), (folder / loader).c_str(),
                        FALSE));
  ASSERT_TRUE(CopyFileA((test::TestBinaryDir() + "\\window_planted_dll.dll").c_str(),
                        (current / "varnelo_current_folder.dll").c_str(), FALSE));
  const test::Child child =
      test::StartProcess("\"" + (folder / loader) + "\" varnelo_current_folder.dll", current.path());
  ASSERT_NE(child.process, nullptr);
  EXPECT_EQ(test::WaitExitCode(child.process, 30000), 0u);
  CloseHandle(child.process);
  EXPECT_TRUE(test::Exists(current / "varnelo_current_folder.dll.loaded"));
}

// The same folder does catch a program that searches its own folder first.
TEST(DllPlanting, PlantedDllsAreFoundByTheDefaultSearchOrder) {
  test::ScratchFolder folder("planted");
  const Text loader = UniqueName("planted_loader");
  Plant(folder, "window_unsafe_loader.exe", loader);
  PreferNativeDlls native(loader);
  const DWORD code = test::RunAndWait("\"" + (folder / loader) + "\" advpack.dll gdiplus.dll");
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(Loaded(folder), (std::vector<Text>{"advpack.dll", "gdiplus.dll"}));
}

}  // namespace
