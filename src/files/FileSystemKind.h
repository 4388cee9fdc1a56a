#pragma once

namespace verbilon {

// What the file system a descriptor is on can be trusted with. A local one gives a folder new
// times, to the nanosecond, whenever a name in it is made, removed or renamed, and reports every
// change of a file as it happens. An overlay keeps the times, but changes made in its layers come
// without a report. Of any other (over a network, through FUSE) neither is known.
enum class FileSystemKind { Local, Overlay, Other };

FileSystemKind fileSystemOf(int fd);

} // namespace verbilon
