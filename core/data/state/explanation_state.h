#pragma once
// The explanation window's picture: the file its opener names and whether the last opening
// loaded it. User-interface thread.

namespace core {

// The picture's file name, written by the opener.
extern char ExplanationFileName[128];
// 1 when the last Explanation loaded its picture, 0 when the load failed.
extern int ExplanationImageLoaded;

}  // namespace core
