#pragma once
// The mixtures of the base-data angle check: the colorant under check with one partner in
// 231 proportions, predicted with the two-coat model over a calibration substrate, and the
// full scale of the graph that shows one geometry and band of them.

namespace appearance {

// The partner's category for the colorant's kind and the "Type" entry: effect colorants
// (metallic, pearl) for absorption and flop agents, absorption or flop agents for effect
// colorants; -1 for another kind.
int AngleCheckPartnerCategory(int kind, int type_index);
// The largest amount in percent a mixture gives a colorant, from its calibration levels and
// contents ratio; 0 for a category or number outside the tables.
double MixingMaximumAmount(int category, int number);

// Fills core::MixedReflectanceTable for the colorant under check (kind, number) and the
// partner, over the white (0) or black (1) substrate, and turns the value at (angle, band) of
// each mixture into percent. Returns the largest of those values (0 for none).
double PredictMixedReflectance(int kind, int number, int partner_category, int partner_number, int substrate, int angle,
                               int band);

// The graph's 25 full scales in percent, by step.
inline constexpr double kReflectanceScaleTable[25] = {0.1, 0.2, 0.3, 0.5, 0.8, 1,   2,   3,   4,   5,   8,   10, 20,
                                                      30,  40,  50,  80,  100, 120, 150, 200, 250, 300, 400, 500};
// The step for the largest value under the scale mode: 1 automatic and stored; 0 the stored
// step when there is one, else the automatic one stored; 2 the stored step. The automatic step
// is k + 1 for the first k of 0..23 with table[k] < largest <= table[k + 1], else 24. Every step
// is held to 0..24 before the table is read.
int MixedGraphScaleStep(int mode, int& stored_step, double largest);

}  // namespace appearance
