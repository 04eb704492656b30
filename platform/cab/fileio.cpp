/*
 * Wraps POSIX descriptors in integer-handle calls and converts times between the DOS, file-time
 * and Unix clocks. A handle is the descriptor itself, so nothing is kept here between calls. To
 * stamp a file from DOS fields, the value passes through DosDateTimeToFileTime, then
 * LocalFileTimeToFileTime, and then SetFileLastWriteTime while the handle is still open.
 */
#include "platform/cab/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/rtl/strings.h"

namespace kyt {

namespace {

constexpr Int64 kTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr Int64 kEpochDelta = 11644473600;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
Int64 DaysFromCivil(Int64 y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the year's end and month starts follow
  // one formula. 1970-01-01 becomes year 1969 with doy 306, in era 4 with doe 135080, and 4 *
  // 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const Int64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<Int64>(doe) - 719468;
}

// Inverse of DaysFromCivil; January and February get back the year that the March-based count
// took. Day 0 gives doy 306 and mp 10, so 1 January 1970.
void CivilFromDays(Int64 z, int& y, int& m, int& d) {
  z += 719468;
  const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<Int64>(yoe) + era * 400 + (m <= 2));
}

int PosixFlags(int flags) {
  int r = 0;
  switch (flags & 3) {
    case ofWriteOnly: r = O_WRONLY; break;
    case ofReadWrite: r = O_RDWR; break;
    default: r = O_RDONLY; break;
  }
  if (flags & ofAppend) r |= O_APPEND;
  if (flags & ofCreate) r |= O_CREAT;
  if (flags & ofTruncate) r |= O_TRUNC;
  if (flags & ofExclusive) r |= O_EXCL;
  return r | O_CLOEXEC;
}

}  // namespace

NativeInt LegacyOpen(const char* FileName, int OpenFlags, int PermissionMode) {
  if (!FileName || (OpenFlags & 3) == 3) return -1;
  const std::string name = KytToUtf8(AnsiToKyt(FileName));
  mode_t mode = 0;
  if (PermissionMode & pmRead) mode |= 0444;
  if (PermissionMode & pmWrite) mode |= 0222;
  int fd;
  do {
    fd = ::open(name.c_str(), PosixFlags(OpenFlags), mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  // POSIX lets a folder be opened read-only, so folders are refused here.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Repeats short reads until Count bytes are in, so a successful result below Count means the end
// of the file.
Cardinal LegacyRead(NativeInt Handle, void* Buffer, Cardinal Count) {
  Cardinal done = 0;
  auto* p = static_cast<char*>(Buffer);
  while (done < Count) {
    ssize_t n = ::read(static_cast<int>(Handle), p + done, Count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return static_cast<Cardinal>(-1);
    }
    if (n == 0) break;
    done += static_cast<Cardinal>(n);
  }
  return done;
}

Cardinal LegacyWrite(NativeInt Handle, const void* Buffer, Cardinal Count) {
  Cardinal done = 0;
  auto* p = static_cast<const char*>(Buffer);
  while (done < Count) {
    ssize_t n = ::write(static_cast<int>(Handle), p + done, Count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return static_cast<Cardinal>(-1);
    }
    if (n == 0) break;
    done += static_cast<Cardinal>(n);
  }
  return done;
}

Longint LegacySeek(NativeInt Handle, Longint Distance, int Origin) {
  int whence = Origin == seekCurrent ? SEEK_CUR : Origin == seekEnd ? SEEK_END : SEEK_SET;
  if (Origin < seekBeginning || Origin > seekEnd) return -1;
  off_t r = ::lseek(static_cast<int>(Handle), Distance, whence);
  // Offsets above 0x7FFFFFFF do not fit a Longint and are answered as failure.
  if (r < 0 || r > 0x7FFFFFFF) return -1;
  return static_cast<Longint>(r);
}

int LegacyClose(NativeInt Handle) { return ::close(static_cast<int>(Handle)) == 0 ? 0 : -1; }

bool DosDateTimeToFileTime(Word FatDate, Word FatTime, TFileTime& FileTime) {
  const unsigned day = FatDate & 0x1F, month = (FatDate >> 5) & 0x0F;
  const Int64 year = 1980 + (FatDate >> 9);
  const unsigned sec = (FatTime & 0x1F) * 2, minute = (FatTime >> 5) & 0x3F, hour = FatTime >> 11;
  // Seconds are stored halved, so raw values 30 and 31 give 60 and 62 and are refused. Date 0x5421
  // is 2022-01-01, and time 0x6000 is 12:00:00.
  if (day < 1 || day > 31 || month < 1 || month > 12 || hour > 23 || minute > 59 || sec > 59) return false;
  const Int64 days = DaysFromCivil(year, month, day);
  FileTime = ((days * 86400 + hour * 3600 + minute * 60 + sec) + kEpochDelta) * kTicksPerSecond;
  return true;
}

bool LocalFileTimeToFileTime(const TFileTime& LocalFileTime, TFileTime& FileTime) {
  Int64 secs = LocalFileTime / kTicksPerSecond - kEpochDelta;
  const Int64 rest = LocalFileTime % kTicksPerSecond;
  Int64 days = secs / 86400, sod = secs % 86400;
  // Division rounds toward zero, so times before 1970 need a step back: secs -1 gives days 0 and
  // sod -1, corrected to days -1 and sod 86399.
  if (sod < 0) {
    sod += 86400;
    --days;
  }
  std::tm tm{};
  CivilFromDays(days, tm.tm_year, tm.tm_mon, tm.tm_mday);
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_hour = static_cast<int>(sod / 3600);
  tm.tm_min = static_cast<int>(sod / 60 % 60);
  tm.tm_sec = static_cast<int>(sod % 60);
  // Lets mktime decide from the time zone's rules whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && tm.tm_year != 69) return false;
  FileTime = (static_cast<Int64>(t) + kEpochDelta) * kTicksPerSecond + rest;
  return true;
}

bool SetFileLastWriteTime(NativeInt Handle, const TFileTime& LastWriteTime) {
  const Int64 unixTicks = LastWriteTime - kEpochDelta * kTicksPerSecond;
  Int64 secs = unixTicks / kTicksPerSecond, ticks = unixTicks % kTicksPerSecond;
  // futimens needs nanoseconds from 0 to 999999999, so a negative remainder borrows a second: one
  // tick before 1970 becomes secs -1 and ticks 9999999.
  if (ticks < 0) {
    ticks += kTicksPerSecond;
    --secs;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(secs);
  times[1].tv_nsec = static_cast<long>(ticks * 100);
  return ::futimens(static_cast<int>(Handle), times) == 0;
}

}  // namespace kyt
