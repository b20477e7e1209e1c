/*
 * Builds the control object for one unit of a window template, choosing the class by the unit's
 * kind. SuperButton and Button share one class and differ only in a flag. Kinds that get no
 * control object of their own give null, which the caller must accept in place of a control.
 */
#include <memory>

#include "platform/controls/check_box.h"
#include "platform/controls/edit_box.h"
#include "platform/controls/hidden_unit.h"
#include "platform/controls/label.h"
#include "platform/controls/picture.h"
#include "platform/controls/progress_bar.h"
#include "platform/controls/super_button.h"
#include "platform/controls/unit_control.h"

std::unique_ptr<UnitControl> MakeUnitControl(std::uint32_t window, const UnitTemplate& unit) {
  switch (unit.kind) {
    case UnitKind::SuperButton:
      // The third argument is what tells the two button kinds apart: true here for SuperButton,
      // false below for Button.
      return std::make_unique<SuperButton>(window, unit, true);
    case UnitKind::Button:
      return std::make_unique<SuperButton>(window, unit, false);
    case UnitKind::CheckBox:
      return std::make_unique<CheckBox>(window, unit);
    case UnitKind::Label:
      return std::make_unique<Label>(window, unit);
    case UnitKind::Picture:
      return std::make_unique<Picture>(window, unit);
    case UnitKind::ProgressBar:
      return std::make_unique<ProgressBar>(window, unit);
    case UnitKind::EditBox:
      return std::make_unique<EditBox>(window, unit);
    case UnitKind::ArchiveUnit:
      return std::make_unique<HiddenUnit>(window, unit);
    case UnitKind::Timer:         // interval 0: never fires, nothing to build
    case UnitKind::WindowSkin:    // drawn by the window itself
    case UnitKind::PageControl:   // made by the window, which knows the page titles
      return nullptr;
  }
  // Reached only for a kind value outside the listed enumerators; like the kinds above, it gives
  // no control.
  return nullptr;
}
