#pragma once
// The largest file the system lets this program write (ulimit -f, prlimit --fsize). A write
// past it ends a program with SIGXFSZ unless the program sets that signal aside; set aside,
// the write fails (EFBIG) and each writer tells it as a refused write, leaving no cut file.

#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <optional>

namespace vemak::os {

// Sets SIGXFSZ aside for the whole program; called first thing at its start (and by the
// test programs, whose children stand in for it).
void keepRunningPastFileSizeLimit();

// The limit in bytes, nullopt when there is none.
std::optional<qint64> fileSizeLimit();

// Whether a file of `size` bytes is more than the limit lets be written.
bool pastFileSizeLimit(qint64 size);

// Whether the file at `path` is there and cannot grow by `growth` bytes more under the limit.
bool atFileSizeLimit(const QString &path, qint64 growth);

// What the user reads as the reason a file was not written: it would grow past the size the
// system allows.
QString fileSizeLimitReason();

// What the user reads as the reason a file was not written: the disk it goes to has no room
// for it.
QString fullDiskReason();

// What the user reads as the reason a file was not written: the disk of the temporary folder,
// where the file is made before it goes to its place, has no room for it (the folder named).
QString fullTemporaryDiskReason();

// Whether the disk that holds `path` (a file, or the folder it goes into) has less room left
// for this program than `size` bytes.
bool lacksRoomFor(const QString &path, qint64 size);

// What the user reads as the reason a file was not written: the folder it goes into is not
// there; the user may not write in that folder; that folder's disk is read-only.
QString missingFolderReason();
QString deniedFolderReason();
QString readOnlyDiskReason();

// What the user reads as the reason a file was not written: its name is longer than its disk
// takes; a folder stands where the file would go.
QString nameTooLongReason();
QString folderInPlaceReason();

// Whether the file at `path` has a name longer than its folder's file system takes, or one
// that leaves no room there for the name of the temporary file its save puts in its place.
bool nameTooLong(const QString &path);

// What the user reads as the reason nothing could be made at `path` (a file, or a folder):
// the folder it goes into is not there (or a file stands in its place), the user may not
// write there, or that folder's disk is read-only; empty when none of these holds.
QString folderRefusal(const QString &path);

// Why `file` did not take `size` bytes (0: it could not even be opened for writing): the limit
// when they pass it, a folder in its place, a folder it cannot be written into, a full disk
// when its disk has no room for them, a name too long, else the file's error.
QString writeFailure(const QFileDevice &file, qint64 size);

// Puts the file written in place, or, when a byte of it did not reach the disk, leaves the
// target as it was (the file is removed when it goes out of scope). QSaveFile's own commit()
// writes what it still buffers without looking at the result, so a cut file (the limit, a
// full disk) would be put in place as if whole.
bool commitWhole(QSaveFile &file);

}  // namespace vemak::os
