/*
 * Tells the kind of file system a descriptor is on from the magic number fstatfs gives on Linux; a
 * failed call, an unlisted number or another system gives Other, the kind that promises nothing.
 */
#include "files/FileSystemKind.h"

#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace verbilon {

FileSystemKind fileSystemOf([[maybe_unused]] int fd) {
#ifndef __linux__
    return FileSystemKind::Other;
#else
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) {
        return FileSystemKind::Other;
    }
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return FileSystemKind::Local;
    case OVERLAYFS_SUPER_MAGIC:
        return FileSystemKind::Overlay;
    default:
        return FileSystemKind::Other;
    }
#endif
}

} // namespace verbilon
