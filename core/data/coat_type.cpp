/*
 * Translates between coat types and stored coat codes with two switches that pass unknown values
 * through.
 */
#include "core/data/coat_type.h"

namespace core {

int CoatCodeFromCoatType(int coat_type) {
  switch (coat_type) {
    case 0:
    case 1:
    case 2:
      return 0;
    case 3:
      return 1;
    case 4:
    case 5:
      return 2;
    case 6:
    case 7:
      return 3;
    case 108:
      return 104;
    case 109:
      return 105;
    default:
      return coat_type;
  }
}

// Gives the lowest type of each group, so a round trip can change the type: 5 becomes code 2,
// which comes back as 4.
int CoatTypeFromCoatCode(int coat_code) {
  switch (coat_code) {
    case 0:
      return 0;
    case 1:
      return 3;
    case 2:
      return 4;
    case 3:
      return 6;
    case 104:
      return 108;
    case 105:
      return 109;
    default:
      return coat_code;
  }
}

}  // namespace core
