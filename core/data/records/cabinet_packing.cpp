/*
 * Turns a folder or a single file into a list of paths and the length of the prefix to cut from
 * them, then packs that list into one cabinet. CompressToCab builds the list; FilesToCab opens the
 * packer, adds every entry and only then writes. A failure on this way is shown in a message box
 * and answered with 0. IsCabinetFile stays silent and tells by listing the contents whether a file
 * is a cabinet.
 */
#include "core/data/records/cabinet_packing.h"

#include "core/data/progress_window.h"
#include "core/data/records/file_utilities.h"
#include "core/data/records/path_helpers.h"
#include "platform/cab/cab.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

namespace {

void ShowError(const std::string& text) {
  platform::prompt::MessageBox(text, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
}

bool Readable(const std::string& path) {
  platform::fs::RecordFile file;
  return file.Open(path, 1, platform::fs::RecordFile::Access::Read);
}

}  // namespace

int CompressToCab(std::string_view source_view, std::string_view cabinet_path) {
  const std::string source(source_view);
  std::vector<std::string> files;
  std::string base;
  if (IsDirectory(source)) {
    // The closing backslash counts in the prefix length: "C:\Data\" gives 8, so
    // "C:\Data\Master\a.dat" is stored as "Master\a.dat".
    base = AppendCharIfMissing(source, '\\');
    if (!ListFiles(source, files, "*.*", true, true)) {
      ShowError(platform::text::Format("[FilesToCab] FciAddFile failed. File=%s", source.c_str()));
      return 0;
    }
  } else {
    files.push_back(source);
    base = source;
    // SplitFileName shortens its argument in place to the folder part, whose length is then the
    // prefix to cut from the path.
    SplitFileName(base);
    if (base == source) base.clear();  // no folder part: the name is the whole path
  }
  return FilesToCab(files, cabinet_path, static_cast<int>(base.size()));
}

int FilesToCab(const std::vector<std::string>& files, std::string_view cabinet_path, int prefix_length) {
  std::string folder(cabinet_path);
  const std::string cabinet_name = SplitFileName(folder);
  platform::cab::Packer packer;
  if (const platform::cab::CabResult created = packer.Open(platform::fs::HostPath(cabinet_path)); !created.ok) {
    ShowError(platform::text::Format("[FilesToCab] FciCreate Failed. ErrorCode %d", created.pack_error));
    return 0;
  }
  // The pointer may be null, and the pack then runs without a window, so each use below tests it.
  std::unique_ptr<ProgressWindow> progress =
      OpenProgressWindow(platform::text::Format("Compressing %s", cabinet_name.c_str()));
  auto close = [&] {
    if (progress) progress->Close();
  };

  std::vector<std::string> names;
  for (const std::string& entry : files) {
    std::string name = entry;
    // A prefix longer than the entry gives an empty name, which the next test rejects; substr
    // alone would throw there. A length of 0 keeps the entry whole, as a negative one does.
    if (prefix_length >= 0)
      name = static_cast<std::size_t>(prefix_length) <= entry.size() ? entry.substr(prefix_length) : "";
    // An entry without a name would be unpacked onto the target folder itself.
    if (name.empty() || !Readable(entry) || !packer.Add({name, platform::fs::HostPath(entry)}).ok) {
      // The progress window is closed before the message box opens, so that it does not stay up
      // while the box waits for an answer.
      close();
      ShowError(platform::text::Format("[FilesToCab] FciAddFile failed. File=%s", entry.c_str()));
      return 0;
    }
    // One name is kept for each entry added, in the same order, so that the index given to the
    // callback below finds its text.
    names.push_back(std::move(name));
  }
  // The library compresses the files as it writes the cabinet, not as they are added: the
  // window names each file there, as it is compressed.
  const platform::cab::CabResult result = packer.Write([&](std::size_t i, std::size_t n) {
    // The percent counts the files before this one: with four files, i = 2 shows 2 * 100 / 4 = 50.
    // The answer of SetProgress is not used, so a window that is gone does not stop the pack.
    if (progress && i < names.size()) progress->SetProgress(names[i], static_cast<int>(i * 100 / n));
  });
  close();
  if (!result.ok) {
    ShowError(platform::text::Format("[FilesToCab] FciFlushCabinet failed with error: %s",
                                     FciErrorText(result.pack_error).c_str()));
    return 0;
  }
  return 1;
}

// The code is the index into the table, so the order of the texts must not change. Codes outside
// 0..9, negative ones included, get the text for unknown errors.
std::string FciErrorText(int code) {
  static constexpr const char* kTexts[] = {"No error",
                                           "Failure opening file to be stored in cabinet",
                                           "Failure reading file to be stored in cabinet",
                                           "Out of memory in FCI",
                                           "Could not create a temporary file",
                                           "Unknown compression type",
                                           "Could not create cabinet file",
                                           "Client requested abort",
                                           "Failure compressing data",
                                           "Data-size or file-count exceeded CAB format limits"};
  return code >= 0 && code <= 9 ? kTexts[code] : "Unknown error";
}

std::string FdiErrorText(int code) {
  static constexpr const char* kTexts[] = {"No error",
                                           "Cabinet not found",
                                           "Not a cabinet",
                                           "Unknown cabinet version",
                                           "Corrupt cabinet",
                                           "Memory allocation failed",
                                           "Unknown compression type",
                                           "Failure decompressing data",
                                           "Failure writing to target file",
                                           "Cabinets in set have different RESERVE sizes",
                                           "Cabinet returned on fdintNEXT_CABINET is incorrect",
                                           "Application aborted"};
  return code >= 0 && code <= 11 ? kTexts[code] : "Unknown error";
}

// The order must stay in step with the table of FdiErrorText: code 4 is "Corrupt cabinet" there
// and FDIERROR_CORRUPT_CABINET here.
std::string FdiErrorName(int code) {
  static constexpr const char* kNames[] = {"FDIERROR_NONE",
                                           "FDIERROR_CABINET_NOT_FOUND",
                                           "FDIERROR_NOT_A_CABINET",
                                           "FDIERROR_UNKNOWN_CABINET_VERSION",
                                           "FDIERROR_CORRUPT_CABINET",
                                           "FDIERROR_ALLOC_FAIL",
                                           "FDIERROR_BAD_COMPR_TYPE",
                                           "FDIERROR_MDI_FAIL",
                                           "FDIERROR_TARGET_FILE",
                                           "FDIERROR_RESERVE_MISMATCH",
                                           "FDIERROR_WRONG_CABINET",
                                           "FDIERROR_USER_ABORT"};
  return code >= 0 && code <= 11 ? kNames[code] : "UNKOWN_ERROR";
}

// The count is filled in only when the answer is 1; on 0 the caller's structure keeps what it
// held. A null `information` is accepted when only the answer matters.
int IsCabinetFile(std::string_view path, CabinetInformation* information) {
  if (!Readable(std::string(path))) return 0;
  std::vector<platform::cab::CabEntry> entries;
  if (!platform::cab::List(platform::fs::HostPath(path), entries).ok) return 0;
  if (information) information->file_count = static_cast<int>(entries.size());
  return 1;
}

}  // namespace core
