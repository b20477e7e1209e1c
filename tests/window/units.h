// The setup window's controls by unit number, and the page each lies on.
#pragma once

#include <cstdint>

#include "platform/property.h"
#include "setup/controls.h"

namespace units {

constexpr std::uint32_t kPages = 369164309;        // xux
constexpr std::uint32_t kLogo = 369164362;         // logo
constexpr std::uint32_t kQuickInstall = 369164317;  // an
constexpr std::uint32_t kAgreement = 369164316;    // xy
constexpr std::uint32_t kLicenceLink = 369164315;  // 标签EX1
constexpr std::uint32_t kCustomLabel = 369164321;  // 标签EX2
constexpr std::uint32_t kCustomBox = 369164322;    // diy
constexpr std::uint32_t kFolderLabel = 369164324;  // 标签EX3
constexpr std::uint32_t kFolder = 369164327;       // 编辑框1
constexpr std::uint32_t kBrowse = 369164328;       // lul
constexpr std::uint32_t kDesktopIcon = 369164329;  // 创建图标
constexpr std::uint32_t kStartMenu = 369164330;    // 开始菜单
constexpr std::uint32_t kAutorun = 369173104;      // 开机启动
constexpr std::uint32_t kBack = 369164332;         // fx
constexpr std::uint32_t kInstallNow = 369164331;   // anz
constexpr std::uint32_t kInstallingLabel = 369164345;  // 标签EX4
constexpr std::uint32_t kProgress = 369164344;     // 进度条EX1
constexpr std::uint32_t kLaunch = 369164346;       // 超级按钮EX1

struct OnPage {
  std::uint32_t unit;
  int page;
};

constexpr OnPage kPaged[] = {
    {kQuickInstall, 1}, {kAgreement, 1},   {kLicenceLink, 1}, {kCustomLabel, 1}, {kCustomBox, 1},
    {kFolderLabel, 2},  {kFolder, 2},      {kBrowse, 2},      {kDesktopIcon, 2}, {kStartMenu, 2},
    {kAutorun, 2},      {kBack, 2},        {kInstallNow, 2},  {kInstallingLabel, 3}, {kProgress, 3},
    {kLaunch, 4},
};

constexpr PropertyAddress Checked(std::uint32_t unit) { return {ui::kSetupWindow, unit, 10}; }
constexpr PropertyAddress kCustomBoxChecked = Checked(kCustomBox);

}  // namespace units
