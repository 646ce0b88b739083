// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The file system on Windows: CREATE_NEW creation, FlushFileBuffers, MoveFileExW with write-through,
// DeleteFileW, and canonical paths from the final path of an open handle. Paths are UTF-16 here.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "savefile/device_name.h"
#include "savefile/file_system.h"
#include "savefile/system_error_windows.h"
#include "savefile/wide_text.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;

// Gives nullopt when Utf16Of finds no UTF-16 form of the text, which callers report as no such
// name. The units are copied one for one, since wchar_t holds UTF-16 units on Windows.
std::optional<std::wstring> Wide(const std::string& path) {
  const std::optional<std::u16string> wide = Utf16Of(path);
  if (!wide) return std::nullopt;
  return std::wstring(wide->begin(), wide->end());
}

// The error given for a path that is empty or cannot be converted.
std::error_code NoSuchName() { return std::make_error_code(std::errc::no_such_file_or_directory); }

// Opens a file or a folder (links followed) for its attributes only, which no hold refuses.
HANDLE OpenForAttributes(const std::wstring& path) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all. Sharing read, write
  // and delete means this probe does not block anyone else's open.
  return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The final path of an open handle, without the "\\?\" prefix it comes with ("\\?\UNC\server"
// becomes "\\server").
std::optional<std::wstring> FinalPath(HANDLE handle) {
  // GetFinalPathNameByHandleW returns the length without the terminator when the buffer is big
  // enough, or the size it needs, terminator included, when it is not. For a 300-character path it
  // first returns 301 against 260, then 300 against 301, which ends the loop.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length + 1);
  }
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  // "\\?\" is four characters, so "\\?\C:\a" becomes "C:\a".
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

// Owns one handle made by CreateNew. After Close, every method but Close refuses with
// bad_file_descriptor, and the destructor closes a handle still held.
class WindowsNewFile : public NewFile {
 public:
  explicit WindowsNewFile(HANDLE handle) : handle_(handle) {}
  ~WindowsNewFile() override { (void)Close(); }
  WindowsNewFile(const WindowsNewFile&) = delete;
  WindowsNewFile& operator=(const WindowsNewFile&) = delete;

  std::error_code WriteAt(std::int64_t offset, const void* data, std::int64_t n) override {
    if (handle_ == INVALID_HANDLE_VALUE) return std::make_error_code(std::errc::bad_file_descriptor);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::int64_t done = 0;
    while (done < n) {
      // WriteFile takes a DWORD length, so each call asks for at most 2^30 bytes; a 3 GiB write
      // goes out in three calls.
      const auto chunk = static_cast<DWORD>(std::min<std::int64_t>(n - done, std::int64_t{1} << 30));
      const auto at = static_cast<std::uint64_t>(offset + done);
      // The offset travels in the OVERLAPPED structure split into 32-bit halves, so each call
      // writes at its own position: offset 2^32 + 5 gives Offset 5 and OffsetHigh 1.
      OVERLAPPED where{};
      where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
      where.OffsetHigh = static_cast<DWORD>(at >> 32);
      DWORD put = 0;
      if (!::WriteFile(handle_, bytes + done, chunk, &put, &where)) return LastWindowsError();
      // A call that succeeds while writing nothing would leave done unchanged and repeat without
      // end.
      if (put == 0) return std::make_error_code(std::errc::io_error);
      done += put;
    }
    return {};
  }

  std::error_code SetSize(std::int64_t size) override {
    if (handle_ == INVALID_HANDLE_VALUE) return std::make_error_code(std::errc::bad_file_descriptor);
    FILE_END_OF_FILE_INFO end{};
    // Setting the end of file cuts the file when size is smaller and lengthens it when size is
    // larger.
    end.EndOfFile.QuadPart = size;
    return ::SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end) ? std::error_code()
                                                                                      : LastWindowsError();
  }

  std::error_code Sync() override {
    if (handle_ == INVALID_HANDLE_VALUE) return std::make_error_code(std::errc::bad_file_descriptor);
    return ::FlushFileBuffers(handle_) ? std::error_code() : LastWindowsError();
  }

  std::error_code Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return {};
    const HANDLE handle = handle_;
    // The handle is forgotten before CloseHandle, so a second Close or the destructor does not
    // close it twice.
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) ? std::error_code() : LastWindowsError();
  }

 private:
  HANDLE handle_;
};

