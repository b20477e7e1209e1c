// The setup window's controls as the handlers address them.
#pragma once

#include <cstdint>

#include "platform/property.h"

namespace ui {

constexpr std::uint32_t kSetupWindow = 1375797249;
constexpr std::uint32_t kArchiveUnit = 369164381;  // ZIP压缩1

constexpr PropertyAddress kCurrentPage{kSetupWindow, 369164309, 8};          // xux
constexpr PropertyAddress kInstallFolder{kSetupWindow, 369164327, 8};        // 编辑框1
constexpr PropertyAddress kProgressPosition{kSetupWindow, 369164344, 8};     // 进度条EX1
constexpr PropertyAddress kAgreementChecked{kSetupWindow, 369164316, 10};    // xy
constexpr PropertyAddress kDesktopIconChecked{kSetupWindow, 369164329, 10};  // 创建图标
constexpr PropertyAddress kStartMenuChecked{kSetupWindow, 369164330, 10};    // 开始菜单
constexpr PropertyAddress kAutorunChecked{kSetupWindow, 369173104, 10};      // 开机启动
constexpr PropertyAddress kQuickInstallDisabled{kSetupWindow, 369164317, 22};  // an

enum Page : std::int32_t { kWelcomePage = 1, kOptionsPage = 2, kProgressPage = 3, kFinishPage = 4 };

}  // namespace ui
