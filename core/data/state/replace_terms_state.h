#pragma once
// The terms of the database header-text replace, kept between openings.

namespace core {

// The five terms in the layout of the header texts (record order: 0, 64, 96, 160, 192).
struct ReplaceTermsRecord {
  char text1[64];
  char text2[32];
  char text3[64];
  char text4[32];
  char text5[32];
};
extern ReplaceTermsRecord ReplaceTerms;

}  // namespace core
