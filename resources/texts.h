// The program's texts. Written as UTF-8; the compiler stores them as GBK (code page 936).
#pragma once

namespace texts {

// The product
inline constexpr char kProductName[] = "Varnelo收款播报";
inline constexpr char kProductExeName[] = "Varnelo收款播报.exe";
// Suffixes begin with their separator, so they are appended straight to a folder path.
inline constexpr char kProductExeSuffix[] = "\\Varnelo收款播报.exe";
// The same file name as the suffix above, with a forward slash in place of the backslash.
inline constexpr char kProductExeLaunchSuffix[] = "/Varnelo收款播报.exe";
inline constexpr char kProductFolderSuffix[] = "\\Varnelo收款播报";
inline constexpr char kUninstallerSuffix[] = "\\Uninstall.exe";
inline constexpr char kPublisher[] = "Varnelo";
// Two parts, a folder and a link name, with no extension.
inline constexpr char kStartMenuProductLink[] = "Varnelo收款播报\\Varnelo收款播报";
inline constexpr char kStartMenuUninstallLink[] = "Varnelo收款播报\\卸载Varnelo收款播报";

// Files in the install folder
inline constexpr char kPayloadZipSuffix[] = "\\quendal.zip";
inline constexpr char kDatabaseSuffix[] = "\\sql.db";
inline constexpr char kSetAsideDatabaseSuffix[] = "\\baocun.db";
// A set-aside file of an earlier unfinished install is kept as "baocun.1.db", "baocun.2.db", ...
inline constexpr char kKeptDatabasePrefix[] = "\\baocun.";
inline constexpr char kKeptDatabaseExtension[] = ".db";
// The same database name as the suffix, without the leading separator.
inline constexpr char kDatabaseEntryName[] = "sql.db";

// Registry
inline constexpr char kUninstallKeyPath[] = "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\quendal";
// The entry's path plus DisplayIcon, the value an uninstall entry uses for its icon.
inline constexpr char kRegisteredExePath[] =
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\quendal\\DisplayIcon";
// Windows starts the programs listed under the Run key at logon; the part after Run is the name
// here.
inline constexpr char kRunValuePath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\quendal";

// Messages
inline constexpr char kAdminMessage[] = "请用管理员模式,运行本安装程序！";
inline constexpr char kRunningCopyQuestion[] = "检测到Varnelo收款播报正在运行,是否结束Varnelo收款播报后进行安装";
inline constexpr char kInstallFailedMessage[] = "安装失败,请关闭正在运行的Varnelo收款播报或更换安装位置后重试！";
inline constexpr char kBrowseTitle[] = "请选择  安装的文件夹";
inline constexpr char kMessageBoxTitle[] = "信息：";

// File version messages
inline constexpr char kVersionSizeFailed[] = "GetFileVersionInfoSize（获取信息长度）失败";
inline constexpr char kVersionReadFailed[] = "GetFileVersionInfo（获取信息）失败";
inline constexpr char kVersionQueryFailed[] = "VerQueryValue（查询Version）失败";
inline constexpr char kBadFileName[] = "当前文件名不符合规范";

// The run-time's own error box
inline constexpr char kRuntimeErrorTitle[] = "运行时错误";
// These error texts are prefixes: the missing name is appended, as BindTemplate does with
// kHandlerNotFound.
inline constexpr char kDllNotFound[] = "找不到DLL命令所需的动态链接库：";
inline constexpr char kLibraryNotFound[] = "找不到动态链接库：";
inline constexpr char kDllFunctionNotFound[] = "找不到DLL命令所需的函数：";
inline constexpr char kHandlerNotFound[] = "窗口模板所绑定的事件处理程序不存在：";
// Shown by the new-handler that StartRuntime installs.
inline constexpr char kOutOfMemory[] = "内存不足";

}  // namespace texts
