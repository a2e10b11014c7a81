#pragma once
// Output type D: the layered-material XML filled from the sample's five-angle colours, two
// noise bitmaps whose grain follows its texture values, and the outside material tool
// started on them.

#include <string>
#include <string_view>

#include "appearance/cg/cg_models.h"

namespace appearance {

inline constexpr int kTemplateSlots = 300;

// Text for an XML attribute value: & < > " ' as entities.
std::string EscapeXmlAttribute(std::string_view text);

// The grain exponent of the noise bitmaps (0: the bitmaps keep the template, the colour one black).
double GrainExponent(const float texture[10]);

void WriteMultiLayerMaterialXml(const CgSample& sample, std::string_view name);

}  // namespace appearance
