/*
 * Moves between the welcome and options pages and fills in the install folder from a folder
 * picker. Every handler acts only through properties of the setup window's controls.
 */
#include "setup/page_navigation.h"

#include "platform/shell_commands.h"
#include "resources/texts.h"
#include "setup/controls.h"

void CustomLabelClicked(std::int32_t, std::int32_t) { WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kOptionsPage}); }

void CustomBoxClicked() { WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kOptionsPage}); }

void BackButtonClicked() { WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kWelcomePage}); }

void AgreementBoxClicked() {
  // An unchecked agreement disables quick install; a checked one is written back as 1 and enables
  // it.
  if (ReadUnitInteger(ui::kAgreementChecked) == 0) {
    WriteUnitProperty(ui::kQuickInstallDisabled, std::int32_t{1});
    return;
  }
  WriteUnitProperty(ui::kAgreementChecked, std::int32_t{1});
  WriteUnitProperty(ui::kQuickInstallDisabled, std::int32_t{0});
}

void BrowseButtonClicked() {
  const Text chosen = PickFolder(texts::kBrowseTitle, false);
  // A cancelled picker gives empty text and leaves the folder as it was.
  if (chosen.empty()) return;
  // The last byte alone decides, also when it is the second byte of a two-byte character.
  const Text folder = chosen.back() == '\\' ? chosen + texts::kProductName : chosen + texts::kProductFolderSuffix;
  WriteUnitProperty(ui::kInstallFolder, folder);
}
