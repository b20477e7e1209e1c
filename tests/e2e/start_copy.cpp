// e2e_start_copy: starts a copy of the product as a user's running copy, for the end-to-end
// scripts, and waits until it handles its window's messages.
//
//   e2e_start_copy <exe path> [deny-terminate]
//
// The copy runs in its own folder. With "deny-terminate" its security descriptor denies
// everyone PROCESS_TERMINATE, so that no other program can end it. Prints the copy's
// process id. Exit code 0 when it runs, 1 when it could not be started.
#include <windows.h>
#include <sddl.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string exe = argv[1];
  const bool deny = argc > 2 && std::strcmp(argv[2], "deny-terminate") == 0;
  const std::string folder = exe.substr(0, exe.find_last_of('\\'));

  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (deny && !ConvertStringSecurityDescriptorToSecurityDescriptorA(
                  "D:(D;;0x0001;;;WD)(A;;GA;;;WD)", SDDL_REVISION_1, &attributes.lpSecurityDescriptor, nullptr)) {
    return 1;
  }
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string line = "\"" + exe + "\"";
  const BOOL started = CreateProcessA(nullptr, line.data(), deny ? &attributes : nullptr, nullptr, FALSE, 0, nullptr,
                                      folder.c_str(), &si, &pi);
  if (attributes.lpSecurityDescriptor) LocalFree(attributes.lpSecurityDescriptor);
  if (!started) return 1;
  WaitForInputIdle(pi.hProcess, 20000);
  const std::string id = std::to_string(pi.dwProcessId) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), id.data(), static_cast<DWORD>(id.size()), &written, nullptr);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 0;
}
