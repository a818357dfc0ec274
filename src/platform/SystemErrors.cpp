/*
 * Turns an errno value into a fixed message in the clerk's words through one switch with no state.
 * Values that mean the same thing to the clerk share one message, and any value not listed falls
 * to a generic text that carries its number.
 */
#include "platform/SystemErrors.h"

#include <cerrno>

namespace bw {

QString SystemErrorInWords(int error) {
    switch (error) {
        // A quota reached (EDQUOT) is told as a full disk, the same as ENOSPC.
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("磁盘空间已满");
        case EFBIG:  // past the largest file the disk's file system holds (4 GB on FAT32)
            return QStringLiteral("文件太大，超出了该磁盘文件系统的上限");
        case EACCES:
        case EPERM:
            return QStringLiteral("没有权限");
        case EROFS:
            return QStringLiteral("磁盘是只读的");
        case ENOENT:
            return QStringLiteral("文件或文件夹不存在");
        case ENOTDIR:
            return QStringLiteral("路径中有一项不是文件夹");
        case EISDIR:
            return QStringLiteral("目标是文件夹");
        case ENOTEMPTY:
            return QStringLiteral("文件夹不是空的");
        case EEXIST:
            return QStringLiteral("文件已经存在");
        case ENAMETOOLONG:
            return QStringLiteral("文件名太长");
        case ELOOP:
            return QStringLiteral("链接成环或层数太多");
        case EMLINK:
            return QStringLiteral("链接太多");
        case EIO:
            return QStringLiteral("磁盘读写出错");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("文件正被使用");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("打开的文件太多");
        case ENOMEM:
            return QStringLiteral("内存不足");
        case EXDEV:
            return QStringLiteral("不能跨磁盘移动文件");
        case ENXIO:
        case ENODEV:
            return QStringLiteral("设备不存在");
        case EINVAL:
        case EOPNOTSUPP:
#if ENOTSUP != EOPNOTSUPP
        // Listed only when it differs from EOPNOTSUPP: where the two are equal, a second case
        // label of the same value would not compile.
        case ENOTSUP:
#endif
            return QStringLiteral("文件系统不支持这一操作");
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        // Guarded for the same reason: EWOULDBLOCK equals EAGAIN on many systems.
        case EWOULDBLOCK:
#endif
            return QStringLiteral("暂时无法操作，请稍后再试");
        case EINTR:
            return QStringLiteral("操作被中断");
        case ESTALE:
            return QStringLiteral("网络文件已失效");
        case ETIMEDOUT:
            return QStringLiteral("操作超时");
        case EPIPE:
            return QStringLiteral("对方已关闭连接");
        case EBADF:
            return QStringLiteral("文件没有打开");
        default:
            // An unlisted value keeps its number, e.g. 999 fills %1 as 999.
            return QStringLiteral("系统错误（错误号%1）").arg(error);
    }
}

}  // namespace bw
