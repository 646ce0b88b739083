// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// File access on Windows: reads and writes at an OVERLAPPED offset, FlushFileBuffers, and the hold
// of a handle opened without sharing, which no other program gets past while it is open.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "savefile/device_name.h"
#include "savefile/file_device.h"
#include "savefile/system_error_windows.h"
#include "savefile/wide_text.h"

namespace tovarin {
namespace {

// Largest single transfer handed to the system at once.
constexpr std::int64_t kMaxChunk = std::int64_t{1} << 30;

OVERLAPPED At(std::int64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return where;
}

// The file's identity: the volume's serial number and the file's index on it, with its size and
// its number of names.
std::optional<FileIdentity> IdentityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return std::nullopt;
  return FileIdentity{
      info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
      static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
      info.nNumberOfLinks};
}

class WindowsFileDevice : public FileDevice {
 public:
  WindowsFileDevice(HANDLE handle, bool writable) : handle_(handle), writable_(writable) {}
  ~WindowsFileDevice() override { ::CloseHandle(handle_); }
  WindowsFileDevice(const WindowsFileDevice&) = delete;
  WindowsFileDevice& operator=(const WindowsFileDevice&) = delete;

  std::int64_t Seek(std::int64_t offset) override {
    if (offset < 0) return -1;
    position_ = offset;
    return position_;
  }

  std::int64_t Read(void* buffer, std::int64_t n) override {
    lastError_.clear();
    if (n <= 0) return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < n) {
      const auto chunk = static_cast<DWORD>(std::min(n - done, kMaxChunk));
      OVERLAPPED where = At(position_ + done);
      DWORD moved = 0;
      if (!::ReadFile(handle_, out + done, chunk, &moved, &where)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_HANDLE_EOF) break;
        lastError_ = WindowsError(error);
        if (done == 0) return -1;
        break;
      }
      if (moved == 0) break;
      done += moved;
    }
    position_ += done;
    return done;
  }

  // ReadFile at the offset itself, which Read already goes on with until n bytes or the end.
  std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t n) override {
    if (offset < 0) return -1;
    position_ = offset;
    return Read(buffer, n);
  }

  std::int64_t Write(const void* buffer, std::int64_t n) override {
    lastError_.clear();
    if (!writable_) {
      lastError_ = std::make_error_code(std::errc::bad_file_descriptor);
      return -1;
    }
    if (n <= 0) return 0;
    // Only the bytes that lie before the current end of the file are written: a save never
    // extends the file.
    const std::int64_t size = Size();
    if (size < 0) return -1;
    if (position_ >= size) return 0;
    const std::int64_t wanted = std::min(n, size - position_);
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < wanted) {
      const auto chunk = static_cast<DWORD>(std::min(wanted - done, kMaxChunk));
      OVERLAPPED where = At(position_ + done);
      DWORD moved = 0;
      if (!::WriteFile(handle_, in + done, chunk, &moved, &where)) {
        lastError_ = LastWindowsError();
        if (done == 0) return -1;
        break;
      }
      if (moved == 0) break;
      done += moved;
    }
    position_ += done;
    return done;
  }

  bool Sync() override {
    lastError_.clear();
    if (!writable_) {
      lastError_ = std::make_error_code(std::errc::bad_file_descriptor);
      return false;
    }
    if (::FlushFileBuffers(handle_)) return true;
    lastError_ = LastWindowsError();
    return false;
  }

  std::error_code LastError() const override { return lastError_; }

  std::error_code Resize(std::int64_t size) override {
    if (!writable_) return std::make_error_code(std::errc::bad_file_descriptor);
    if (size < 0) return std::make_error_code(std::errc::invalid_argument);
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    if (::SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end)) return {};
    return LastWindowsError();
  }

  std::optional<FileIdentity> Identity() const override { return IdentityOf(handle_); }

  std::int64_t Size() const override {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(handle_, &size) ? static_cast<std::int64_t>(size.QuadPart) : -1;
  }

  // The same file is the same file index on the same volume. The path is followed through links,
  // as the open followed it; it is opened for its attributes only, which the hold does not refuse.
  // A file whose last name is gone is at no path.
  bool IsFileAt(const std::string& path) const override {
    const std::optional<std::u16string> wide = Utf16Of(path);
    if (path.empty() || !wide || IsWindowsDeviceName(path)) return false;
    const HANDLE named = ::CreateFileW(reinterpret_cast<const wchar_t*>(wide->c_str()), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    const std::optional<FileIdentity> there = IdentityOf(named);
    ::CloseHandle(named);
    const std::optional<FileIdentity> held = IdentityOf(handle_);
    return there && held && there->SameFileAs(*held) && held->Links > 0;
  }

 private:
  HANDLE handle_;
  bool writable_;
  std::int64_t position_ = 0;
  std::error_code lastError_;
};

// Opens an existing file (links followed, never created) and refuses anything that is not a file
// on a disk: a folder, a device such as NUL or CON (by its name, before anything is opened), a
// pipe. A file marked read-only is refused for writing even where the open itself succeeded (as it
// does for an administrator on some systems).
HANDLE OpenRegular(const std::string& path, DWORD access, DWORD share) {
  const std::optional<std::u16string> wide = Utf16Of(path);
  if (path.empty() || !wide || IsWindowsDeviceName(path)) return INVALID_HANDLE_VALUE;
  const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t*>(wide->c_str()), access, share, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      ((access & GENERIC_WRITE) != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)) {
    ::CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

}  // namespace

std::unique_ptr<FileDevice> OpenExclusiveReadWrite(const std::string& path) {
  // No sharing: while the handle is open, every other open for reading, writing or removing is
  // refused (ERROR_SHARING_VIOLATION), in this process or another. A read-only file is refused by
  // the open itself.
  const HANDLE handle = OpenRegular(path, GENERIC_READ | GENERIC_WRITE, 0);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<WindowsFileDevice>(handle, true);
}

std::unique_ptr<FileDevice> OpenReadOnly(const std::string& path) {
  // Shared, so that the inspector never keeps the game from writing its savefile.
  const HANDLE handle = OpenRegular(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<WindowsFileDevice>(handle, false);
}

}  // namespace tovarin
