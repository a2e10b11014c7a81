#pragma once
// The automatic colorant selection's match scores per colorant, which the selection dialogs
// list beside each colorant. Rows of 11: columns 0 .. count-1 one value per geometry, column
// `count` the row's total; small values are good matches and a colorant without the data a
// row needs holds 0. Written by AutoSelectColorants on the user-interface thread.

namespace core {

struct CaptureScoresRecord {
  double absorptionDirection[106][11];
  double absorptionTotal[106];
  double metallicDirection[103][11];
  double metallicFlop[103][11];
  double metallicImage[103][11];
  double metallicTotal[103];
  double pearlDirection[103][11];
  double pearlFlop[103][11];
  double pearlImage[103][11];
  double pearlTotal[103];
};

extern CaptureScoresRecord CaptureScores;

}  // namespace core
