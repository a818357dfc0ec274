#pragma once
// The system's errors (errno) in the clerk's words: every failure of a system call that
// reaches a message is named through here, never by the system's own English text.

#include <QString>

namespace bw {

// `error` (an errno value) as the clerk is told it: "磁盘空间已满", "没有权限", "磁盘读写出错",
// "目标是文件夹", a file too large for the disk's file system, …; an error without words of its own
// is "系统错误（错误号N）".
QString SystemErrorInWords(int error);

}  // namespace bw
