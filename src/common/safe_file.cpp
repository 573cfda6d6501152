#include "common/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace evu {

namespace {

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString folderOf(const QString& path) {
  const QString dir = QFileInfo(path).path();
  return dir.isEmpty() ? QStringLiteral(".") : dir;
}

mode_t currentUmask() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// Closes on scope exit unless released.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

bool writeAll(int fd, const char* data, qint64 size, int* err) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 20)));
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    if (n == 0) {
      *err = EIO;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

bool isTempSuffixChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

const char* const kLinkReason = "the name is a link, which this program does not follow";

// What an entry that is not a regular file is, for the examiner.
QString notRegularReason(mode_t mode) {
  if (S_ISLNK(mode)) return QString::fromLatin1(kLinkReason);
  if (S_ISDIR(mode)) return QStringLiteral("it is a folder, not a file");
  if (S_ISFIFO(mode)) return QStringLiteral("it is a named pipe (FIFO), not a file");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("it is a device, not a file");
  if (S_ISSOCK(mode)) return QStringLiteral("it is a socket, not a file");
  return QStringLiteral("it is not a regular file");
}

// Removes the entries of the open folder `dirFd` (taken over and closed here) that
// `pick` chooses by their name and their own status (a link's, not its target's); the
// removal never follows a link. Returns how many were removed.
template <typename Pick>
int removeEntriesOf(int dirFd, Pick pick) {
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !pick(e->d_name, st)) continue;
    // A folder put in the entry's place meanwhile is not removed: unlinkat without
    // AT_REMOVEDIR refuses folders.
    if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

int maxWritableNameBytes(const QString& folder) {
  long nameMax = ::pathconf(encoded(folder).constData(), _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = NAME_MAX;
  return static_cast<int>(nameMax) - kAtomicTempSuffixBytes;
}

QString fileNameLengthProblem(const QString& folder, const QString& name) {
  const int max = maxWritableNameBytes(folder);
  const qsizetype bytes = encoded(name).size();
  if (bytes > max)
    return QStringLiteral("the name is too long (%1 bytes; this folder takes names of up to %2 bytes)")
        .arg(bytes)
        .arg(max);
  return {};
}

namespace {

bool mayReplaceFile(const QByteArray& path, mode_t mode, uid_t euid) {
  // The system lets the superuser write any file; a file that nobody may write was
  // protected on purpose, and the superuser leaves it as it is too.
  if (euid == 0) return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  // Anyone else: the system's own answer for the effective user and groups (access
  // control lists included). Only a plain refusal counts here; any other trouble shows
  // in the write itself, with its own reason.
  if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0) return true;
  return errno != EACCES && errno != EPERM;
}

}  // namespace

QString replaceTargetProblem(const QString& path) {
  const QByteArray p = encoded(path);
  struct stat st {};
  if (::lstat(p.constData(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode)) return QString::fromLatin1(kLinkReason);
  if (!S_ISREG(st.st_mode)) return QStringLiteral("the name is not a regular file");
  // The rename over it needs only the folder's permission: without this look a
  // write-protected file would be replaced all the same.
  if (!mayReplaceFile(p, st.st_mode, ::geteuid()))
    return QStringLiteral("the file is write-protected (this user may not write it)");
  return {};
}

QString reasonSentence(const QString& reason) {
  QString s = reason.trimmed();
  if (s.isEmpty()) return s;
  s[0] = s[0].toUpper();
  if (!s.endsWith(QLatin1Char('.')) && !s.endsWith(QLatin1Char('!')) && !s.endsWith(QLatin1Char('?')))
    s += QLatin1Char('.');
  return s;
}

FileWrite writeFileAtomically(const QString& path, const QByteArray& bytes) {
  FileWrite out;
  const QString folder = folderOf(path);
  const QString name = QFileInfo(path).fileName();
  if (name.isEmpty()) {
    out.reason = QStringLiteral("no file name");
    return out;
  }
  if (QString why = replaceTargetProblem(path); !why.isEmpty()) {
    out.reason = why;
    return out;
  }
  if (QString why = fileNameLengthProblem(folder, name); !why.isEmpty()) {
    out.reason = why;
    return out;
  }
  // The mode to give the new file: the one of the file it replaces, or the usual one.
  mode_t mode = 0666 & ~currentUmask();
  struct stat old {};
  if (::stat(encoded(path).constData(), &old) == 0) mode = old.st_mode & 07777;

  QByteArray tmp = encoded(path) + kAtomicTempMarker + "XXXXXX";
  Fd f;
  f.fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (f.fd < 0) {
    out.reason = systemReason(errno);
    return out;
  }
  int err = 0;
  auto fail = [&](int e) {
    if (f.fd >= 0) ::close(f.release());
    ::unlink(tmp.constData());
    out.reason = systemReason(e);
    return out;
  };
  if (::fchmod(f.fd, mode) != 0) return fail(errno);
  if (!writeAll(f.fd, bytes.constData(), bytes.size(), &err)) return fail(err);
  if (::fsync(f.fd) != 0) return fail(errno);
  if (::close(f.release()) != 0) return fail(errno);
  // Checked again just before the rename: a link put in place meanwhile is not replaced.
  if (QString why = replaceTargetProblem(path); !why.isEmpty()) {
    ::unlink(tmp.constData());
    out.reason = why;
    return out;
  }
  if (::rename(tmp.constData(), encoded(path).constData()) != 0) return fail(errno);

  // The rename itself is made durable by syncing the folder. File systems that cannot
  // sync a folder say so with EINVAL; that is no failure of this write.
  Fd dir;
  dir.fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd >= 0 && ::fsync(dir.fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
    out.reason = systemReason(errno);
    return out;
  }
  out.ok = true;
  return out;
}

FileRead readRegularFile(const QString& path, qint64 maxBytes, int* keptFd) {
  FileRead r;
  const QByteArray p = encoded(path);
  struct stat st {};
  if (::lstat(p.constData(), &st) != 0) {
    const int e = errno;
    r.status = (e == ENOENT || e == ENOTDIR) ? FileReadStatus::Missing : FileReadStatus::Unreadable;
    r.reason = r.status == FileReadStatus::Missing ? QStringLiteral("the file does not exist") : systemReason(e);
    return r;
  }
  if (S_ISLNK(st.st_mode)) {
    r.status = FileReadStatus::NotRegularFile;
    r.reason = QStringLiteral("the file is a link, which this program does not follow");
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.status = FileReadStatus::NotRegularFile;
    r.reason = notRegularReason(st.st_mode);
    return r;
  }
  Fd f;
  f.fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (f.fd < 0) {
    const int e = errno;
    r.status = e == ELOOP ? FileReadStatus::NotRegularFile : FileReadStatus::Unreadable;
    r.reason = e == ELOOP ? QStringLiteral("the file is a link, which this program does not follow") : systemReason(e);
    return r;
  }
  struct stat fst {};
  if (::fstat(f.fd, &fst) != 0) {
    r.reason = systemReason(errno);
    return r;
  }
  // The entry may have been swapped between the look and the open.
  if (!S_ISREG(fst.st_mode) || fst.st_dev != st.st_dev || fst.st_ino != st.st_ino) {
    r.status = FileReadStatus::NotRegularFile;
    r.reason = QStringLiteral("it is not a regular file");
    return r;
  }
  // From here on the file is the regular file looked at: the caller may keep it open.
  struct HandOver {
    Fd& f;
    int* to;
    ~HandOver() {
      if (to) *to = f.release();
    }
  } handOver{f, keptFd};
  if (fst.st_size > maxBytes) {
    r.status = FileReadStatus::TooLarge;
    r.reason = QStringLiteral("the file is too large (%1 bytes; at most %2 are read)").arg(fst.st_size).arg(maxBytes);
    return r;
  }
  // Read up to one byte beyond the limit: a file that grew since the look is refused too.
  QByteArray buf;
  buf.resize(static_cast<qsizetype>(std::min<qint64>(fst.st_size, maxBytes) + 1));
  qint64 have = 0;
  for (;;) {
    if (have == buf.size()) {
      if (have > maxBytes) break;
      buf.resize(static_cast<qsizetype>(std::min<qint64>(buf.size() * 2, maxBytes + 1)));
    }
    const ssize_t n = ::read(f.fd, buf.data() + have, static_cast<size_t>(buf.size() - have));
    if (n < 0) {
      if (errno == EINTR) continue;
      r.reason = systemReason(errno);
      return r;
    }
    if (n == 0) break;
    have += n;
  }
  if (have > maxBytes) {
    r.status = FileReadStatus::TooLarge;
    r.reason = QStringLiteral("the file is too large (more than %1 bytes)").arg(maxBytes);
    return r;
  }
  buf.truncate(static_cast<qsizetype>(have));
  r.status = FileReadStatus::Ok;
  r.bytes = std::move(buf);
  return r;
}

bool isAtomicTempName(const QString& name) {
  const QByteArray n = encoded(name);
  const QByteArray marker(kAtomicTempMarker);
  const qsizetype stem = n.size() - kAtomicTempSuffixBytes;
  if (stem < 1 || n.mid(stem, marker.size()) != marker) return false;
  for (qsizetype i = stem + marker.size(); i < n.size(); ++i)
    if (!isTempSuffixChar(n[i])) return false;
  return true;
}

int removeLeftoverTempFiles(const QString& folder) {
  const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  return removeEntriesOf(fd, [](const char* name, const struct stat& st) {
    return S_ISREG(st.st_mode) && isAtomicTempName(QFile::decodeName(name));
  });
}

QString notRegularFileReason(const QString& path) {
  struct stat st {};
  if (::lstat(encoded(path).constData(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? QString() : systemReason(errno);
  return S_ISREG(st.st_mode) ? QString() : notRegularReason(st.st_mode);
}

int removeFilesInFolder(const QString& folder) {
  // O_NOFOLLOW: a link in the folder's place is not opened, so what it points to is
  // never emptied.
  const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  return removeEntriesOf(fd, [](const char*, const struct stat& st) { return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode); });
}

}  // namespace evu
