#pragma once
// The primary reference files (Master\clref.dat, emref.dat, epref.dat, ffref.dat): one
// 131,584-byte record of reference information per colorant, held in
// PrimaryRecordBuffers.Reference (primary_buffers.h):
//   0       char[30][256]   the texts of the 30 reference items
//   7,680   char[30][4096]  a note for each item
//   130,560 1,024 bytes     reserved, kept as read

#include <cstddef>
#include <cstdint>

namespace core {

inline constexpr std::size_t kReferenceItemCount = 30;
inline constexpr std::size_t kReferenceTextsOffset = 0;
inline constexpr std::size_t kReferenceNotesOffset = 7680;

// Operations of AccessPrimaryReference.
inline constexpr int kPrimaryReferenceRead = 0;   // record n into the reference buffer
inline constexpr int kPrimaryReferenceWrite = 1;  // the buffer as record n of the existing file

// Record n of the category's (0..3) file; another op returns 0. Another category fails at
// the open. 0, or -1 after a message box.
std::int32_t AccessPrimaryReference(int n, int op, int category);

}  // namespace core
