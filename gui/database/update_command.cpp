#include "gui/database/update_command.h"

#include <utility>

#include "core/data/edition.h"
#include "core/data/records/file_utilities.h"
#include "core/data/records/operation_log.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/prompt/prompt.h"

namespace gui::database {

namespace {

// The paint-system folders of the edition with the names of their update cabinets. The
// second and third folders come with the edition's main window; until it names them they
// are not offered for update.
constexpr std::pair<const char*, const char*> kPaintTypes[] = {{"TL_RDM", "Quenlo"}};

std::string Fail(const std::string& text, const std::string& caption) {
  platform::prompt::MessageBox(text, caption, platform::prompt::MB_OK | platform::prompt::MB_ICONSTOP);
  core::WriteUserOperationLog("%s", text.c_str());
  return text;
}

}  // namespace

std::string UpdatePaintType(std::string_view data_folder) {
  const std::size_t cut = data_folder.find_last_of("\\/");
  const std::string_view last = cut == std::string_view::npos ? data_folder : data_folder.substr(cut + 1);
  for (const auto& [folder, word] : kPaintTypes)
    if (last == folder) return word;
  return {};
}

UpdateStart StartEditionUpdate(const std::string& data_folder, const std::string& caption,
                               const std::filesystem::path& updater) {
  UpdateStart out;
  const std::string paint_type = UpdatePaintType(data_folder);
  if (paint_type.empty()) {
    out.failure = Fail("Update failed. PaintType " + data_folder + " is not supported", caption);
    return out;
  }
  out.program = updater.empty() ? std::filesystem::path(core::GetModuleFolder()) / "kvrupdate" : updater;
  out.args = {"RDM", "R", paint_type, data_folder};
  platform::process::StartOptions options;
  options.new_session = true;
  options.working_dir = out.program.parent_path();
  options.extra_env = {{"ORBANTH_ROOT", platform::fs::DriveRoot().string()},
                       {"ORBANTH_EDITION", std::to_string(core::EditionCode)}};
  std::string error;
  // The updater outlives this window and this program; it is not waited for. A start that
  // fails is said and logged all the same: the updater is no longer copied first, so this is
  // where a missing one shows, and the user would otherwise wait for an update that never comes.
  if (!platform::process::Process::Start(out.program, out.args, options, &error)) {
    out.failure = Fail("Failed to start " + out.program.string() + ": " + error, caption);
    return out;
  }
  out.started = true;
  return out;
}

}  // namespace gui::database
