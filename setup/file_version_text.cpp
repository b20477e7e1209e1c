/*
 * Gives an executable's version text, by default the program's own and cut to two parts. Drive
 * paths are checked after doubled separators are collapsed.
 */
#include "setup/file_version_text.h"

#include "platform/program_commands.h"
#include "platform/text_commands.h"
#include "resources/texts.h"
#include "setup/path_checks.h"
#include "setup/version_resource.h"

namespace {

// Replaces every pair until no pair is left, so a run of any length ends as one.
Text CollapseRuns(Text text, const Text& pair, const Text& single) {
  while (FindText(text, pair) != -1) text = ReplaceSubtext(text, pair, single);
  return text;
}

}  // namespace

Text GetFileVersionText(const std::optional<Text>& path, Text* errorText, std::optional<bool> twoPart) {
  Text scratchError;
  Text& error = errorText != nullptr ? *errorText : scratchError;

  Text file = path.value_or(Text{});
  if (!IsAbsoluteDrivePath(file) && !file.empty()) {
    error = texts::kBadFileName;
    return {};
  }
  if (file.empty()) file = RunDirectory() + "\\" + ExecutableFileName();

  Text version = ReadFileVersionString(file, error);
  if (twoPart.value_or(true)) {
    const TextArray parts = SplitText(version, ".");
    if (parts.size() == 4) version = parts[0] + "." + parts[1];
  }
  return version;
}

bool IsAbsoluteDrivePath(const Text& path, std::optional<bool> strict) {
  Text work = CollapseRuns(path, "\\\\", "\\");
  work = CollapseRuns(work, "//", "/");

  if (!HasDrivePathForm(work)) return false;
  if (!strict.value_or(false)) return true;
  // After collapsing, "C:\\" becomes "C:\", whose length of 3 fails the strict check, while "C:\x"
  // passes.
  return TextLength(work) != 3;
}
