#pragma once
// The paint structure of a work and the coat code stored for it.
//
// A work's CoatType: 0 to 2 two-coat, 3 solid, 4 and 5 three-coat, 6 and 7 candy, 108
// multi-layer, 109 the three-coat variant. Database steps and measure-and-formulation
// records store a coat code instead: 0 two-coat, 1 solid, 2 three-coat, 3 candy, 104
// multi-layer, 105 the three-coat variant. Every other value (200 to 205 of the text import
// and the command files, or any code a file holds) stands for itself in both directions.

namespace core {

// 0-2 give 0, 3 gives 1, 4-5 give 2, 6-7 give 3, 108 gives 104, 109 gives 105.
int CoatCodeFromCoatType(int coat_type);
// 0 gives 0, 1 gives 3, 2 gives 4, 3 gives 6, 104 gives 108, 105 gives 109.
int CoatTypeFromCoatCode(int coat_code);

// The work coat types whose formulas are kept in the 15-slot form: 108, 109 and 200 to 205.
inline constexpr bool IsSlotCoatType(int coat_type) {
  return coat_type == 108 || coat_type == 109 || (coat_type >= 200 && coat_type <= 205);
}
// Of those, the ones predicted with a solid base under the two-coat top: 109, 201, 202, 205.
inline constexpr bool IsThreeCoatSlotType(int coat_type) {
  return coat_type == 109 || coat_type == 201 || coat_type == 202 || coat_type == 205;
}
// The work coat types of the grouped form: 0 to 7.
inline constexpr bool IsGroupedCoatType(int coat_type) { return coat_type >= 0 && coat_type <= 7; }

}  // namespace core
