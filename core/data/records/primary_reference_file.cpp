/*
 * Moves one reference record between a category's file and PrimaryRecordBuffers.Reference. That
 * one buffer serves the four categories, so a successful read replaces the record held before, and
 * a write stores whatever the buffer holds at that moment.
 */
#include "core/data/records/primary_reference_file.h"

#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/record_io.h"

namespace core {

namespace {

const record_io::Messages kRead{"Can not open Primary Reference Data file.", "Seek error Primary Reference Data file.",
                                "Can not read Primary Reference Data file."};
const record_io::Messages kWrite{"Can not open Primary Reference Data file.", "Seek error Primary Reference Data file.",
                                 "Can not write Primary Reference Data file."};

std::string ReferencePath(int category) {
  const DataPathTableRecord& t = DataPathTable;
  switch (category) {
    case 0:
      return t.clrefPath;
    case 1:
      return t.emrefPath;
    case 2:
      return t.eprefPath;
    case 3:
      return t.ffrefPath;
    default:
      // The empty path matches no category's file, so the transfer fails in record_io and the
      // caller gets -1.
      return {};
  }
}

}  // namespace

std::int32_t AccessPrimaryReference(int n, int op, int category) {
  // Tested before the path is chosen, so an unknown op returns 0 even with a bad category.
  if (op != kPrimaryReferenceRead && op != kPrimaryReferenceWrite) return 0;
  const std::string path = ReferencePath(category);
  if (op == kPrimaryReferenceRead) return record_io::ReadOne(path, n, PrimaryRecordBuffers.Reference, kRead) ? 0 : -1;
  return record_io::WriteOne(path, n, PrimaryRecordBuffers.Reference, false, kWrite) ? 0 : -1;
}

}  // namespace core