class WindowsFileSystem : public FileSystem {
 public:
  std::unique_ptr<FileDevice> OpenExclusiveReadWrite(const std::string& path) override {
    return tovarin::OpenExclusiveReadWrite(path);
  }
  std::unique_ptr<FileDevice> OpenReadOnly(const std::string& path) override { return tovarin::OpenReadOnly(path); }

  // The final path of the longest part of the path that exists, and the rest as given, without
  // "." and "..".
  std::string CanonicalPath(const std::string& path) override {
    if (path.empty()) return {};
    const fs::path given = NativePath(path);
    // A path NativePath cannot convert is returned unchanged.
    if (given.empty()) return path;
    std::error_code error;
    // A relative path is made absolute against the current folder, or kept as given if that fails.
    // Lexical normalization then drops "." and "..", so the walk below never meets them.
    fs::path absolute = fs::absolute(given, error);
    if (error) absolute = given;
    absolute = absolute.lexically_normal();
    if (IsWindowsDeviceName(path)) return PathText(absolute);  // a device is never opened
    fs::path existing = absolute;
    fs::path rest;
    // Walks up one name at a time until a prefix opens, gathering the dropped names in rest. For
    // C:\a\b\new.txt where only C:\a exists, rest grows to new.txt, then to b\new.txt, and the
    // answer is the final path of C:\a joined with b\new.txt.
    for (;;) {
      const HANDLE handle = OpenForAttributes(existing.native());
      if (handle != INVALID_HANDLE_VALUE) {
        const std::optional<std::wstring> final = FinalPath(handle);
        ::CloseHandle(handle);
        if (final) {
          fs::path canonical(*final);
          if (!rest.empty()) canonical /= rest;
          return PathText(canonical.lexically_normal());
        }
        // An opened prefix whose final path cannot be read ends the walk, and the normalized
        // absolute path is returned.
        break;
      }
      if (!existing.has_relative_path()) break;  // the root itself
      rest = rest.empty() ? existing.filename() : existing.filename() / rest;
      existing = existing.parent_path();
    }
    return PathText(absolute);
  }

  // A device's name is taken by the device.
  bool NameTaken(const std::string& path) override {
    const std::optional<std::wstring> wide = Wide(path);
    if (IsWindowsDeviceName(path)) return true;
    // Any name whose attributes can be read counts as taken, a folder's included. A name that
    // cannot be converted counts as free.
    return wide && !path.empty() && ::GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  // The volume's serial number and the file's index on it, as a held file names itself.
  std::optional<FileIdentity> IdentityAt(const std::string& path) override {
    const std::optional<std::wstring> wide = Wide(path);
    // A device name is refused before any open.
    if (!wide || path.empty() || IsWindowsDeviceName(path)) return std::nullopt;
    const HANDLE handle = OpenForAttributes(*wide);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known) return std::nullopt;
    // The file index and the size are each joined from high and low halves: nFileSizeHigh 1 with
    // nFileSizeLow 16 gives 2^32 + 16.
    return FileIdentity{
        info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
        static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
        info.nNumberOfLinks};
  }

