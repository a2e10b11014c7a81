#pragma once
// The candidate lists other areas and the main windows open.

namespace gui::candidates {

// The command-file window's button 1157: the list in the mode of what the window shows; after
// a candidate list the first batch records the candidate it comes from.
void RunCommandFileCandidates();

// The candidate lists modally without a parent: CZQCandidate in CandidateDialogMode, and the
// current work's candidates in the tablet (CZQCandidateByk) and weighing (CZQCandidateWpx) editions.
int RunCandidate();
int RunCandidateTablet();
int RunCandidateWeighing();

// The candidate lists of the eight-language and five-language editions, on the mode the caller set.
int RunCandidateEightLanguage();
int RunCandidateFiveLanguage();

}  // namespace gui::candidates