  std::error_code MakeFolders(const std::string& folder) override {
    const fs::path target = NativePath(folder);
    // An empty or unconvertible path gives no such name.
    if (target.empty()) return NoSuchName();
    fs::path prefix;
    // Iterating a path yields the root name, the root folder and then each name. The root parts
    // only grow the prefix, so for C:\a\b the folders tried are C:\a and then C:\a\b.
    for (const fs::path& part : target) {
      prefix /= part;
      if (!prefix.has_relative_path() || part.native() == L"\\" || part.native() == L"/") continue;
      // After each new folder its parent is synced so the new entry lasts; a failed sync stops the
      // walk.
      if (::CreateDirectoryW(prefix.c_str(), nullptr)) {
        if (const std::error_code synced = SyncFolder(PathText(prefix.parent_path()))) return synced;
        continue;
      }
      const DWORD error = ::GetLastError();
      // Besides already-exists, access denied also leads to a look at what is there. The name is
      // accepted when it is a folder, and the creation's own error is returned when nothing can be
      // read at that name.
      if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) return WindowsError(error);
      const DWORD attributes = ::GetFileAttributesW(prefix.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) return WindowsError(error);
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::make_error_code(std::errc::not_a_directory);
    }
    return {};
  }

  // A folder's entries are flushed with the folder where the file system allows it (NTFS does);
  // elsewhere the renames' write-through keeps them.
  std::error_code SyncFolder(const std::string& folder) override {
    const std::optional<std::wstring> wide = Wide(folder.empty() ? std::string(".") : folder);
    if (!wide) return NoSuchName();
    // FlushFileBuffers needs a handle with write access, so the folder is opened for writing too,
    // with the backup-semantics flag any folder open needs.
    const HANDLE handle = ::CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_ACCESS_DENIED) return {};  // a folder this account may not flush
      return WindowsError(error);
    }
    std::error_code result;
    if (!::FlushFileBuffers(handle)) {
      const DWORD error = ::GetLastError();
      // Invalid function, access denied and not supported from the flush are all taken as success,
      // so only other failures reach the caller.
      if (error != ERROR_INVALID_FUNCTION && error != ERROR_ACCESS_DENIED && error != ERROR_NOT_SUPPORTED) {
        result = WindowsError(error);
      }
    }
    ::CloseHandle(handle);
    return result;
  }

  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    std::vector<FolderEntry> entries;
    std::error_code error;
    // A folder that cannot be read yields an empty list, with no error. Names are converted back
    // with PathText.
    for (const fs::directory_entry& item : fs::directory_iterator(NativePath(folder), error)) {
      FolderEntry entry;
      entry.Name = PathText(item.path().filename());
      std::error_code ignored;
      // is_regular_file follows links, so the is_symlink test keeps links to files out. A regular
      // entry whose size cannot be read gets size 0.
      entry.Regular = item.is_regular_file(ignored) && !item.is_symlink(ignored);
      if (entry.Regular) {
        const auto size = item.file_size(ignored);
        entry.Size = ignored ? 0 : static_cast<std::int64_t>(size);
      }
      entries.push_back(std::move(entry));
    }
    return entries;
  }

  // CREATE_NEW fails on any name that is taken, a link's included, and never follows it. A device
  // would take the bytes and keep none: its name is refused.
  std::unique_ptr<NewFile> CreateNew(const std::string& path, std::error_code& error) override {
    const std::optional<std::wstring> wide = Wide(path);
    if (path.empty() || !wide) {
      error = NoSuchName();
      return nullptr;
    }
    // A device name fails as taken, agreeing with NameTaken.
    if (IsWindowsDeviceName(path)) {
      error = std::make_error_code(std::errc::file_exists);
      return nullptr;
    }
    const HANDLE handle =
        ::CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error = LastWindowsError();
      return nullptr;
    }
    error.clear();
    return std::make_unique<WindowsNewFile>(handle);
  }

  std::error_code Rename(const std::string& from, const std::string& to) override {
    const std::optional<std::wstring> source = Wide(from), target = Wide(to);
    if (!source || !target) return NoSuchName();
    // MOVEFILE_REPLACE_EXISTING lets the move replace a target that exists. MOVEFILE_WRITE_THROUGH
    // makes the call return only once the move has been flushed to disk.
    return ::MoveFileExW(source->c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::error_code()
               : LastWindowsError();
  }

  std::error_code Remove(const std::string& path) override {
    const std::optional<std::wstring> wide = Wide(path);
    if (!wide) return NoSuchName();
    // DeleteFileW removes a file, not a folder. No folder flush happens here; RemoveJournal asks
    // for one afterwards.
    return ::DeleteFileW(wide->c_str()) ? std::error_code() : LastWindowsError();
  }
};

}  // namespace

// One instance for the whole program, built on the first call and constructed once even when
// threads race to it.
FileSystem& SystemFileSystem() {
  static WindowsFileSystem system;
  return system;
}

}  // namespace tovarin
